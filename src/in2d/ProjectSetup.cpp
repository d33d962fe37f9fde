// The plane project's side of a solve: the problem set-up, the pore-water-pressure fields of the
// zones, the summaries before and after the solve, and the reset that undoes the set-up.

#include "eng/DesignFactors.h"
#include "eng/Zone.h"
#include "in2d/GeometryManager.h"
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialDeBuhan.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Application.h"
#include "kfxcore/Exception.h"
#include "mpl/Problem.h"

#include <QCoreApplication>
#include <exception>

namespace in2d {

namespace {
// Texts here are looked up in the "ult::Project" context, while waterRegimeSolidsText uses
// "in2d::Project". Moving a text from one to the other would miss its translation and show the
// source text.
[[maybe_unused]] QString projectSetupTr(const char* text) {
    return QCoreApplication::translate("ult::Project", text);
}

// Entries are dereferenced without a check, so the list must hold no null. An empty list gives an
// empty string, and a single zone gives its link without a comma.
QString joinLinks(const std::vector<eng::Zone*>& zones) {
    QStringList texts;
    for (const eng::Zone* zone : zones)
        texts << zone->link();
    return texts.join(QStringLiteral(", "));
}
} // namespace

// ---- set-up ----

bool Project::useFilterPass() const {
    // Both rotation modes switch the filter pass off whatever the base class would say; with other
    // values of the flag the base class decides.
    if (rotationFlag_ == RotationFull || rotationFlag_ == RotationFast)
        return false;
    return dlo::Project::useFilterPass();
}

// One material with steep friction in one zone is enough for true. An entry that is null or has no
// material ends as a null cast and is passed over, and materials other than Mohr-Coulomb never
// count.
bool Project::mayHoldNoMechanism() const {
    for (const Zone* zone : planeZones())
        for (const PhysicalDefinition* entry : zone->materials())
            if (const auto* soil =
                    dynamic_cast<const MaterialMohrCoulomb*>(entry ? entry->material() : nullptr);
                soil && soil->hasSteepFriction())
                return true;
    return false;
}

// The order matters: the rotation flags, then the edits to the geometry (element points, water
// table split), then unit weights and pressures of the resulting pieces, and only then the base
// build that makes the LP from them. The result is that of the base build alone.
bool Project::buildProblem() {
    // The three flags are derived afresh at each build, so a changed rotationFlag_ takes effect
    // here. rotationsActive_ is true exactly when one of the other two is; any other value of the
    // flag clears all three.
    rotationsActive_ = rotationFlag_ == RotationFull || rotationFlag_ == RotationFast;
    fullRotations_ = rotationFlag_ == RotationFull;
    fastRotations_ = rotationFlag_ == RotationFast;
    // The model's own set-up comes first: the layout build fills the zones and makes the LP.
    // A build while the edits of the last one still stand (a solve started while locked) solves
    // its pieces again: editing them once more would set the model the user drew aside for good.
    const bool splitWater = !waterTableGeometryInserted_ && waterTable_ && waterTableActive_;
    // Stays false when the points are already in the model. Otherwise one active zone that
    // subdivides its element makes it true, and the zones after it are no longer asked.
    bool insertPoints = false;
    if (!engineeredElementPointsInserted_)
        for (Zone* zone : planeZones())
            insertPoints = insertPoints || (zone->isActive() && zone->subdividesEngineeredElement());
    // Entered only when this build is about to edit the geometry and no earlier edit stands. It
    // has to come before the two edits below, since afterwards the drawn model can no longer be
    // checked.
    if ((splitWater || insertPoints) && !solveGeometryInserted()) {
        // While the edits stand the model holds the solve's pieces; the checks answer for the
        // model as drawn, as it is now, and the nodal scaling is the drawn model's.
        checkedAsDrawn_ = DiagnosticMessages();
        // The assignment above empties the list first, so messages of an earlier build do not mix
        // with these.
        runChecks(checkedAsDrawn_);
        updateNodalScaling();
    }
    // Called on every build, ahead of the water table split. reset takes the two edits back in the
    // opposite order: the split first, then the points.
    createEngineeredElementPoints();
    if (splitWater) {
        // The split edits this project's geometry alone, whichever project the window shows.
        if (!waterTableSplit_) {
            // Made at the first split and then kept by the project, because reset asks this same
            // object to undo what it split.
            waterTableSplit_ = std::make_unique<GeometryManager>();
            waterTableSplit_->setProject(this);
        }
        waterTableSplit_->splitSolidsAtWaterTable(*this);
        // Keeps the next build from splitting the pieces again, and tells reset that there is a
        // split to undo.
        waterTableGeometryInserted_ = true;
    }
    // After the split: a solid below the water table weighs saturated.
    for (Zone* zone : planeZones())
        zone->computeUnitWeights(waterTableActive_);
    // Each solid is asked once whether it lies below the table, so the split must already have cut
    // the solids that cross it. A table that turns back in x can throw from here, which ends the
    // build before the LP is made.
    assignPoreWaterPressures();
    const bool built = dlo::Project::buildProblem();
    // Pressures that differ at the nodes of a boundary the pre-solve check did not name.
    DiagnosticMessages nodeMessages;
    // Runs after the base build and whatever it returned. Only the warnings among the collected
    // messages reach the log.
    nodeWaterPressureMessages(nodeMessages);
    for (const QString& text : nodeMessages.texts(DiagnosticMessages::Warning))
        log(text);
    // The unit-weight question is asked again at the next build.
    Settings& settings = Settings::of(this);
    settings.setUnitWeightCalculationType(Settings::AskUser);
    settings.writeUnitWeightCalculationType();
    return built;
}

// The base class makes the connections first, and the plane zones then complete them. Zones of
// another type fail the cast and are left as the base class made them.
void Project::createConnections() {
    Super::createConnections();
    for (eng::Zone* zone : zones())
        if (auto* plane = dynamic_cast<Zone*>(zone))
            plane->completeConnections();
}

// The pointers belong to the zones, so the list is good only while those zones keep their nails.
// Zones without one add nothing, which means the list holds no null.
std::vector<const ZoneSoilNail*> Project::zoneSoilNails() const {
    std::vector<const ZoneSoilNail*> found;
    for (eng::Zone* zone : zones())
        if (const auto* plane = dynamic_cast<const Zone*>(zone); plane && plane->zoneSoilNail())
            found.push_back(plane->zoneSoilNail());
    return found;
}

// One set of maxima covers the nails of all zones and all load cases together. updateLoadCases
// calls this before the base class does its own update.
void Project::updateElementDiagramMaxima() {
    ZoneSoilNail::updateDiagramMaxima(elementDiagramMaxima_, zoneSoilNails(),
                                      static_cast<int>(loadCaseCount()));
}

namespace {
/// The field a regime generates for a zone; zero pressure for an entry without a regime.
std::unique_ptr<PoreWaterPressure> regimeField(const WaterPhysicalDefinition& regime) {
    // Each call hands a new field to the caller, so zones that share a regime still own separate
    // fields.
    if (const WaterObject* object = regime.waterObject())
        return object->generatePoreWaterPressureObject();
    return std::make_unique<PoreWaterPressureConstantPressure>();
}
} // namespace

// The first case that fits decides the field: an inactive water table gives zero pressure, then
// comes the zone's own regime, and last the position relative to the table or the regime of a
// neighbouring solid. Every zone that is not a point ends with a field from this run, replacing
// the one before.
void Project::assignPoreWaterPressures() {
    const bool hasTable = waterTable_ && waterTable_->isDefined();
    for (Zone* zone : planeZones()) {
        if (zone->is0D())
            continue;
        // The switch outranks a zone's own regime as well. The zone gets a field of zero pressure
        // and not a null one, so poreWaterPressure still returns an object for it.
        if (!waterTableActive_) {
            zone->setPoreWaterPressure(std::make_unique<PoreWaterPressureConstantPressure>());
            continue;
        }
        if (const WaterPhysicalDefinition* regime = zone->firstWaterPhysicalDefinition()) {
            zone->setPoreWaterPressure(regimeField(*regime));
            continue;
        }
        // The profile is checked only when a solid without its own regime depends on it. A project
        // whose solids all have regimes therefore raises no exception here.
        if (zone->is2D() && hasTable) {
            const std::vector<geometry::Point> points = waterTable_->profile();
            if (points.size() >= 2) {
                // Both directions are accepted, and equal x values break neither. For x = 0, 5, 5,
                // 10 rising stays true. For x = 0, 5, 3 the first step clears falling and the
                // second clears rising, so the exception is thrown.
                bool rising = true;
                bool falling = true;
                for (std::size_t i = 1; i < points.size(); ++i) {
                    rising = rising && points[i].x() >= points[i - 1].x();
                    falling = falling && points[i].x() <= points[i - 1].x();
                }
                if (!rising && !falling)
                    throw kfx::Exception("Water table must be monotonic in x.");
            }
            assignZonePoreWaterPressure(zone, true);
            continue;
        }
        // Reached by lines, and by solids when there is no defined table; such solids get zero
        // pressure.
        assignZonePoreWaterPressure(zone, hasTable);
    }
}

// Expects that the caller has dealt with the inactive table and with the zone's own regime, as
// neither is looked at here. A solid is judged by its own position, a line by the solids next to
// it.
void Project::assignZonePoreWaterPressure(Zone* zone, bool waterTablePresent) {
    if (!zone || zone->is0D())
        return;
    // For a line, one neighbouring solid below the table is enough. A line between a piece above
    // and a piece below therefore counts as below.
    bool below = false;
    if (waterTablePresent) {
        if (zone->is2D())
            below = isBelowWaterTable(zone);
        else
            for (const Zone* solid : zone->adjacentPlaneSolids())
                below = below || isBelowWaterTable(solid);
    }
    // Never returns null: a zone that is not below the table, or a table that yields no field,
    // gets zero pressure. The lambda reads below by reference, so it must be called after the loop
    // above has settled the value.
    const auto tableOrZero = [&]() -> std::unique_ptr<PoreWaterPressure> {
        if (below)
            if (std::unique_ptr<PoreWaterPressure> table = waterTablePoreWaterPressure())
                return table;
        return std::make_unique<PoreWaterPressureConstantPressure>();
    };
    if (zone->is2D()) {
        zone->setPoreWaterPressure(tableOrZero());
        return;
    }
    // The donor is the first neighbouring solid whose regime has a water object that is not an
    // aquiclude. With two such neighbours, the order of adjacentPlaneSolids decides which regime
    // the line takes.
    const WaterPhysicalDefinition* donor = nullptr;
    for (const Zone* solid : zone->adjacentPlaneSolids()) {
        const WaterPhysicalDefinition* regime = solid->firstWaterPhysicalDefinition();
        if (regime && regime->waterObject() &&
            regime->waterObject()->regimeType() != WaterObject::Aquiclude) {
            donor = regime;
            break;
        }
    }
    const int support = zone->supportTypeCode();
    // A line counts as free and external only with support code 0 or 6 and exactly one adjacent
    // body.
    const bool freeExternal = (support == 0 || support == 6) && zone->numberOfAdjacentBodies() == 1;
    // A line between two bodies takes the regime of its donor. A free external line does not, even
    // if its only solid has a regime: it falls back to the table, or to zero pressure when that
    // solid is not below it.
    if (donor && !freeExternal)
        zone->setPoreWaterPressure(regimeField(*donor));
    else
        zone->setPoreWaterPressure(tableOrZero());
}

// Null means that there is no defined table; assignZonePoreWaterPressure turns that into zero
// pressure. Otherwise the caller owns a new field built on the current profile.
std::unique_ptr<PoreWaterPressure> Project::waterTablePoreWaterPressure() const {
    if (!waterTable_ || !waterTable_->isDefined())
        return nullptr;
    // With the ru coefficient the weight is a share of the average unit weight: ru_ = 0.3 and an
    // average of 20 give 6. Without it the constant 9.81 applies.
    const double unitWeight = useRuCoefficient_ ? ru_ * ruAverageUnitWeight_ : 9.81;
    return std::make_unique<PoreWaterPressureLinear>(waterTable_->profile(), unitWeight);
}

// Point zones are included, although assignPoreWaterPressures gives them no field. Pointers
// obtained earlier from poreWaterPressure must not be used after this.
void Project::releasePoreWaterPressures() {
    for (Zone* zone : planeZones())
        zone->setPoreWaterPressure(nullptr);
}

// Null comes back for a null zone, for a zone that is not a plane zone, and for one without a
// field, as after a reset. The zone keeps ownership of the field.
const PoreWaterPressure* Project::poreWaterPressure(const eng::Zone* zone) const {
    const auto* plane = dynamic_cast<const Zone*>(zone);
    return plane ? plane->poreWaterPressure() : nullptr;
}

// Also true when no zone lies below the table.
bool Project::noAdequacyBelowWaterTable() const {
    for (const eng::Zone* zone : zones())
        if (isBelowWaterTable(zone) && zone->adequacy())
            return false;
    return true;
}

// The first material that breaks the condition ends the search with false. A model without
// materials gives true, as do material types not named in the chain below.
bool Project::allCohesiveAndUnlimited() const {
    const ult::LoadCase* current = currentLoadCase();
    const auto* scenario = dynamic_cast<const Scenario*>(current);
    // With no current load case, or one that is not a Scenario, the materials are judged as not
    // long term.
    const bool longTerm = scenario && scenario->isLongTerm();
    for (const Zone* zone : planeZones())
        for (const Material* m : zone->materialObjects()) {
            if (const auto* mc = dynamic_cast<const MaterialMohrCoulomb*>(m)) {
                // The friction of the strength in use, a derived material's through its source.
                const double tanPhi = Zone::actsDrained(*mc, longTerm) ? mc->tanPhiPrime() : mc->tanPhiU();
                // The comparison is exact, so even a very small friction makes the answer false.
                if (tanPhi != 0.0)
                    return false;
            } else if (const auto* cutoff = dynamic_cast<const MaterialCutoff*>(m)) {
                // Limits of 1e30 and above pass as unlimited, and both must reach that value: 1e30
                // in tension with 500 in compression gives false.
                if (cutoff->limitingTensileStress() < 1e30 || cutoff->limitingCompressiveStress() < 1e30)
                    return false;
            } else if (const auto* element = dynamic_cast<const MaterialSoilNail*>(m)) {
                // Both stress multipliers must be exactly zero, and the three limits must each be
                // at least 1e30; one exception is enough for false.
                if (element->slipFactorStressMultiplier() != 0.0 ||
                    element->bearingFactorStressMultiplier() != 0.0 || element->mp() < 1e30 ||
                    element->tensileLimit() < 1e30 || element->compLimit() < 1e30)
                    return false;
            } else if (dynamic_cast<const MaterialDeBuhan*>(m)) {
                // Masonry's strength rises with the compression across a joint.
                return false;
            }
        }
    return true;
}

// ---- summaries ----

void Project::adequacySummary(DiagnosticMessages& messages) {
    // One pass over the zones fills all four lists. They can overlap: a solid with neither
    // material nor unit weight is named in two messages.
    std::vector<eng::Zone*> boundaryLoads, noMaterial, selfWeight, zeroSelfWeight;
    for (Zone* zone : planeZones()) {
        if (zone->is1D() && zone->hasNonZeroLoad() && !zone->hasNoAdequacyContribution())
            boundaryLoads.push_back(zone);
        if (!zone->is2D())
            continue;
        if (zone->hasNoPhysicalDefinition())
            noMaterial.push_back(zone);
        if (!zone->hasNoAdequacyContribution())
            selfWeight.push_back(zone);
        if (!zone->hasUnitWeight())
            zeroSelfWeight.push_back(zone);
    }
    // Only the adequacy message is left out when strengths are factored with system adequacy; the
    // notes on missing material and zero weight follow in either case.
    if (!(solveType() == FactorStrengths && useSystemAdequacyForFOS())) {
        // An acceleration of zero is not reported, even with its adequacy setting on.
        const bool horizontal = seismicHorizAccel_ != 0.0 && seismicHorizAccelAdequacy();
        const bool vertical = seismicVertAccel_ != 0.0 && seismicVertAccelAdequacy();
        if (!selfWeight.empty() || !boundaryLoads.empty() || horizontal || vertical) {
            QString text = projectSetupTr("Adequacy applied to:") + QStringLiteral("<br>");
            if (!selfWeight.empty())
                text += QStringLiteral(" - ") +
                        projectSetupTr("Self-weight of %1 Solid(s): %2")
                            .arg(selfWeight.size())
                            .arg(joinLinks(selfWeight)) +
                        QStringLiteral("<br>");
            if (horizontal || vertical)
                text += QStringLiteral(" - ") +
                        projectSetupTr("Seismic body forces in the %1 direction(s)")
                            .arg(horizontal && vertical
                                     ? QStringLiteral("x/y")
                                     : (horizontal ? QStringLiteral("x") : QStringLiteral("y"))) +
                        QStringLiteral("<br>");
            if (!boundaryLoads.empty())
                text += QStringLiteral(" - ") +
                        projectSetupTr("%1 Boundary load(s): %2")
                            .arg(boundaryLoads.size())
                            .arg(joinLinks(boundaryLoads)) +
                        QStringLiteral("<br>");
            text += projectSetupTr(
                "Has adequacy been applied as required? (normally to one or more Boundary load(s) or "
                "Solid(s))");
            // Solids and boundary loads are counted together, seismic forces are not. 12 solids
            // and 8 loads make 20 and stay information; one more load makes 21 and a warning.
            messages.add(text, selfWeight.size() + boundaryLoads.size() > 20
                                   ? DiagnosticMessages::Warning
                                   : DiagnosticMessages::Information);
        }
    }
    if (!noMaterial.empty())
        messages.add(
            projectSetupTr(
                "%1 Solid(s) with no material applied (%2). A Solid with no material applied will be "
                "modelled as rigid with zero self-weight.")
                .arg(noMaterial.size())
                .arg(joinLinks(noMaterial)),
            DiagnosticMessages::Warning);
    if (!zeroSelfWeight.empty())
        messages.add(projectSetupTr(
                         "%1 Solid(s) with zero self weight (%2). Have correct self weights been set for all "
                         "Solids?")
                         .arg(zeroSelfWeight.size())
                         .arg(joinLinks(zeroSelfWeight)),
                     DiagnosticMessages::Information);
}

// An empty result lets the caller append without a test. If both flags were set the favourable
// text would win, but postSolveNotes sets at most one of them.
QString Project::partialFactorWarning(const QString& category, const QString& link, bool notFavourable,
                                      bool notUnfavourable, const QString& scenario) {
    if (!notFavourable && !notUnfavourable)
        return QString();
    return projectSetupTr("WARNING") + QStringLiteral(": The ") + category +
           projectSetupTr(" load on boundary ") + link +
           (notFavourable
                ? projectSetupTr(
                      " is NOT favourable, but the partial factor for favourable loading has been applied.")
                : projectSetupTr(
                      " is NOT unfavourable, but the partial factor for unfavourable loading has been "
                      "applied.")) +
           projectSetupTr(" (Scenario ") + scenario + QStringLiteral(")<br>");
}

double Project::attachedLoadWork(const eng::Zone* zone, int category) const {
    (void)zone;
    (void)category;
    return 0.0;
}

// All four values are written, also for a null zone, so the caller need not clear the array. Only
// line zones contribute, and only to out[1], summed over the three load categories.
void Project::zoneWork(const eng::Zone* zone, double out[4]) const {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    // The work of the zone's own loads, whatever their category: what the external loads do.
    if (zone && zone->is1D())
        for (int category = 0; category < 3; ++category)
            out[1] += attachedLoadWork(zone, category);
}

// The four results are overwritten, not added to. They follow the order of zoneWork's array, so
// w[1] goes to external.
void Project::workDone(double& material, double& external, double& third, double& fourth) const {
    material = external = third = fourth = 0.0;
    for (const eng::Zone* zone : zones()) {
        double w[4];
        zoneWork(zone, w);
        material += w[0];
        external += w[1];
        third += w[2];
        fourth += w[3];
    }
}

// The loop makes one load case after another current, so the index is kept here and put back at
// the end.
void Project::postSolveNotes() {
    // The index, not the load case: a project without a current load case gets none back.
    const int remembered = currentLoadCaseIndex();
    QString text;
    int number = 0;
    const char* categories[] = {"Permanent", "Variable", "Accidental"};
    for (ult::LoadCase* loadCase : loadCases().elements()) {
        // Counted before the skips below, so the number in a warning is the position in the full
        // list: if the second of three scenarios is not solved, the third is still called 3.
        ++number;
        if (!loadCase || loadCase->solvedStatus() != mpl::Optimal)
            continue;
        setCurrentLoadCase(loadCase);
        const eng::DesignFactors* set = loadCase->designFactors();
        if (!set)
            continue;
        // The rows must stay in the order of categories, because one index picks the factor pair,
        // the name and the category passed to attachedLoadWork.
        const double pairs[3][2] = {{set->favourablePermanent(), set->unfavourablePermanent()},
                                    {set->favourableVariable(), set->unfavourableVariable()},
                                    {set->favourableAccidental(), set->unfavourableAccidental()}};
        for (const eng::Zone* zone : zones()) {
            if (!zone->is1D() || zone->loadingDirection() == 2)
                continue;
            for (int category = 0; category < 3; ++category) {
                // With equal factors the choice between favourable and unfavourable changes
                // nothing, so there is nothing to warn about. A pair of 1.0 and 1.0 is skipped,
                // while 1.0 and 1.35 is examined.
                if (pairs[category][0] == pairs[category][1])
                    continue;
                const double work = attachedLoadWork(zone, category);
                const bool favourable = zone->loadingDirection() == 0;
                // The sign of the work is compared with the chosen direction: positive work
                // contradicts a favourable load, negative work an unfavourable one. Values within
                // 1e-6 of zero count as neither.
                text += partialFactorWarning(projectSetupTr(categories[category]),
                                             zone->link() + QLatin1Char(' '), favourable && work > 1e-6,
                                             !favourable && work < -1e-6, QString::number(number));
            }
        }
    }
    // The adjacent literals below form a single string, which is the key for its translation. A
    // change in any piece of it loses the translated text.
    if (createdBeforeVersion3_ && waterTableActive_ && waterTable_ && waterTable_->hasPolygon())
        text += projectSetupTr(
            "Your file was originally created with a version prior to Corvane:VIREO 3.0, which computed "
            "nodal spacing "
            "differently when a water table is present. The result may differ slightly from that computed in "
            "previous "
            "versions. Click <a href=\"msg:In versions prior to Corvane:VIREO 3.0, if a water table caused a "
            "solid to "
            "be split by a new boundary, nodes on the new boundary were counted towards the overall "
            "specified Target "
            "Number of nodes.<br/><br/> In Version 3.0 nodes on the new boundary are not counted towards the "
            "specified Target Number. This means that solution accuracy should be broadly consistent "
            "regardless of "
            "the location of the water table, or whether it is disabled. <br/><br/>In some cases, this will "
            "mean a "
            "larger overall number of nodes is used in a solution. In general it would be expected that "
            "files solved "
            "in Version 3.0 should therefore return slightly lower (more accurate) results than the "
            "identical file "
            "solved in previous versions, though with a slightly longer solution time<br/><br/> To avoid "
            "seeing this "
            "message again, save the file (which will save it as a Version 3.0 file) and re-open "
            "it.\">here</a> for "
            "further information. <br/>");
    double material = 0.0, external = 0.0, third = 0.0, fourth = 0.0;
    workDone(material, external, third, fourth);
    // Six significant digits are kept, so 1234567 is shown as 1.23457e+06. The third and fourth
    // sums are not reported.
    text += projectSetupTr("WORK DONE: within material %1, by external loads %2.")
                .arg(QString::number(material, 'g', 6), QString::number(external, 'g', 6));
    // The log wraps the text in its own "<html><body><br>" ... "</br></body></html>".
    if (kfx::ApplicationServices* own = services())
        own->log(text);
    // A return added above this line would leave the project on the load case the loop visited
    // last.
    setCurrentLoadCaseIndex(remembered);
}

// Counts the solids with a regime of their own; those that take their pressure from the water
// table are not included. Without any the text starts with 0.
QString Project::waterRegimeSolidsText() const {
    int count = 0;
    for (const Zone* zone : planeZones())
        if (zone->is2D() && zone->firstWaterPhysicalDefinition())
            ++count;
    return QString::number(count) + QLatin1Char(' ') +
           QCoreApplication::translate("in2d::Project", "Solid(s)");
}

// ---- reset ----

void Project::reset() {
    // Every step runs whatever happened in the one before; the first failure is passed on at the
    // end, once the pore-water-pressure fields are gone.
    std::exception_ptr failure;
    // Keeps the first exception and drops later ones, so a failed step does not stop the ones
    // after it.
    const auto step = [&failure](auto&& f) {
        try {
            f();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    step([this] { dlo::Project::reset(); });
    // The flag is cleared even if the undo failed, since step holds the exception back. The next
    // build then splits at the table again.
    if (waterTableGeometryInserted_) {
        step([this] {
            if (waterTableSplit_)
                waterTableSplit_->undoWaterTableSplit(*this);
        });
        waterTableGeometryInserted_ = false;
    }
    // Comes after the undo of the split, because the points were inserted before it.
    step([this] { removeEngineeredElementPoints(); });
    // The pieces are gone: a piece the next solve makes may take the address of one of them, and
    // must be given the loads of the zone it comes from again.
    clearCopiedZonePairs();
    // Done before the stored failure is passed on, so the fields are released even when an earlier
    // step threw.
    releasePoreWaterPressures();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace in2d
