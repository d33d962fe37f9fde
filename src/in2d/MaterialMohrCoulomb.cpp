/*
 * Supplies drained and undrained cohesion and friction, either from stored values or, for a
 * derived material, by scaling those of its source. The strength getters recurse from source to
 * source and multiply on the way back, whereas the drainage behaviour and the strength grid are
 * read directly from the root of the chain. Grids are held by the project; the material registers
 * as a user of its grid so that the pointer can be cleared when the grid goes. Table import parses
 * a row into a new material first, and a derived row then hands the material itself to a new
 * project entry.
 */
#include "in2d/MaterialMohrCoulomb.h"

#include "eng/Project.h"
#include "in2d/MaterialTable.h"
#include "in2d/PhysicalDefinition.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/VariantsList.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"
#include "mpl/Coefficient.h"

#include <QCoreApplication>
#include <cmath>

namespace in2d {

namespace {
const char* const materialMohrCoulombTag = "in2d_MaterialMohrCoulomb";
const char* const materialMohrCoulombQualifiedName = "in2d::MaterialMohrCoulomb";
// Quantity codes for the property rows and for roundInUnit. A value must be given the same code in
// both places, or it is rounded in another unit than the one shown.
constexpr int length = 0;
constexpr int materialMohrCoulombWeightDensity = 4;
constexpr int materialMohrCoulombPressure = 8;
constexpr int angle = 10;
// Radians per degree. The friction angles are stored in degrees, the fast rotations angle in
// radians.
constexpr double degree = M_PI / 180.0;

QString tr(const char* text) { return QCoreApplication::translate("in2d::MaterialMohrCoulomb", text); }

// The condition is written as a negated range so that NaN fails it too. 90 is excluded because the
// tangent has no finite value there: 89.9 passes, 90 throws.
void checkAngle(double degrees) {
    if (!(degrees >= 0.0 && degrees < 90.0))
        throw kfx::Exception(
            "The angle of shearing resistance must lie between 0 and 90 degrees (0 included, "
            "90 excluded).");
}

void checkMultiplier(double multiplier) {
    if (!(multiplier >= 0.0))
        throw kfx::Exception("A multiplier of a derived material must lie between 0 and 1.");
}

// Gives null for a null pointer as well as for another kind of material; callers then fall back on
// their own stored values.
const MaterialMohrCoulomb* asMohrCoulomb(const Material* material) {
    return dynamic_cast<const MaterialMohrCoulomb*>(material);
}
} // namespace

KFX_DEFINE_OBJECT(MaterialMohrCoulomb, Material)

void MaterialMohrCoulomb::describeAttributes(kfx::AttributeSet& lists) {
    using M = MaterialMohrCoulomb;
    // The attribute is registered before it is returned, so a caller can still chain a default
    // onto it.
    auto number = [&](double (M::*get)() const, void (M::*set)(const double&), const char* name,
                      const kfx::ValueRange& range) {
        auto* a = kfx::XmlAttribute<M, double>::make(get, set, name, materialMohrCoulombTag);
        a->setRange(range);
        lists.xml.push_back(a);
        return a;
    };
    namespace ranges = kfx::ranges;
    number(&M::drainedCohesion, &M::setDrainedCohesion, "drainedCohesion", ranges::strength());
    number(&M::drainedPhi, &M::setDrainedPhi, "drainedPhi", ranges::frictionAngle());
    number(&M::undrainedCohesion, &M::setUndrainedCohesion, "undrainedCohesion", ranges::strength());
    number(&M::undrainedPhi, &M::setUndrainedPhi, "undrainedPhi", ranges::frictionAngle());
    // How much of the factor on strength reaches c and tan phi: 0 none, 1 all of it.
    number(&M::fosScalingCohesion, &M::setFosScalingCohesion, "fosScalingCohesion", ranges::fraction())
        ->setDefault(kfx::Variant(1.0));
    number(&M::fosScalingPhi, &M::setFosScalingPhi, "fosScalingPhi", ranges::fraction())
        ->setDefault(kfx::Variant(1.0));
    // The static arc angle of fast rotations (radians).
    number(&M::fastRotationsAngle, &M::setFastRotationsAngle, "fastRotationsAngle",
           kfx::ValueRange::between(0.0, M_PI))
        ->setDefault(kfx::Variant(0.017453292519943295));
    number(&M::cohesionMultiplier, &M::setCohesionMultiplier, "cohesionMultiplier", ranges::fraction());
    number(&M::tanPhiMultiplier, &M::setTanPhiMultiplier, "tanPhiMultiplier", ranges::fraction());
    // Stored as text, not as an index. Changing a text in drainageBehaviourTypes would make saved
    // values unknown, and setDrainageBehaviourText ignores unknown texts without a message.
    lists.xml.push_back(kfx::XmlAttribute<M, QString>::make(&M::drainageBehaviourText,
                                                            &M::setDrainageBehaviourText, "drainageBehaviour",
                                                            materialMohrCoulombTag));
    // The elevation at which cu takes its datum value (m), and cu's change per metre of depth.
    number(&M::storedDatumDepthForCohesion, &M::setDatumDepthForCohesion, "datumDepthForCohesion",
           ranges::coordinate());
    // Bound to the stored accessor because cohesionGradient() returns the scaled value of the
    // source for a derived material; saving that would replace the material's own number.
    number(&M::storedCohesionGradient, &M::setCohesionGradient, "cohesionGradient", ranges::magnitude());
    // Bound to the material's own grid, whereas spatialValues() would give a derived material the
    // grid of its chain root.
    lists.xml.push_back(kfx::XmlAttributePointer<M, kfx::SpatialValues>::make(
        &M::ownSpatialValues, &M::setSpatialValues, "spatialValues", materialMohrCoulombTag));

    // Each row is shown for one kind of material: stored strengths for a plain one, multipliers
    // for a derived one.
    auto dynamicRow = [&](kfx::PEAttribute<M, double>* row, bool derived) {
        row->setDynamic(true);
        if (derived)
            row->filterFunction(&M::isDerived);
        else
            row->filterFunction(&M::isNotDerived);
        lists.dynamicPE.push_back(row);
    };
    dynamicRow(new kfx::PEAttribute<M, double>(
                   &M::drainedCohesion, &M::setDrainedCohesion, "c' (#P)", "3_drainedCohesion",
                   "<a href=\"sec:theoryMaterialsMohrCoulomb\">Drained cohesion intercept</a> (#P).",
                   materialMohrCoulombPressure),
               false);
    dynamicRow(
        new kfx::PEAttribute<M, double>(
            &M::drainedPhi, &M::setDrainedPhi, "<font size=\"4\" face = \"Symbol\">f</font>' (degrees)",
            "4_drainedPhi",
            "<a href=\"sec:theoryMaterialsMohrCoulomb\">Drained angle of shearing resistance</a> (degrees).",
            angle),
        false);
    dynamicRow(new kfx::PEAttribute<M, double>(
                   &M::undrainedCohesion, &M::setUndrainedCohesion, "c<sub>u</sub> (#P)",
                   "5_undrainedCohesion",
                   "<a href=\"sec:theoryMaterialsMohrCoulomb\">Undrained shear strength</a> (#P).",
                   materialMohrCoulombPressure),
               false);
    lists.pe.push_back(new kfx::PEAttribute<M, double>(
        &M::fastRotationsAngleDegrees, &M::setFastRotationsAngleDegrees, "Fast rot psi",
        "93_fastRotationsAngle", "Fast rotations static arc angle (degrees)."));
    lists.pe.push_back(new kfx::PEAttribute<M, double>(
        &M::fosScalingCohesion, &M::setFosScalingCohesion, "FOS scaling c", "91_fosScalingCohesion",
        "Scaling factor on Factor on Strength for Cohesion. Set to 0 for this parameter not to be factored. "
        "Set to "
        "1.0 for normal factoring."));
    lists.pe.push_back(new kfx::PEAttribute<M, double>(
        &M::fosScalingPhi, &M::setFosScalingPhi, "FOS scaling <font size=\"4\" face = \"Symbol\">f</font>",
        "92_fosScalingPhi",
        "Scaling factor on Factor on Strength for <font size=\"4\" face = \"Symbol\">f</font>. Set to 0 for "
        "this "
        "parameter not to be factored. Set to 1.0 for normal factoring."));
    dynamicRow(
        new kfx::PEAttribute<M, double>(
            &M::cohesionMultiplier, &M::setCohesionMultiplier, "Multiplier on c', c<sub>u</sub>",
            "A2_CohesionMultiplier",
            "A <a href=\"sec:materialRelativeMohrCoulomb\">multiplier</a> on the cohesion values of the "
            "parent "
            "material that is used to determine the properties of the derived material.<br/><br/>e.g. if the "
            "parent material has a c' value of 5#P, a c<sub>u</sub> value of 150#P and the multiplier is set "
            "to 0.5, the derived material will have a c' of 2.5#P and a c<sub>u</sub> of 75#P."),
        true);
    dynamicRow(
        new kfx::PEAttribute<M, double>(
            &M::tanPhiMultiplier, &M::setTanPhiMultiplier,
            "Multiplier on tan<font size=\"4\" face = \"Symbol\">f</font>'", "A3_phiMultiplier",
            "A <a href=\"sec:materialRelativeMohrCoulomb\">multiplier</a> on the tan of the angle of "
            "shearing "
            "resistance of the parent material that is used to determine the properties of the derived "
            "material.<br/><br/>e.g. if the parent material has a tan<font size=\"4\" face = "
            "\"Symbol\">f</font>' value of 0.8 and the multiplier is set to 0.75, the derived material will "
            "have a tan<font size=\"4\" face = \"Symbol\">f</font>' of 0.6."),
        true);
    // The codes are the same texts as the labels, since the setter behind this row takes a text
    // and finds the index itself.
    std::vector<kfx::Variant> codes;
    for (const QString& text : drainageBehaviourTypes())
        codes.emplace_back(text);
    lists.pe.push_back(new kfx::PEAttributeEnum<M, QString>(
        &M::drainageBehaviourText, &M::setDrainageBehaviourText, drainageBehaviourTypes(), codes,
        "Drainage Behaviour", "A4_drainageBehaviour",
        "Determines the behaviour of the material in long and short term <a "
        "href=\"sec:analysisModes\">analysis "
        "modes</a>.<br/><br/>If the behaviour is set to 'Drained / undrained', then drained properties will "
        "be used in "
        "long term analyses and undrained properties used in short term analyses."));
    // The linear increase of cu with depth and the strength grid, under "Advanced".
    auto* advanced = new kfx::PEAttribGroup<M>("Advanced", "A5_advanced", "");
    advanced->setDynamic(true);
    advanced->filterFunction(&M::isNotDerived);
    lists.dynamicPE.push_back(advanced);
    // The link is made in both directions: the row names its group and the group lists the row.
    const auto advancedRow = [&](kfx::PEAttrib* row) {
        row->setParentGroup(advanced);
        advanced->add(row);
    };
    dynamicRow(
        new kfx::PEAttribute<M, double>(
            &M::storedDatumDepthForCohesion, &M::setDatumDepthForCohesion,
            "Datum c<sub>u</sub> Elevation (#L)", "A5_datum",
            "The elevation (y coordinate) at which c<sub>u</sub> is equal to its datum value. The datum "
            "c<sub>u</sub> value is that entered in the Property Editor as \"c<sub>u</sub> (#P)\". This "
            "parameter is used for a material with <a href=\"sec:materialLinearMohrCoulomb\">linear "
            "variation "
            "of undrained strength</a> with depth.",
            length),
        false);
    // dynamicRow has just appended the row, so back() is that row. Nothing may be appended between
    // the two calls.
    advancedRow(lists.dynamicPE.back());
    dynamicRow(
        new kfx::PEAttribute<M, double>(
            &M::storedCohesionGradient, &M::setCohesionGradient, "c<sub>u</sub> Gradient (#P/#L depth)",
            "A6_gradient",
            "The change in c<sub>u</sub> value per #L increase in depth below the datum (#P/#L depth). This "
            "parameter is used for a material with <a href=\"sec:materialLinearMohrCoulomb\">linear "
            "variation "
            "of undrained strength</a> with depth. If the functionality of this parameter is not required, "
            "it "
            "should be reset to its default value of 0.0.",
            materialMohrCoulombWeightDensity),
        false);
    advancedRow(lists.dynamicPE.back());
    // A value row with the "Change..." button (a group row is read-only, and the editor gives it
    // no button): the text itself never changes, the grid does through the button.
    auto* grid = new kfx::PEAttribute<M, QString>(
        &M::strengthGridText, &M::setStrengthGridText, "Override Strength", "A7_overrideStrength",
        "Override the strength properties assigned for use in this zone using a "
        "spacially varying grid function "
        "multiplier. Click in the <b>Value</b> field to show the <b>Change</b> "
        "button. Click this to define the "
        "override grid parameters using the Grid Interpolation dialog. "
        "<br/><br/>In override strength mode, the "
        "cohesion parameters c' and c<sub>u</sub> are multiplied by the spatially "
        "varying factor defined in the "
        "grid. The drained angle of shearing resistance is "
        "unaffected.<br/><br/>This setting may be reset to False "
        "using the 'Override strength?' checkbox in the Grid Interpolation dialog.");
    // Created on the first call and reused afterwards; it names a member function, not a
    // particular material.
    static auto* change = new kfx::ObjectFunction<M>("Change...", &M::changeStrengthGrid);
    grid->setObjectFunction(change);
    // Set up by hand because dynamicRow accepts rows of type double and this one holds a text.
    grid->setDynamic(true);
    grid->filterFunction(&M::isNotDerived);
    lists.dynamicPE.push_back(grid);
    advancedRow(grid);
}

// Delegates with a cohesion of 1 and no friction, the same fallback cohesion that readCsvValues
// uses.
MaterialMohrCoulomb::MaterialMohrCoulomb() : MaterialMohrCoulomb(1.0, 0.0) {}

// The drained and undrained strengths start out equal. The angles go through their setters, so an
// angle outside the range makes construction throw.
MaterialMohrCoulomb::MaterialMohrCoulomb(double c, double phi) : drainedCohesion_(c), undrainedCohesion_(c) {
    setDrainedPhi(phi);
    setUndrainedPhi(phi);
    applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick());
}

// The stored values keep their in-class defaults, and the diagram defaults are not applied.
MaterialMohrCoulomb::MaterialMohrCoulomb(int prototype) : Material(prototype) {}

// Takes this material off the user list of its grid, which would otherwise keep a pointer to a
// destroyed object. The grid itself is not deleted.
MaterialMohrCoulomb::~MaterialMohrCoulomb() { setSpatialValues(nullptr); }

ENG_DEFINE_XML_LEVEL(MaterialMohrCoulomb, Material, materialMohrCoulombQualifiedName, levelValues_)

int& MaterialMohrCoulomb::classDiagramAfterSolve() {
    static int value = 0;
    return value;
}

int& MaterialMohrCoulomb::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

// ---- stored values ----

void MaterialMohrCoulomb::setDrainedPhi(const double& degrees) {
    // Checked before the assignment, so a refused angle leaves the previous one in place.
    checkAngle(degrees);
    drainedPhi_ = degrees;
}

void MaterialMohrCoulomb::setUndrainedPhi(const double& degrees) {
    checkAngle(degrees);
    undrainedPhi_ = degrees;
}

void MaterialMohrCoulomb::setCohesionMultiplier(const double& multiplier) {
    checkMultiplier(multiplier);
    // A value above 1 is lowered instead of refused: 1.5 is stored as 1, while -0.1 or NaN throws
    // and changes nothing.
    cohesionMultiplier_ = std::min(multiplier, 1.0);
}

void MaterialMohrCoulomb::setTanPhiMultiplier(const double& multiplier) {
    checkMultiplier(multiplier);
    tanPhiMultiplier_ = std::min(multiplier, 1.0);
}

// The default of the XML attribute, about 0.0174533 radians, reads as 1 degree here.
double MaterialMohrCoulomb::fastRotationsAngleDegrees() const { return fastRotationsAngle_ / degree; }

void MaterialMohrCoulomb::setFastRotationsAngleDegrees(const double& degrees) {
    fastRotationsAngle_ = degrees * degree;
}

const QStringList& MaterialMohrCoulomb::drainageBehaviourTypes() {
    static const QStringList texts{QStringLiteral("Always drained"), QStringLiteral("Drained/undrained"),
                                   QStringLiteral("Always undrained")};
    return texts;
}

// A derived material follows the root of its chain and its own drainage_ is not consulted. The
// stored value counts when the root is of another kind.
int MaterialMohrCoulomb::drainageBehaviour() const {
    const auto* root = asMohrCoulomb(&chainRoot());
    return root ? root->drainage_ : drainage_;
}

QString MaterialMohrCoulomb::drainageBehaviourText() const {
    const int code = drainageBehaviour();
    // A code outside the list gives an empty text instead of an access past its end.
    return code >= 0 && code < drainageBehaviourTypes().size() ? drainageBehaviourTypes().at(code)
                                                               : QString();
}

void MaterialMohrCoulomb::setDrainageBehaviourText(const QString& text) {
    // The comparison ignores case, so "always drained" finds index 0. A text that matches nothing
    // leaves the behaviour unchanged.
    int code = -1;
    for (int i = 0; i < drainageBehaviourTypes().size(); ++i)
        if (drainageBehaviourTypes().at(i).compare(text, Qt::CaseInsensitive) == 0)
            code = i;
    if (code < 0)
        return;
    // Refused because drainageBehaviour() would go on reading the root. The message is held back
    // while a project is being read; the value is ignored in both cases.
    if (isDerived()) {
        if (kfx::ApplicationServices* services = this->services(); !kfx::Project::isReading() && services)
            services->messageBox(tr("The drainage behaviour of a derived material cannot be reset. "),
                                 kfx::InformationMessage);
        return;
    }
    drainage_ = code;
}

// The duration matters for just one behaviour: "Drained/undrained" gives true in the short term
// and false in the long term. "Always undrained" gives true and "Always drained" false for both.
bool MaterialMohrCoulomb::usesUndrainedStrength(bool longTerm) const {
    const int code = drainageBehaviour();
    return code == AlwaysUndrained || (code == DrainedUndrained && !longTerm);
}

kfx::SpatialValues* MaterialMohrCoulomb::spatialValues() const {
    const auto* root = asMohrCoulomb(&chainRoot());
    return root ? root->spatialValues_ : spatialValues_;
}

// Leaves the old grid before joining the new one, and keeps the user lists in step with the
// pointer. Neither grid is deleted. Values that are not a grid have no user list and are simply
// pointed to.
void MaterialMohrCoulomb::setSpatialValues(kfx::SpatialValues* values) {
    if (values == spatialValues_)
        return;
    if (auto* grid = dynamic_cast<kfx::GridValues*>(spatialValues_))
        grid->removeUser(this);
    spatialValues_ = values;
    if (auto* grid = dynamic_cast<kfx::GridValues*>(spatialValues_))
        grid->addUser(this);
}

// Clears the pointer directly, because setSpatialValues would call removeUser on the grid that is
// going away. Another grid than the current one has no effect.
void MaterialMohrCoulomb::gridDestroyed(const kfx::GridValues& grid) {
    if (spatialValues_ == &grid)
        spatialValues_ = nullptr;
}

// Looks at the material's own grid; one that exists but is disabled reads as False.
QString MaterialMohrCoulomb::strengthGridText() const {
    return spatialValues_ && spatialValues_->isEnabled() ? tr("True (user-defined grid)") : tr("False");
}

// An existing grid is edited in place. Without one, a fresh grid is offered to the dialog and is
// kept only when it is accepted.
void MaterialMohrCoulomb::changeStrengthGrid() {
    kfx::ApplicationServices* app = services();
    if (!app)
        return;
    auto* own = dynamic_cast<kfx::GridValues*>(spatialValues_);
    std::unique_ptr<kfx::GridValues> fresh;
    if (!own)
        fresh = std::make_unique<kfx::GridValues>(true, 1.0);
    kfx::GridValues& edited = own ? *own : *fresh;
    kfx::GridValues* accepted = app->dialogs().editGrid(edited, kfx::GridKind::Strength, fresh != nullptr);
    // After an edit in place there is nothing left to do. A fresh grid that was not accepted is
    // freed by its unique_ptr on return.
    if (!accepted || !fresh || accepted != fresh.get())
        return;
    // A new grid belongs to the project, which writes it with the project's grids.
    auto* project = owningProjectAs<kfx::Project>();
    if (!project)
        return;
    // Added to the project before release(), so that the unique_ptr gives up the grid only once
    // the project lists it.
    project->spatialValues.add(fresh.get());
    setSpatialValues(fresh.release());
}

// ---- strengths ----

double MaterialMohrCoulomb::cPrime() const {
    // Recurses until a material has no Mohr-Coulomb source and returns its stored value. With 20
    // kPa at the root and multipliers of 0.5 and then 0.8 down the chain, the results are 20, 10
    // and 8 kPa.
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->cPrime() * cohesionMultiplier_;
    return drainedCohesion_;
}

// The multiplier acts on the tangent, not on the angle. A source at 30 degrees has a tangent of
// 0.577; a multiplier of 0.5 gives 0.289, which is about 16.1 degrees and not 15.
double MaterialMohrCoulomb::tanPhiPrime() const {
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->tanPhiPrime() * tanPhiMultiplier_;
    return std::tan(drainedPhi_ * degree);
}

// In radians, unlike the stored angle. Going through the tangent lets a derived material's
// multipliers take effect.
double MaterialMohrCoulomb::phiPrime() const { return std::atan(tanPhiPrime()); }

// Scaled by the same multiplier as c', so a derived material cannot reduce the two cohesions
// separately.
double MaterialMohrCoulomb::cu() const {
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->cu() * cohesionMultiplier_;
    return undrainedCohesion_;
}

double MaterialMohrCoulomb::tanPhiU() const {
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->tanPhiU() * tanPhiMultiplier_;
    return std::tan(undrainedPhi_ * degree);
}

double MaterialMohrCoulomb::phiU() const { return std::atan(tanPhiU()); }

// The gradient is scaled like cu, so the whole profile with depth keeps its proportions: 50 kPa
// plus 2 per metre becomes 25 kPa plus 1 per metre at a multiplier of 0.5.
double MaterialMohrCoulomb::cohesionGradient() const {
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->cohesionGradient() * cohesionMultiplier_;
    return cohesionGradient_;
}

// An elevation and not a strength, so it passes down the chain without a multiplier.
double MaterialMohrCoulomb::datumDepthForCohesion() const {
    if (const auto* source = asMohrCoulomb(sourceMaterial()))
        return source->datumDepthForCohesion();
    return datumDepthForCohesion_;
}

// One value per load case, in the order of the solve context: c' where the case is long term, cu
// otherwise.
QString MaterialMohrCoulomb::cohesionsText() const {
    kfx::VariantsList values;
    for (const LoadCaseStrength& c : solveContext().loadCases())
        values.add(kfx::Variant(c.longTerm ? cPrime() : cu()));
    return values.toString().toQString();
}

QString MaterialMohrCoulomb::frictionAnglesText() const {
    kfx::VariantsList values;
    // atan returns radians, so the division brings the angle back to degrees: a tangent of 0.577
    // is listed as about 30.
    for (const LoadCaseStrength& c : solveContext().loadCases())
        values.add(kfx::Variant(std::atan(c.longTerm ? tanPhiPrime() : tanPhiU()) / degree));
    return values.toString().toQString();
}

void MaterialMohrCoulomb::copyValues(const ult::Material& other) {
    Material::copyValues(other);
    // Another kind of material contributes its base values and nothing more.
    const auto* source = dynamic_cast<const MaterialMohrCoulomb*>(&other);
    if (!source)
        return;
    drainedCohesion_ = source->drainedCohesion_;
    drainedPhi_ = source->drainedPhi_;
    undrainedCohesion_ = source->undrainedCohesion_;
    undrainedPhi_ = source->undrainedPhi_;
    fosScalingCohesion_ = source->fosScalingCohesion_;
    fosScalingPhi_ = source->fosScalingPhi_;
    fastRotationsAngle_ = source->fastRotationsAngle_;
    datumDepthForCohesion_ = source->datumDepthForCohesion_;
    cohesionGradient_ = source->cohesionGradient_;
    cohesionMultiplier_ = source->cohesionMultiplier_;
    tanPhiMultiplier_ = source->tanPhiMultiplier_;
    // Takes the behaviour in effect, not the stored member. A derived source reads it from its
    // chain root, and its own member may hold something else.
    drainage_ = source->drainageBehaviour();
    // A derived material reads its grid through its source and keeps none of its own; a grid that
    // a derived source holds (an older file may name one) is read by nothing, and a copy of it
    // would sit in the project unused.
    const auto* grid = dynamic_cast<const kfx::GridValues*>(source->spatialValues_);
    if (!grid || isDerived() || source->isDerived())
        return;
    // The grid is copied into the project that holds the grids, this material's or, for a clone
    // that no entry holds yet, the project of the material it copies, for which it is made.
    auto* project = owningProjectAs<kfx::Project>();
    if (!project)
        project = source->owningProjectAs<kfx::Project>();
    if (!project)
        return;
    // A separate grid object, so that editing the strength grid of one material does not alter the
    // other.
    auto copy = std::make_unique<kfx::GridValues>(*grid);
    project->spatialValues.add(copy.get());
    setSpatialValues(copy.release());
    // Called through the member because copy gave up its pointer in the line before.
    spatialValues_->updateView();
}

// Works on the stored values of this material. Angles, multipliers and scaling factors carry no
// unit that changes and are left alone.
void MaterialMohrCoulomb::convertToImperial() {
    Material::convertToImperial();
    drainedCohesion_ = kfx::Units::roundInUnit(drainedCohesion_, materialMohrCoulombPressure, 2);
    undrainedCohesion_ = kfx::Units::roundInUnit(undrainedCohesion_, materialMohrCoulombPressure, 2);
    datumDepthForCohesion_ = kfx::Units::roundInUnit(datumDepthForCohesion_, length, 2);
    cohesionGradient_ = kfx::Units::roundInUnit(cohesionGradient_, materialMohrCoulombWeightDensity, 2);
}

// ---- material table rows ----

QStringList MaterialMohrCoulomb::csvHeader() const {
    // These columns must keep the order of the derived fields in csvFields, and
    // importDerivedCsvRow looks the values up by the same names.
    if (isDerived())
        return {QStringLiteral("Name"),
                QStringLiteral("Type"),
                QStringLiteral("Color"),
                QStringLiteral("Parent Material"),
                QStringLiteral("Cohesion Multiplier"),
                QStringLiteral("Tan Phi Multiplier")};
    // The names are lookup keys for readCsvValues. The space at the end of "Datum c_u Elevation "
    // is part of the key and has to match there.
    return Material::csvHeader() + QStringList{QStringLiteral("c"),
                                               QStringLiteral("c_u"),
                                               QStringLiteral("Datum c_u Elevation "),
                                               QStringLiteral("c_u Gradient"),
                                               QStringLiteral("Drained Phi"),
                                               QStringLiteral("Undrained Phi"),
                                               QStringLiteral("Drainage Behaviour"),
                                               QStringLiteral("Function Key")};
}

QStringList MaterialMohrCoulomb::csvFields(kfx::KeyReorder& numbering) const {
    const PhysicalDefinition* entry = physicalDefinition();
    if (isDerived()) {
        // Without an entry or a master the parent column is left empty; the row still has its six
        // fields.
        const PhysicalDefinition* parent = entry ? entry->master() : nullptr;
        return {name(),
                QStringLiteral("Mohr-Coulomb (Derived)"),
                csv::colorText(entry ? entry->color() : nullptr),
                parent ? parent->name() : QString(),
                csv::number(cohesionMultiplier_),
                csv::number(tanPhiMultiplier_)};
    }
    QString functionKey = QStringLiteral("None");
    if (spatialValues_ && spatialValues_->isEnabled()) {
        // A grid another row named already keeps its number: asked again, the numbering would
        // give the grid a new one and leave the earlier row naming no grid of the file.
        const int known = numbering.find(spatialValues_->key());
        // A result of 0 or less from find is taken as not numbered yet, and just then is a new
        // number drawn.
        functionKey = QString::number(known > 0 ? known : numbering.newKey(spatialValues_->key()));
    }
    // The stored values are written in the column order of csvHeader; a change to one list needs
    // the same change in the other.
    return Material::csvFields(numbering) + QStringList{csv::number(drainedCohesion_),
                                                        csv::number(undrainedCohesion_),
                                                        csv::number(datumDepthForCohesion_),
                                                        csv::number(cohesionGradient_),
                                                        csv::number(drainedPhi_),
                                                        csv::number(undrainedPhi_),
                                                        drainageBehaviourText(),
                                                        functionKey};
}

// The texts are read and checked before anything of this class is assigned, so an unknown drainage
// behaviour or function key throws while its members are still unchanged. The base values have
// been read by then.
void MaterialMohrCoulomb::readCsvValues(const csv::Row& row) {
    Material::readCsvValues(row);
    const double c = row.number("c", 1.0);
    const double cu = row.number("c_u", 0.0);
    const double datum = row.number("Datum c_u Elevation ", 0.0);
    const double gradient = row.number("c_u Gradient", 0.0);
    const double phi = row.number("Drained Phi", 0.0);
    const double phiU = row.number("Undrained Phi", 0.0);
    const QString drainage = row.text("Drainage Behaviour").value_or(QStringLiteral("Drained/undrained"));
    const QString key = row.text("Function Key").value_or(QStringLiteral("None"));
    int code = -1;
    for (int i = 0; i < drainageBehaviourTypes().size(); ++i)
        if (drainageBehaviourTypes().at(i).compare(drainage, Qt::CaseInsensitive) == 0)
            code = i;
    if (code < 0)
        throw kfx::Exception(QString("The drainage behaviour \"%1\" is none of \"Always drained\", "
                                     "\"Drained/undrained\" and \"Always "
                                     "undrained\".")
                                 .arg(drainage)
                                 .toUtf8()
                                 .constData());
    int functionKey = 0;
    if (key != QLatin1String("None")) {
        // The whole text must be a number: "7" gives 7, while "7a" or an empty text throws.
        bool ok = false;
        functionKey = key.toInt(&ok);
        if (!ok)
            throw kfx::Exception(QString("The function key \"%1\" is neither a number nor \"None\".")
                                     .arg(key)
                                     .toUtf8()
                                     .constData());
    }
    // The angles come before the plain assignments because their setters can still throw.
    setDrainedPhi(phi);
    setUndrainedPhi(phiU);
    drainedCohesion_ = c;
    undrainedCohesion_ = cu;
    datumDepthForCohesion_ = datum;
    cohesionGradient_ = gradient;
    drainage_ = code;
    // Remembers the grid number used in the file, or nothing for "None". importPlainCsvRow reports
    // from this whether a grid is still to be attached.
    pendingFunctionKey_ = key == QLatin1String("None") ? std::optional<int>() : functionKey;
}

// Numbers are compared exactly, without a tolerance. The strength grid and the factor scaling take
// no part, so two materials that differ just in those count as the same.
bool MaterialMohrCoulomb::isSameCsvMaterial(const Material& existing) const {
    const auto* other = dynamic_cast<const MaterialMohrCoulomb*>(&existing);
    return other && Material::isSameCsvMaterial(existing) && other->drainedCohesion_ == drainedCohesion_ &&
           other->undrainedCohesion_ == undrainedCohesion_ &&
           other->datumDepthForCohesion_ == datumDepthForCohesion_ &&
           other->cohesionGradient_ == cohesionGradient_ && other->drainedPhi_ == drainedPhi_ &&
           other->undrainedPhi_ == undrainedPhi_ && other->drainageBehaviourText() == drainageBehaviourText();
}

int MaterialMohrCoulomb::importCsvRow(const QStringList& fields, const QStringList& headerFields) {
    // The type text is looked for among all fields, without consulting the header, because the two
    // kinds of row have different columns.
    if (fields.contains(QStringLiteral("Mohr-Coulomb (Derived)")))
        return importDerivedCsvRow(fields, headerFields);
    return importPlainCsvRow(fields, headerFields);
}

int MaterialMohrCoulomb::importPlainCsvRow(const QStringList& fields, const QStringList& headerFields) {
    const int added = Material::importCsvRow(fields, headerFields);
    // -1 means added but still waiting for the grid named by pendingFunctionKey_. An added row
    // with key 7 gives -1, one with "None" returns the base result, and 0 stays 0 whatever the
    // key.
    return added != 0 && pendingFunctionKey_ ? -1 : added;
}

// On success the new project entry owns this material and the caller must not delete it. When the
// method returns 0 or throws before the entry is made, ownership has not moved.
int MaterialMohrCoulomb::importDerivedCsvRow(const QStringList& fields, const QStringList& headerFields) {
    const csv::Row row(fields, headerFields);
    const QString rowName = row.text("Name").value_or(QStringLiteral("Derived Material"));
    const QString parentName = row.text("Parent Material").value_or(QString());
    const std::optional<QString> colourText = row.text("Color");
    // A row without a colour becomes opaque black.
    const kfx::Color colour = colourText ? csv::toColor(*colourText) : kfx::Color(0, 0, 0, 255);
    const double cohesion = row.number("Cohesion Multiplier", 1.0);
    const double tanPhi = row.number("Tan Phi Multiplier", 1.0);
    const auto* into = owningProjectAs<eng::Project>();
    if (!into)
        throw kfx::Exception("There is no project to import materials into.");
    // A name already in use ends the import without changing the project or this material.
    if (lo::PhysicalDefinition::findByName(*into, rowName))
        return 0;
    // The parent has to be in the project already, so its row must be imported before the rows
    // derived from it. An entry of another kind under that name is treated as absent.
    auto* parent = dynamic_cast<PhysicalDefinition*>(lo::PhysicalDefinition::findByName(*into, parentName));
    if (!parent)
        throw kfx::Exception(QString("The parent material \"%1\" is not in the project.")
                                 .arg(parentName)
                                 .toUtf8()
                                 .constData());
    auto* project = owningProjectAs<eng::Project>();
    if (!project)
        throw kfx::Exception("There is no project to import materials into.");
    // The multipliers are set while the caller still owns the material, since a negative one
    // throws. A value above 1 is lowered to 1 here too.
    setCohesionMultiplier(cohesion);
    setTanPhiMultiplier(tanPhi);
    setName(rowName);
    // From here on the entry owns this object through the unique_ptr, so it must have been
    // allocated with new and not be owned elsewhere.
    auto* entry = new PhysicalDefinition(std::unique_ptr<Material>(this));
    entry->setColor(std::make_unique<kfx::Color>(colour));
    entry->setReadOnly(false);
    // The master link is what csvFields later writes as the parent material. It is set before the
    // entry joins the project, so the project receives it complete.
    entry->setMaster(parent);
    project->addDefaultPhysicalDefinition(entry);
    return 1;
}

} // namespace in2d
