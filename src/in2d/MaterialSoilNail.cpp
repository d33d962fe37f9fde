/*
 * Holds the strengths of a soil nail and turns them into terms of the linear program that couple
 * the nail to the solids on its two faces. The strengths come in through the XML attributes, the
 * property rows or a row of the materials table. setupProblemFactors divides them by the partial
 * factors of each load case and refreshes the shared strength factors. buildInterfaceLP then
 * handles the two faces in turn, and buildInterfaceSide adds the equality rows, the slacks and
 * their cost in the work equations, running the setup itself when the factor objects do not exist
 * yet.
 */
#include "in2d/MaterialSoilNail.h"

#include "in2d/KeptXmlAttribute.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/MaterialTable.h"
#include "in2d/SolveContext.h"
#include "in2d/ZoneSoilNail.h"
#include "kfxcore/Exception.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "mpl/Coefficient.h"
#include "mpl/Matrix.h"

#include <QCoreApplication>

#include <cmath>

namespace in2d {

namespace {
const char* const materialSoilNailTag = "in2d_MaterialSoilNail";
const char* const materialSoilNailQualifiedName = "in2d::MaterialSoilNail";
// Unit kind of the constant parts of the pullout and lateral factors, used both by their property
// rows and by the imperial rounding.
constexpr int materialSoilNailPressure = 8;
// Unit kinds of the unit table for forces and moments per unit width.
constexpr int forcePerLength = 7;
constexpr int momentPerLength = 13;
// The value that stands for no limit. convertToImperial compares against it exactly, so a limit
// must be stored as precisely this number to be left alone there.
constexpr double materialSoilNailUnlimited = 1e30;
/// A resistance above this is rigid: no slip against it.
constexpr double rigidAbove = 1e12;

// Looks up a text fragment by its key. The map is built on the first call and lives until the
// program ends, so the returned reference stays valid. Fragments '1' and '2' are two halves of one
// paragraph and must be joined in that order; 'Z' is a closing remark appended to the stress
// multiplier texts.
const QString& tooltip(char which) {
    static const std::map<char, QString> texts = {
        {'A',
         "<p>Pullout factor, <b>T<sub>c</sub></b> used to compute the <a "
         "href=\"sec:theorySoilNails\">pullout "
         "resistance</a> (<i>T</i> = <i>T<sub>c</sub></i> + <i>T<sub>q</sub><font size=\"4\" face = "
         "\"Symbol\">s</font>'<sub>v</sub></i> ) of the element (#F_L, per #L width). If it is required that "
         "the element does not slip relative to surrounding material then this value should be set to "
         "1E+30.</p>"},
        {'B', "<p>Pullout factor, <b>T<sub>q</sub></b> used to compute the <a "
              "href=\"sec:theorySoilNails\">pullout "
              "resistance</a> (<i>T</i> = <i>T<sub>c</sub></i> + <i>T<sub>q</sub><font size=\"4\" face = "
              "\"Symbol\">s</font>'<sub>v</sub></i>  ) of the element.</p>"},
        {'C',
         "<p>Lateral Factor, <b>N<sub>c</sub></b> used to compute the resistance (<i>N</i> ) of the element "
         "to <a href=\"sec:theorySoilNails\">lateral displacement</a> <i>N</i> = <i>N<sub>c</sub></i> + "
         "<i>N<sub>q</sub><font size=\"4\" face = \"Symbol\">s</font>'<sub>v</sub></i> (#F_L, per #L width). "
         "If it is required that surrounding material cannot flow past the element then this parameter "
         "should be set to 1E+30.</p>"},
        {'D',
         "<p>Lateral Factor, <b>N<sub>q</sub></b> used to compute the resistance (<i>N</i> ) of the element "
         "to <a href=\"sec:theorySoilNails\">lateral displacement</a> <i>N</i> = <i>N<sub>c</sub></i> + "
         "<i>N<sub>q</sub><font size=\"4\" face = \"Symbol\">s</font>'<sub>v</sub></i>.</p>"},
        {'1',
         "<p align =\"justify\">The vertical effective stress <font size=\"4\" face = \"Symbol\">s</font>"
         "'<sub>v</sub> is computed by Corvane:VIREO prior to solving based on the weight of overburden "},
        {'2',
         "per unit area above the element midpoint minus the pore pressure at the element midpoint. This is "
         "computed separately for each straightline portion of the element (i.e. section between "
         "vertices).</p>"},
        {'Z', "<p>If the functionality of this parameter is not required, it should be reset to its default "
              "value of 0.0."},
        {'E',
         "Plastic moment of resistance M<sub>p</sub> (#BM, per #L width). If rigid joints are being modelled "
         "then this parameter should be set to 1E+30. NB When this value is set then moment values will be "
         "'Unavilable' post-solve."},
        {'F', "Maximum tensile force that can be carried (#F, per #L width). If a notional infinitely strong "
              "material is being modelled then this parameter should be set to 1E+30."},
        {'G',
         "Maximum compression force that can be carried (#F, per #L width). If a notional infinitely strong "
         "material is being modelled then this parameter should be set to 1E+30."},
        {'H',
         "<p>Specify whether or not to automatically subdivide the Engineered Element at intermediate nodes. "
         "This allows failure or articulation at intermediate positions between end vertices (e.g. tensile "
         "failure and/or plastic hinge formation). This also ensures any displayed diagrams show values at "
         "intermediate positions.</p> <p>Note: this function is provided primarily for compatibility with "
         "Corvane:VIREO 1.0 & 2.0 files (parameter is 'False' in these files).</p>"},
        {'I',
         "Set to true to allow partial factors on c' and tan<font size=\"4\" face = \"Symbol\">f</font>' to "
         "be applied to T and N. Note that facor on c<sub>u</sub> is not used since it cannot be determined "
         "whether the soil nail interaction is drained or undrained."},
    };
    // at throws std::out_of_range for a key that is not in the map, so a new row needs its text
    // added above first.
    return texts.at(which);
}
} // namespace

KFX_DEFINE_OBJECT(MaterialSoilNail, Material)

void MaterialSoilNail::describeAttributes(kfx::AttributeSet& lists) {
    using M = MaterialSoilNail;
    // The resistances, factors and limits: 0 or more, up to the model's "no limit" (1e30). The
    // scalings: how much of the factor on strength reaches each, 0 none, 1 all of it.
    const auto kept = [&](double (M::*get)() const, void (M::*set)(const double&), const char* name) {
        // Registers a strength or limit under its XML name, with the range that runs up to the
        // no-limit value.
        lists.xml.push_back(KeptXmlAttribute<M, double>::make(get, set, name, materialSoilNailTag)
                                ->ranged(kfx::ranges::limit()));
    };
    // Registers a scaling between 0 and 1 and returns the attribute, so that the caller can still
    // set its default. The list holds the same pointer, so a default set after the push takes
    // effect there too.
    const auto number = [&](double (M::*get)() const, void (M::*set)(const double&), const char* name) {
        auto* a = kfx::XmlAttribute<M, double>::make(get, set, name, materialSoilNailTag);
        a->setRange(kfx::ranges::fraction());
        lists.xml.push_back(a);
        return a;
    };
    kept(&M::slipFactor, &M::setSlipFactor, "slipFactor");
    kept(&M::bearingFactor, &M::setBearingFactor, "bearingFactor");
    kept(&M::slipFactorStressMultiplier, &M::setSlipFactorStressMultiplier, "slipFactorStressMultiplier");
    kept(&M::bearingFactorStressMultiplier, &M::setBearingFactorStressMultiplier,
         "bearingFactorStressMultiplier");
    kept(&M::tensileLimit, &M::setTensileLimit, "tensileLimit");
    kept(&M::compLimit, &M::setCompLimit, "compLimit");
    kept(&M::mp, &M::setMp, "mp");
    lists.xml.push_back(KeptXmlAttribute<M, bool>::make(&M::isFailureBetweenVertices,
                                                        &M::setFailureBetweenVertices,
                                                        "isFailureBetweenVertices", materialSoilNailTag));
    number(&M::fosScalingSlip, &M::setFosScalingSlip, "fosScalingSlip")->setDefault(kfx::Variant(0.0));
    number(&M::fosScalingBearing, &M::setFosScalingBearing, "fosScalingBearing")
        ->setDefault(kfx::Variant(0.0));
    number(&M::fosScalingTensileLimit, &M::setFosScalingTensileLimit, "fosScalingTensileLimit")
        ->setDefault(kfx::Variant(0.0));
    number(&M::fosScalingCompressiveLimit, &M::setFosScalingCompressiveLimit, "fosScalingCompressiveLimit")
        ->setDefault(kfx::Variant(0.0));
    auto* partial = kfx::XmlAttribute<M, bool>::make(&M::applyPartialFactors, &M::setApplyPartialFactors,
                                                     "applyPartialFactors", materialSoilNailTag);
    partial->setDefault(kfx::Variant(false));
    lists.xml.push_back(partial);

    // Marks a numeric property row as dynamic and appends it, so the order of the calls below is
    // the order of the list. It takes attributes of type double; the two boolean rows therefore
    // repeat these steps by hand.
    const auto row = [&](kfx::PEAttribBase<M, double>* attribute) {
        attribute->setDynamic(true);
        lists.dynamicPE.push_back(attribute);
    };
    // The explanation of the vertical effective stress, shared by the four pullout and lateral
    // rows because their resistances have the form constant + multiplier × stress.
    const QString v12 = tooltip('1') + tooltip('2');
    row(new kfx::PEAttribute<M, double>(&M::slipFactor, &M::setSlipFactor,
                                        "Pullout Factor, T<sub>c</sub> (#P)", "3a_slipFactor",
                                        tooltip('A') + v12, materialSoilNailPressure));
    row(new kfx::PEAttribute<M, double>(&M::slipFactorStressMultiplier, &M::setSlipFactorStressMultiplier,
                                        "Pullout Factor, T<sub>q</sub> (-)", "3b_slipFactor",
                                        tooltip('B') + v12 + tooltip('Z')));
    row(new kfx::PEAttribute<M, double>(&M::bearingFactor, &M::setBearingFactor,
                                        "Lateral Factor, N<sub>c</sub> (#P)", "4a_bearingFactor",
                                        tooltip('C') + v12, materialSoilNailPressure));
    row(new kfx::PEAttribute<M, double>(
        &M::bearingFactorStressMultiplier, &M::setBearingFactorStressMultiplier,
        "Lateral Factor, N<sub>q</sub> (-)", "4b_bearingFactor", tooltip('D') + v12 + tooltip('Z')));
    row(new kfx::PEAttribute<M, double>(&M::mp, &M::setMp, "Moment of Resistance, M<sub>p</sub> (#BM_L)",
                                        "5_mp", tooltip('E'), momentPerLength));
    row(new kfx::PEAttribute<M, double>(&M::tensileLimit, &M::setTensileLimit, "Rupture Strength, R (#F_L)",
                                        "6_tensileLimit", tooltip('F'), forcePerLength));
    row(new kfx::PEAttribute<M, double>(&M::compLimit, &M::setCompLimit, "Compression Strength, C (#F_L)",
                                        "7_tensileLimit", tooltip('G'), forcePerLength));
    // The group is appended before its member. The member is then linked in both directions, by
    // its parent pointer and by the group's own list, and is also appended to the flat list of
    // rows.
    auto* advanced = new kfx::PEAttribGroup<M>("Advanced", "8_advanced", "");
    advanced->setDynamic(true);
    lists.dynamicPE.push_back(advanced);
    auto* subdivide =
        new kfx::PEAttribute<M, bool>(&M::isFailureBetweenVertices, &M::setFailureBetweenVertices,
                                      "Subdivide at Nodes?", "8_advanced", tooltip('H'));
    subdivide->setDynamic(true);
    subdivide->setParentGroup(advanced);
    advanced->add(subdivide);
    lists.dynamicPE.push_back(subdivide);
    row(new kfx::PEAttribute<M, double>(
        &M::fosScalingSlip, &M::setFosScalingSlip, "FOS scaling T (-)", "91_fosScalingSlip",
        "Scaling factor on pullout strength. Set to 0 for this parameter not to be factored. Set to 1.0 for "
        "normal factoring."));
    row(new kfx::PEAttribute<M, double>(
        &M::fosScalingBearing, &M::setFosScalingBearing, "FOS scaling N(-) ", "92_fosScalingBearing",
        "Scaling factor on lateral capacity. Set to 0 for this parameter not to be factored. Set to 1.0 for "
        "normal factoring."));
    row(new kfx::PEAttribute<M, double>(&M::fosScalingTensileLimit, &M::setFosScalingTensileLimit,
                                        "FOS scaling R(-) ", "93_fosScalingTensileLimit",
                                        "Scaling factor on tensile limit capacity. Set to 0 for this "
                                        "parameter not to be factored. Set to 1.0 "
                                        "for normal factoring."));
    row(new kfx::PEAttribute<M, double>(&M::fosScalingCompressiveLimit, &M::setFosScalingCompressiveLimit,
                                        "FOS scaling C(-) ", "94_fosScalingCompressiveLimit",
                                        "Scaling factor on compressive limit capacity. Set to 0 for this "
                                        "parameter not to be factored. Set to "
                                        "1.0 for normal factoring."));
    auto* partialRow =
        new kfx::PEAttribute<M, bool>(&M::applyPartialFactors, &M::setApplyPartialFactors,
                                      "Apply partial factors (-)", "95_applyPartialFactors", tooltip('I'));
    partialRow->setDynamic(true);
    lists.dynamicPE.push_back(partialRow);
}

MaterialSoilNail::MaterialSoilNail() {
    // Takes the diagram settings from the values shared by the class. The prototype constructor
    // below does not do this.
    applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick());
}

MaterialSoilNail::MaterialSoilNail(int prototype) : Material(prototype) {}

MaterialSoilNail::~MaterialSoilNail() = default;

ENG_DEFINE_XML_LEVEL(MaterialSoilNail, Material, materialSoilNailQualifiedName, levelValues_)

int& MaterialSoilNail::classDiagramAfterSolve() {
    // One value for the whole class, handed out by reference so that a caller can change it. Nails
    // built later by the default constructor start from the changed value; it begins at 0.
    static int value = 0;
    return value;
}

int& MaterialSoilNail::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

QString MaterialSoilNail::stressComponentName(int component, bool longForm) const {
    // These component codes are not those of ComponentCode: here 1 is the tensile force and 2 the
    // shear force, whereas ComponentCode gives 1 to Shear and 2 to Normal. Any code other than 1,
    // 2 or 4 yields the unknown text.
    switch (component) {
    case 1:
        return longForm ? QStringLiteral("Tensile Force") : QStringLiteral("Tension");
    case 2:
        return longForm ? QStringLiteral("Shear Force") : QStringLiteral("Shear");
    case 4:
        return QStringLiteral("Moment");
    default:
        return QStringLiteral("Unknown type");
    }
}

QString MaterialSoilNail::postSolveDisplayGroupName() const {
    return QCoreApplication::translate("in2d::MaterialSoilNail", "Post-Solve Display (Engineered Elements)");
}

// The bit mask is 1 | 2 = 3 whatever the zone or flag: the Rotation bit (32) is not set.
int MaterialSoilNail::variableTypes(const eng::Zone*, bool) const { return in2d::Shear | in2d::Normal; }

void MaterialSoilNail::copyValues(const ult::Material& other) {
    Material::copyValues(other);
    // Another kind of material contributes just what the base class copies. The per-solve arrays
    // and factor objects are not copied, since setupProblemFactors derives them from the values
    // below. A new stored parameter must be added to this list.
    if (const auto* o = dynamic_cast<const MaterialSoilNail*>(&other)) {
        slipFactor_ = o->slipFactor_;
        bearingFactor_ = o->bearingFactor_;
        slipStress_ = o->slipStress_;
        bearingStress_ = o->bearingStress_;
        mp_ = o->mp_;
        tensileLimit_ = o->tensileLimit_;
        compLimit_ = o->compLimit_;
        failureBetweenVertices_ = o->failureBetweenVertices_;
        fosSlip_ = o->fosSlip_;
        fosBearing_ = o->fosBearing_;
        fosTensile_ = o->fosTensile_;
        fosCompressive_ = o->fosCompressive_;
        applyPartialFactors_ = o->applyPartialFactors_;
    }
}

void MaterialSoilNail::convertToImperial() {
    Material::convertToImperial();
    // Leaves an unlimited value at exactly 1e30, so that it still compares equal to the constant
    // afterwards. The two stress multipliers are not passed through here because they have no
    // unit.
    const auto round = [](double& value, int unit) {
        if (value != materialSoilNailUnlimited)
            value = kfx::Units::roundInUnit(value, unit, 2);
    };
    round(slipFactor_, materialSoilNailPressure);
    round(bearingFactor_, materialSoilNailPressure);
    round(mp_, momentPerLength);
    round(tensileLimit_, forcePerLength);
    round(compLimit_, forcePerLength);
}

// ---- per-solve factors ----

void MaterialSoilNail::setupProblemFactors() {
    const SolveContext& context = solveContext();
    const std::vector<LoadCaseStrength> cases = context.loadCases();
    const double b = context.strengthFactor();
    // The arrays are indexed by the position of the load case, so a different count or a different
    // problem at the same position makes them stale. The size is compared first, which keeps the
    // index into problems_ within range in the loop.
    bool changed = cases.size() != problems_.size();
    for (std::size_t j = 0; !changed && j < cases.size(); ++j)
        changed = problems_[j] != cases[j].problem;
    // A build outside a solver run (the node preview) finds the log of the last one; the arrays
    // are made again whenever the load cases no longer match them.
    if (context.iterationCount() == 0 || changed || !factors_[0]) {
        // The factor objects keep their identity: coefficients of an earlier program may still
        // point at them.
        for (auto& f : factors_)
            if (!f)
                f = std::make_unique<mpl::Factors>();
        // problems_ and the four strength arrays are resized together, so they share one length
        // and index j means the same load case in all of them. When this block is skipped the
        // lengths already match, and the loop at the end may write by index.
        problems_.clear();
        for (const LoadCaseStrength& c : cases)
            problems_.push_back(c.problem);
        tc_.assign(cases.size(), 0.0);
        tq_.assign(cases.size(), 0.0);
        nc_.assign(cases.size(), 0.0);
        nq_.assign(cases.size(), 0.0);
    }
    // The order fixes the meaning of the factor indices: 0 slip, 1 bearing, 2 tensile limit, 3
    // compressive limit. buildInterfaceSide relies on 0 and 1. The factors are refreshed on every
    // call, even when the arrays are kept, so a changed strength factor reaches them.
    const double scalings[4] = {fosSlip_, fosBearing_, fosTensile_, fosCompressive_};
    for (int i = 0; i < 4; ++i)
        factors_[i]->setFactor1(MaterialMohrCoulomb::strengthScaling(b, scalings[i]));
    for (std::size_t j = 0; j < cases.size(); ++j) {
        // The constant parts are divided by the cohesion factor and the stress multipliers by the
        // factor on tan φ. With a slip factor of 60, a multiplier of 0.8 and both partial factors
        // 1.25, the load case gets 48 and 0.64. Without partial factors the divisor is 1 and the
        // entered values pass through.
        const double gc = applyPartialFactors_ ? cases[j].partialFactorCohesion : 1.0;
        const double gp = applyPartialFactors_ ? cases[j].partialFactorTanPhi : 1.0;
        tc_[j] = slipFactor_ / gc;
        tq_[j] = slipStress_ / gp;
        nc_[j] = bearingFactor_ / gc;
        nq_[j] = bearingStress_ / gp;
    }
}

// These four accessors give 0 for an index beyond the arrays, which includes any index before the
// first setup, so such a load case has no resistance rather than an invalid read.
double MaterialSoilNail::slipFactorOf(std::size_t j) const { return j < tc_.size() ? tc_[j] : 0.0; }
double MaterialSoilNail::slipStressOf(std::size_t j) const { return j < tq_.size() ? tq_[j] : 0.0; }
double MaterialSoilNail::bearingFactorOf(std::size_t j) const { return j < nc_.size() ? nc_[j] : 0.0; }
double MaterialSoilNail::bearingStressOf(std::size_t j) const { return j < nq_.size() ? nq_[j] : 0.0; }

// ---- interface terms ----

void MaterialSoilNail::buildInterfaceLP(const ZoneSoilNail& element, MaterialSlipLine* e,
                                        MaterialSlipLine* a1, MaterialSlipLine* a2, const double* sigma,
                                        const double* T, const double* N) {
    // Requires both slip-lines to exist and to run between equal positions in the same direction;
    // the same two nodes in reverse order do not count as equal.
    const auto sameNodes = [](const MaterialSlipLine* p, const MaterialSlipLine* q) {
        return p && q && p->startPosition() == q->startPosition() && p->endPosition() == q->endPosition();
    };
    // A missing second face is accepted, but a second face without a first one, or with other end
    // points, throws. This comes before the test of e, so a mismatch is reported even when there
    // is no element slip-line.
    if (a2 && !sameNodes(a1, a2))
        throw kfx::Exception("Encountered a problem setting up an engineered element!", 7001);
    if (!e)
        return;
    // Each face of the solids is paired with one of the nail's two linked slip-lines: a1 with the
    // partner of e, a2 with e itself. The partner may be null, in which case that face gets no
    // slip-line terms. A null a2 makes the second call return at once.
    buildInterfaceSide(element, e, a1, e->partner(), sigma, T, N);
    buildInterfaceSide(element, e, a2, e, sigma, T, N);
}

void MaterialSoilNail::buildInterfaceSide(const ZoneSoilNail& element, MaterialSlipLine* e,
                                          MaterialSlipLine* A, MaterialSlipLine* Q, const double* sigma,
                                          const double* T, const double* N) {
    const SolveContext& context = solveContext();
    mpl::Matrix* matrix = context.matrix();
    // The element's motion is absolute, as is the motion of the solid's outline that the frame
    // variables carry (against the fixed supports). Measured against the solid's own jumps along
    // the boundary, which move with the solid, an element joined to one in another solid would
    // keep still in each frame while the solids part, and hold nothing. Slip against a face is
    // that of the element's slip-line there (its contact material) and the slacks'.
    if (!matrix || !e || !A || !(A->frameVariable(in2d::Shear) || A->frameVariable(in2d::Normal)))
        return;
    // The four factor objects are created together, so testing the first is enough.
    if (!factors_[0])
        setupProblemFactors();
    // The offset runs from the midpoint of the slip-line to the centre of the element. It gives
    // the lever arm with which the element's rotation moves that midpoint.
    const geometry::Point R = element.centre();
    const geometry::Point P = e->midPosition();
    const double dx = R.x() - P.x(), dy = R.y() - P.y();
    mpl::Variable* U = element.displacementX();
    mpl::Variable* V = element.displacementY();
    mpl::Variable* W = element.rotation();
    // A missing stress or resistance counts as 0. T and N serve solely to decide whether a
    // direction is rigid; the cost of movement is worked out further down from the strengths of
    // each load case.
    const double sv = sigma ? *sigma : 0.0;
    const double t = T ? *T : 0.0;
    const double n = N ? *N : 0.0;
    const bool rigidT = t > rigidAbove;
    const bool rigidN = n > rigidAbove;
    const std::vector<LoadCaseStrength> cases = context.loadCases();

    // Leaves out terms with a missing variable, a missing row or a zero coefficient. The equations
    // below can thus be written in full, even where a slip-line has no variable for a component.
    const auto add = [matrix](mpl::Variable* v, mpl::Constraint* row, double k) {
        if (v && row && k != 0.0)
            matrix->addCoefficient(v, row, k);
    };
    // Slacks are bounded below by 0, so a movement of either sign needs a pair of them.
    const auto slack = [matrix] { return matrix->addVariable(0.0, mpl::infinity, 0, true); };
    const double L = A->length();
    const geometry::Point s0 = A->startPosition(), s1 = A->endPosition();
    // Direction cosines of the face. From (0, 0) to (3, 4) the length is 5, so c = 0.6 and s =
    // 0.8. A face without length gets zeros instead of a division by zero, and the element's
    // displacements then drop out of its rows.
    const double c = L > 0.0 ? (s1.x() - s0.x()) / L : 0.0;
    const double s = L > 0.0 ? (s1.y() - s0.y()) / L : 0.0;
    // Turns the face's variables into the sense of its start-to-end direction when the slip-line
    // runs against the boundary of its zone.
    const double G = A->boundarySense() ? 1.0 : -1.0;
    // Three compatibility rows with right side 0: movement along the face, across it, and
    // rotation. In each, the element's motion, the solid's motion, the contact slip-line's jump
    // and the slacks must sum to zero.
    mpl::Constraint* axial = matrix->addConstraint('E', 0.0, 0, true);
    mpl::Constraint* normal = matrix->addConstraint('E', 0.0, 0, true);
    mpl::Constraint* turn = matrix->addConstraint('E', 0.0, 0, true);
    mpl::Variable *tp = nullptr, *tm = nullptr, *np = nullptr, *nm = nullptr, *rp = nullptr, *rm = nullptr;
    // The relative movement along the face is split into two non-negative parts with opposite
    // signs. A rigid pullout resistance gets no slacks, so the row holds exactly and the nail
    // cannot slip through this mechanism.
    if (!rigidT) {
        tp = slack();
        tm = slack();
        add(tp, axial, 1.0);
        add(tm, axial, -1.0);
    }
    // The lateral resistance governs both the movement across the face and the rotation, so a
    // rigid one removes the slacks of both rows together.
    if (!rigidN) {
        np = slack();
        nm = slack();
        rp = slack();
        rm = slack();
        add(np, normal, 1.0);
        add(nm, normal, -1.0);
        add(rp, turn, 1.0);
        add(rm, turn, -1.0);
    }
    // The element moves as a rigid body: the midpoint shifts by (U - W·dy, V + W·dx), projected
    // here on the face direction (c, s) and on its normal (-s, c). For a horizontal face with dx =
    // 2 and dy = 0, W has no part in the axial row and enters the normal row with 2. Changing the
    // sign of dx or dy alone would break this.
    add(U, axial, c);
    add(V, axial, s);
    add(W, axial, -(c * dy - s * dx));
    add(U, normal, -s);
    add(V, normal, c);
    add(W, normal, s * dy + c * dx);
    add(W, turn, -1.0);
    // The solid's absolute motion enters with sign G. The jump of the contact slip-line enters
    // below with the opposite sign, so that slip taken up there is not charged to the slacks as
    // well.
    add(A->frameVariable(in2d::Shear), axial, G);
    add(A->frameVariable(in2d::Normal), normal, G);
    add(A->frameVariable(in2d::Rotation), turn, G);
    if (Q) {
        // Slip and opening read the same whichever way Q runs; its relative rotation changes sign
        // when Q runs against A.
        const double turnSense = Q->startPosition() == s0 ? 1.0 : -1.0;
        add(Q->componentVariable(in2d::Shear), axial, -G);
        add(Q->componentVariable(in2d::Normal), normal, -G);
        add(Q->componentVariable(in2d::Rotation), turn, -G * turnSense);
    }
    // The rows and slacks above are shared by the load cases, while the resistance differs. Each
    // case therefore puts its own cost on the same slacks in its own work equation; a case without
    // such an equation is passed over.
    for (std::size_t j = 0; j < cases.size(); ++j) {
        mpl::Constraint* work = context.workEquation(cases[j].problem);
        if (!work)
            continue;
        if (!rigidT) {
            // Half of the resistance over the length goes to this face, as buildInterfaceLP builds
            // one side per face. With a constant of 40, a multiplier of 0.5, a stress of 20 and a
            // length of 2, w = (10 + 40) · 2 / 2 = 50.
            const double w = (slipStressOf(j) * sv + slipFactorOf(j)) * L / 2;
            // Both signs of slip cost the same, so the pair represents w times the size of the
            // slip. The factor object is passed by pointer and stays owned by this material, which
            // is why setupProblemFactors must not replace it.
            for (mpl::Variable* v : {tp, tm})
                if (w != 0.0)
                    matrix->addCoefficient(v, work, w, factors_[0].get());
        }
        if (!rigidN) {
            const double w = (bearingStressOf(j) * sv + bearingFactorOf(j)) * L / 2;
            if (w != 0.0) {
                for (mpl::Variable* v : {np, nm})
                    matrix->addCoefficient(v, work, w, factors_[1].get());
                // Rotation about the midpoint moves the points of the face by L/4 on average, so
                // its cost per unit of rotation is w · L/4. With w = 50 and a length of 2 that is
                // 25.
                for (mpl::Variable* v : {rp, rm})
                    matrix->addCoefficient(v, work, (L / 4) * w, factors_[1].get());
            }
        }
    }
}

// ---- material table rows ----

QString MaterialSoilNail::reversedHeadingsText() {
    return QCoreApplication::translate("in2d::MaterialSoilNail",
                                       "In Version 1.0e, the column headings for exported soil nail data "
                                       "(pullout and lateral resistance) were "
                                       "incorrectly reversed.\n\n If you have directly edited the exported "
                                       "materials .csv file and modified the "
                                       "soil nail data you should check that it has imported correctly.\n\n "
                                       "If you have not edited the file, no "
                                       "action is required as the software will correctly import the "
                                       "reversed data. Note that this issue only "
                                       "applies to version 1.0 .csv materials files.");
}

QStringList MaterialSoilNail::csvHeader() const {
    // The headings stand in the same order as the values of csvFields, and readCsvValues looks its
    // columns up by these texts. A change to a heading or to the order has to be made in all the
    // places concerned.
    return {QStringLiteral("Name"),
            QStringLiteral("Type"),
            QStringLiteral("Color"),
            QStringLiteral("Pullout Resistance"),
            QStringLiteral("Pullout Stress Multiplier"),
            QStringLiteral("Lateral Resistance"),
            QStringLiteral("Lateral Stress Multiplier"),
            QStringLiteral("Moment Of Resistance"),
            QStringLiteral("Maximum Tensile Force"),
            QStringLiteral("Maximum Compression Force"),
            QStringLiteral("Allow Failure Between Vertices")};
}

QStringList MaterialSoilNail::csvFields(kfx::KeyReorder& numbering) const {
    // Takes three entries of the base class by position, under the headings Name, Type and Color,
    // so a change in the order of the base fields would shift them. The strength scalings and the
    // partial factor switch are not written to the table.
    const QStringList base = Material::csvFields(numbering);
    return {base.at(0),
            base.at(1),
            base.at(4),
            csv::number(slipFactor_),
            csv::number(slipStress_),
            csv::number(bearingFactor_),
            csv::number(bearingStress_),
            csv::number(mp_),
            csv::number(tensileLimit_),
            csv::number(compLimit_),
            failureBetweenVertices_ ? QStringLiteral("1") : QStringLiteral("0")};
}

void MaterialSoilNail::readCsvValues(const csv::Row& row) {
    // Every column is read before the first member is assigned, so an exception during reading
    // leaves the material as it was.
    const double pullout = row.number("Pullout Resistance", 0.0);
    const double lateral = row.number("Lateral Resistance", 0.0);
    const double tq = row.number("Pullout Stress Multiplier", 0.0);
    const double nq = row.number("Lateral Stress Multiplier", 0.0);
    const double m = row.number("Moment Of Resistance", 0.0);
    const double r = row.number("Maximum Tensile Force", 0.0);
    const double c = row.number("Maximum Compression Force", 0.0);
    const double flag = row.number("Allow Failure Between Vertices", 0.0);
    slipFactor_ = pullout;
    bearingFactor_ = lateral;
    slipStress_ = tq;
    bearingStress_ = nq;
    mp_ = m;
    tensileLimit_ = r;
    compLimit_ = c;
    // Any non-zero number counts as true; csvFields writes 1 or 0.
    failureBetweenVertices_ = flag != 0.0;
}

bool MaterialSoilNail::isSameCsvMaterial(const Material& existing) const {
    // Another kind of material is never the same. The comparison is exact and covers the
    // strengths, limits and subdivision flag that the table carries, not the name or colour. Two
    // nails that differ just in their strength scalings or partial factor switch therefore count
    // as the same.
    const auto* o = dynamic_cast<const MaterialSoilNail*>(&existing);
    return o && o->slipFactor_ == slipFactor_ && o->slipStress_ == slipStress_ &&
           o->bearingFactor_ == bearingFactor_ && o->bearingStress_ == bearingStress_ && o->mp_ == mp_ &&
           o->tensileLimit_ == tensileLimit_ && o->compLimit_ == compLimit_ &&
           o->failureBetweenVertices_ == failureBetweenVertices_;
}

} // namespace in2d
