// The plane project's pre-solve check: each finding is one message of level 0 (information),
// 1 (warning) or 2 (error), in a fixed order after those of the layers below.

#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "in2d/DesignFactors.h"
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "ult/DiagnosticMessages.h"
#include "ult/LoadCase.h"
#include "ult/ZoneBoundLoad.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace in2d {

namespace {

// Looks the text up in the "ult::Project" translation context, not one named after this namespace,
// so a translation for these messages has to be filed under that context. Qt returns the source
// text itself when no translation is found. Messages built straight from QStringLiteral bypass
// this function and are shown as written.
[[maybe_unused]] QString projectChecksTr(const char* text) {
    return QCoreApplication::translate("ult::Project", text);
}

// Joins the zones' links in list order, separated by a comma and a space. An empty list gives an
// empty string, so the callers test their list first and add no message that names nobody.
QString links(const std::vector<eng::Zone*>& zones) {
    QStringList texts;
    for (const eng::Zone* zone : zones)
        texts << zone->link();
    return texts.join(QStringLiteral(", "));
}

void add(DiagnosticMessages& messages, const QString& text, int level) { messages.add(text, level); }

/// A user's name in a rich-text message: shown as written, never read as markup.
QString escaped(const QString& name) { return name.toHtmlEscaped(); }

} // namespace

// ---- text builders ----

QString Project::boundaryListText(const QStringList& items) {
    // Repeated items are dropped while the order of first appearance is kept, so the wording
    // depends on the number of distinct items. For example {A, B, A} gives: boundaries "A", "B",
    // while {A, A} gives the singular: boundary "A". An empty input gives an empty string rather
    // than the bare word.
    QStringList unique;
    for (const QString& item : items)
        if (!unique.contains(item))
            unique << item;
    if (unique.isEmpty())
        return QString();
    QStringList quoted;
    for (const QString& item : unique)
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    return (unique.size() == 1 ? QStringLiteral("boundary %1") : QStringLiteral("boundaries %1"))
        .arg(quoted.join(QStringLiteral(", ")));
}

// The first item is the material's name and the rest are links of the zones that use it: {Nail, A,
// B} gives "Nail" used in boundaries "A", "B" has. The text ends in "has" because the messages of
// checkElementMaterials continue with "been specified". Callers pass at least one link after the
// name, otherwise the list of boundaries in the middle would be blank.
QString Project::usedInText(const QStringList& items) {
    if (items.isEmpty())
        return QString();
    // The form of arg that takes both strings fills %1 and %2 in one pass. With two chained calls,
    // a material name containing "%2" would itself be taken as a place to fill.
    return QStringLiteral("%1 used in %2 has")
        .arg(QLatin1Char('"') + items.first() + QLatin1Char('"'), boundaryListText(items.mid(1)));
}

// ---- queries ----

bool Project::zeroStrengthZoneNames(QStringList& names) const {
    // Links are appended to whatever the caller's list already holds. The return value tells
    // whether this call added at least one, so it agrees with "list not empty" just when the list
    // came in empty.
    bool any = false;
    for (Zone* zone : planeZones())
        if (zone->is2D() && zone->hasZeroStrengthMaterial(*this)) {
            names << zone->link();
            any = true;
        }
    return any;
}

std::vector<eng::Zone*> Project::voidSolids() const {
    std::vector<eng::Zone*> found;
    for (Zone* zone : planeZones())
        if (zone->hasVoidMaterial())
            found.push_back(zone);
    return found;
}

// The table is judged only while it is active and present. A project whose table is switched off
// or missing counts as valid, so checkMaterialsAndWaterTable stays silent about steep faces that
// have no effect.
bool Project::isWaterTableValid() const {
    return !(waterTableActive_ && waterTable_ && waterTable_->hasNearVerticalSegment());
}

std::vector<eng::Zone*> Project::mismatchedWaterPressureBoundaries() const {
    std::vector<eng::Zone*> found;
    if (!waterTableActive_)
        return found;
    for (eng::Zone* zone : zones())
        if (zone->is1D() && !hasContinuousPorePressure(*zone))
            found.push_back(zone);
    return found;
}

std::vector<eng::Zone*> Project::zonesNotCoveredByGrid(int mode) const {
    std::vector<eng::Zone*> found;
    if (!waterTableActive_)
        return found;
    for (eng::Zone* zone : zones())
        if (!isCoveredByGrid(*zone, mode))
            found.push_back(zone);
    return found;
}

// Narrows zonesNotCoveredByGrid to two-dimensional zones. The mode is passed through unchanged to
// each zone's own test: checkWaterRegimes asks with 0 for the grids of water regimes and with 1
// for those of materials.
std::vector<eng::Zone*> Project::solidsNotCoveredByGrid(int mode) const {
    std::vector<eng::Zone*> found;
    for (eng::Zone* zone : zonesNotCoveredByGrid(mode))
        if (zone->is2D())
            found.push_back(zone);
    return found;
}

// Finds the pressure field that applies to a zone by precedence: the zone's own water regime, then
// the active water table, then a default-constructed constant pressure field. A regime therefore
// hides the table even where both exist. The caller owns the result. Null comes back for an
// aquiclude, and samePorePressureAlong reads it as "nothing to compare". Making a regime's field
// may throw kfx::Exception, which is caught there and not here.
std::unique_ptr<PoreWaterPressure> Project::poreWaterPressureFieldOf(const eng::Zone& zone) const {
    const auto* plane = dynamic_cast<const Zone*>(&zone);
    const WaterPhysicalDefinition* regime = plane ? plane->firstWaterPhysicalDefinition() : nullptr;
    if (regime && regime->waterObject()) {
        if (regime->waterObject()->regimeType() == WaterObject::Aquiclude)
            return nullptr;
        return regime->waterObject()->generatePoreWaterPressureObject();
    }
    // The water table may yield no field even though it is active. Control then falls through to
    // the constant field, so null stays reserved for regimes that have no field to compare.
    if (waterTableActive_)
        if (std::unique_ptr<PoreWaterPressure> table = waterTablePoreWaterPressure())
            return table;
    return std::make_unique<PoreWaterPressureConstantPressure>();
}

// Compares the fields of two zones at sample points along the boundary's line. The answer is true
// whenever there is nothing to compare: the boundary has no straight line with two end points, one
// side has no field, or a field cannot be made. False therefore means that an actual difference
// was found. Either zone may be the boundary itself, which is how hasContinuousPorePressure tests
// a boundary's own regime against a solid.
bool Project::samePorePressureAlong(const eng::Zone& boundary, const eng::Zone& first,
                                    const eng::Zone& second) const {
    const auto* line = dynamic_cast<const kfx::Line*>(boundary.firstShape());
    const kfx::Point* a = line ? line->firstPoint() : nullptr;
    const kfx::Point* b = line ? line->lastPoint() : nullptr;
    if (!a || !b)
        return true;
    std::unique_ptr<PoreWaterPressure> one;
    std::unique_ptr<PoreWaterPressure> two;
    try {
        one = poreWaterPressureFieldOf(first);
        two = poreWaterPressureFieldOf(second);
    } catch (const kfx::Exception&) {
        // A regime that cannot make its field is refused by its own check.
        return true;
    }
    if (!one || !two)
        return true;
    std::vector<double> fractions{0.0};
    for (int i = 1; i < 25; ++i)
        fractions.push_back(0.04 * i);
    fractions.push_back(1.0);
    for (double t : fractions) {
        const geometry::Point p(a->x() + t * (b->x() - a->x()), a->y() + t * (b->y() - a->y()), 0.0);
        // kfx::equal is used rather than ==, because the two fields may reach the same pressure
        // through different arithmetic. The first sample that differs settles the answer and the
        // remaining ones are skipped.
        if (!kfx::equal(one->porePressureAtPoint(p), two->porePressureAtPoint(p)))
            return false;
    }
    return true;
}

// Decides whether the water pressures on the two sides of a boundary, and on the boundary itself,
// agree. Zones that are not one-dimensional plane zones pass, as there is no line to compare
// along. A boundary with more than two adjacent solids is reported as discontinuous without any
// sampling.
bool Project::hasContinuousPorePressure(const eng::Zone& boundary) const {
    const auto* plane = dynamic_cast<const Zone*>(&boundary);
    if (!plane || !plane->is1D())
        return true;
    const std::vector<Zone*> solids = plane->adjacentPlaneSolids();
    if (solids.size() > 2)
        return false;
    const int support = plane->supportTypeCode();
    // With one of these support codes and a single adjacent body, the boundary's own field is
    // compared with that of its one solid even if the boundary has no regime. Its field is then
    // the water table's or the constant one. A solid with a regime that differs from the table is
    // thus caught at such an edge, while the code below would pass it.
    if ((support == 0 || support == 6) && plane->numberOfAdjacentBodies() == 1)
        return solids.empty() || samePorePressureAlong(boundary, boundary, *solids[0]);
    const WaterPhysicalDefinition* own = plane->firstWaterPhysicalDefinition();
    // A boundary without a regime of its own is left out here. Its fallback field from the table
    // would otherwise be compared with two solids that may share a quite different regime, and the
    // boundary would be reported although both sides agree.
    if (own && own->waterObject())
        for (const Zone* solid : solids)
            if (!samePorePressureAlong(boundary, boundary, *solid))
                return false;
    // The solids are compared with each other even after each has matched the boundary. If the
    // boundary's own regime is an aquiclude it has no field and matches anything, so only this
    // comparison can show that the two sides differ.
    if (solids.size() == 2)
        return samePorePressureAlong(boundary, *solids[0], *solids[1]);
    return true;
}

// A zone that is not of the plane kind has no grid question to answer and counts as covered, so it
// does not enter the list of zonesNotCoveredByGrid.
bool Project::isCoveredByGrid(const eng::Zone& zone, int mode) const {
    const auto* plane = dynamic_cast<const Zone*>(&zone);
    return !plane || plane->isCoveredByGrid(mode);
}

QStringList Project::unassignedInterfaceNames() const {
    QStringList names;
    for (Zone* zone : planeZones())
        if (zone->separatesStrongAndWeak())
            names << zone->link();
    return names;
}

// Stops at the first zone that holds a material of the class. Materials that are defined but
// assigned to no zone do not count, because the search goes through the zones and not through the
// material list.
bool Project::usesMaterialOfType(const kfx::Id& classId) const {
    for (Zone* zone : planeZones())
        if (zone->hasMaterialOfClass(classId))
            return true;
    return false;
}

// Tells whether some material in use will be solved with exactly zero cohesion in at least one
// scenario. Which cohesion matters depends on the drainage behaviour, so a zero in a value that no
// scenario reads is not reported. checkFactorStrengthRemarks uses the answer to announce the
// artificial cohesion.
bool Project::hasZeroCohesionMaterial() const {
    const std::vector<Scenario*> all = scenarios();
    for (Zone* zone : planeZones())
        for (const MaterialMohrCoulomb* mc : zone->mohrCoulombMaterials()) {
            switch (mc->drainageBehaviour()) {
            case MaterialMohrCoulomb::AlwaysDrained:
                if (mc->cPrime() == 0.0)
                    return true;
                break;
            case MaterialMohrCoulomb::AlwaysUndrained:
                if (mc->cu() == 0.0)
                    return true;
                break;
            default:
                // Materials that follow the scenario are drained in long term scenarios and
                // undrained in the others. With cPrime 0 and cu 50, a project of short term
                // scenarios alone gives no hit, and adding one long term scenario gives one.
                // Without scenarios neither value is used, so such a material does not count.
                for (const Scenario* s : all)
                    if ((s->isLongTerm() && mc->cPrime() == 0.0) || (!s->isLongTerm() && mc->cu() == 0.0))
                        return true;
            }
        }
    return false;
}

bool Project::hasEngineeredElementInterfaceConflict() const {
    for (const Zone* zone : planeZones()) {
        // The try block sits inside the loop so that one zone that throws is passed over and the
        // remaining zones are still examined. Placed around the loop, it would let the first bad
        // boundary hide a conflict further on.
        try {
            if (zone->engineeredElementInterfacesDiffer())
                return true;
        } catch (const kfx::Exception&) {
            // A boundary its solids do not hold is reported when the element is set up.
        }
    }
    return false;
}

// ---- row texts ----

void Project::drainageSummary(DiagnosticMessages& messages) const {
    // Builds one information message from two tallies: scenarios by term, and uses of Mohr Coulomb
    // materials by drainage behaviour. Sentences whose count is zero are left out, so the text
    // holds just what the project contains.
    int shortTerm = 0;
    int longTerm = 0;
    for (const Scenario* s : scenarios())
        ++(s->isLongTerm() ? longTerm : shortTerm);
    QString text;
    if (shortTerm && longTerm)
        text += QStringLiteral(
                    "%1 short term scenario(s) are defined and %2 long term scenario(s) are defined.<br/>")
                    .arg(shortTerm)
                    .arg(longTerm);
    else if (shortTerm)
        text += QStringLiteral("%1 short term scenario(s) are defined.<br/>").arg(shortTerm);
    else if (longTerm)
        text += QStringLiteral("%2 long term scenario(s) are defined.<br/>").arg(longTerm);
    // The index is the numeric value of the drainage behaviour: 0 is always drained, 1 follows the
    // scenario and 2 is always undrained, as the sentences below show. Renumbering that
    // enumeration would put the counts under the wrong sentences. Values outside 0 to 2 are
    // ignored, which also keeps the index inside the array. A material held by three zones adds
    // three.
    int counts[3] = {0, 0, 0};
    for (Zone* zone : planeZones())
        for (const MaterialMohrCoulomb* mc : zone->mohrCoulombMaterials()) {
            const int b = mc->drainageBehaviour();
            if (b >= 0 && b <= 2)
                ++counts[b];
        }
    if (counts[0])
        text += QStringLiteral("%1 material(s) are set to be 'always drained'.<br/>").arg(counts[0]);
    if (counts[2])
        text += QStringLiteral("%1 material(s) are set to be 'always undrained'.<br/>").arg(counts[2]);
    if (counts[1])
        text += QStringLiteral(
                    "%1 material(s) are set to be 'drained/undrained' depending on whether the scenario "
                    "setting is 'long-term' or 'short-term'.<br/>")
                    .arg(counts[1]);
    if (counts[0] || counts[1] || counts[2])
        text += QStringLiteral(
            "(Note that material counts given above are in terms of each instance of usage of a "
            "material).<br/>");
    add(messages, text, 0);
}

// A material entry with a master is derived from it. This warns about a boundary holding such an
// entry when none of the solids beside it holds the master. A boundary with no adjacent solid at
// all is reported too, since nothing can supply the parent.
void Project::checkDerivedMaterials(DiagnosticMessages& messages) const {
    QStringList found;
    for (Zone* zone : planeZones()) {
        if (!zone->is1D())
            continue;
        for (eng::PhysicalDefinition* entry : zone->materials()) {
            const eng::PhysicalDefinition* parent = entry->master();
            if (!parent)
                continue;
            // The master is matched by pointer, not by name, so another entry that merely has the
            // same name does not satisfy the test. One adjacent solid holding it is enough, and
            // the solid on the other side may have a different material.
            bool held = false;
            for (const Zone* solid : zone->adjacentPlaneSolids())
                for (eng::PhysicalDefinition* other : solid->materials())
                    held = held || other == parent;
            if (!held)
                found << zone->link();
        }
    }
    if (found.isEmpty())
        return;
    const QString head = found.size() == 1
                             ? projectChecksTr("Found a boundary that contains a derived material, but is "
                                               "not adjacent to a solid containing the "
                                               "parent material:")
                             : projectChecksTr("Found boundaries that contain derived material(s), but are "
                                               "not adjacent to solids containing the "
                                               "parent material(s):");
    add(messages, head + QStringLiteral("<br>") + found.join(QStringLiteral(", ")) + QStringLiteral("<br>"),
        1);
}

void Project::nodeWaterPressureMessages(DiagnosticMessages& messages) const {
    // Each zone returns its mismatches as one comma-separated string, which is split here so that
    // a link reported by several zones is listed once. Empty parts are skipped, otherwise a zone
    // without mismatches would contribute an empty name and raise the warning for nothing. The
    // separator has to stay the one nodeWaterPressureMismatches joins with.
    QStringList found;
    for (const Zone* zone : planeZones())
        for (const QString& link :
             zone->nodeWaterPressureMismatches().split(QStringLiteral(", "), Qt::SkipEmptyParts))
            if (!found.contains(link))
                found << link;
    if (found.isEmpty())
        return;
    add(messages,
        projectChecksTr(
            "Water pressures at the nodes do not match those of the solids beside the following zone "
            "boundaries: ") +
            found.join(QStringLiteral(", ")) + QStringLiteral(". This will lead to unpredictable results."),
        1);
}

// ---- the check ----

// Something to solve: a solid and a boundary at least.
void Project::checkGeometry(DiagnosticMessages& messages) {
    // This count is the whole test, and an error does not end the sequence: runChecks goes on to
    // the later checks, which therefore have to cope with a project that has no zones.
    if (zones().size() < 2)
        add(messages, projectChecksTr("No geometry objects have been defined."), 2);
}

// An adequacy factor applied to some load or weight, and none to seismic accelerations in a
// factor-on-strength solve.
void Project::checkAdequacy(DiagnosticMessages& messages) {
    // The system adequacy setting has no effect in a factor-on-load solve, so the search for a
    // factored load is skipped only when the solve is of another type and the setting is on. In
    // that case the factor does not need a load or a weight to act on.
    const bool systemAdequacy = solveType() != FactorLoads && useSystemAdequacyForFOS();
    if (!systemAdequacy) {
        bool noneApplied = true;
        for (const Zone* zone : planeZones()) {
            // The adequacy factor must have something to multiply: the zone has to accept it and
            // also have a unit weight or a non-zero load. A factor set on a weightless, unloaded
            // solid does not count, and the error is still given if nothing else qualifies.
            const bool applied =
                !zone->hasNoAdequacyLoad(*this) && (zone->hasUnitWeight() || zone->hasNonZeroLoad());
            if (applied)
                noneApplied = false;
        }
        // A pressure load that the adequacy factor scales is such a load.
        for (ult::LoadCase* loadCase : loadCases().elements())
            for (eng::Load* load : loadCase->loads().elements()) {
                if (ult::isPressureLoad(load) && load->adequacy() && load->FZ() != 0.0)
                    noneApplied = false;
            }
        if (noneApplied)
            add(messages,
                projectChecksTr(
                    "An adequacy factor needs to be applied to either a load or to a solid object with "
                    "non-zero "
                    "self weight."),
                2);
    }
    // Both halves of the condition require a non-zero acceleration as well as the flag. A flag
    // left on while the acceleration is zero changes nothing in the solve, so it raises no
    // warning.
    if (solveType() == FactorStrengths && useSystemAdequacyForFOS() &&
        ((seismicHorizAccelAdequacy() && seismicHorizAccel_ != 0.0) ||
         (seismicVertAccelAdequacy() && seismicVertAccel_ != 0.0)))
        add(messages,
            projectChecksTr(
                "A user defined adequacy factor has been applied to horizontal and/or vertical seismic "
                "accelerations. "
                "This should be set to the actual anticipated seismic accelerations in Factor Strength(s) "
                "mode."),
            1);
}

// Zero-strength and void materials, and a water table with vertical faces.
void Project::checkMaterialsAndWaterTable(DiagnosticMessages& messages) {
    QStringList zeroStrength;
    if (zeroStrengthZoneNames(zeroStrength))
        add(messages,
            projectChecksTr("Found Mohr Coulomb material with zero strength within the following Solid(s):") +
                QStringLiteral("<br>") + zeroStrength.join(QStringLiteral(", ")) + QStringLiteral("<br>") +
                projectChecksTr(
                    "It is strongly recommended that all materials used in Solids have non-zero drained "
                    "and/or "
                    "undrained strength properties.") +
                QStringLiteral(
                    " To learn more about when drained and undrained properties will be used, click <a "
                    "href=\"sec:analysisModes\">here</a>."),
            1);
    if (const std::vector<eng::Zone*> voids = voidSolids(); !voids.empty())
        add(messages,
            projectChecksTr(
                "Void material type is no longer supported. Please consider deleting these solids: ") +
                links(voids),
            1);
    if (!isWaterTableValid())
        add(messages,
            projectChecksTr(
                "The Water Table has been defined with one or more vertical (or near vertical) faces. The "
                "water "
                "pressure on the vertical faces is defined as zero. This may give unintended results where, "
                "for "
                "example, water pressure is required to act on a concrete dam wall and the water table has "
                "been drawn "
                "along its face.") +
                QStringLiteral(" To learn more about using the Water Table, click <a "
                               "href=\"sec:theoryWaterPressures\">here</a>."),
            1);
}

// Water regimes: pressures that disagree across a boundary (kept for the view) and grids of
// regimes or materials that do not cover their solids.
void Project::checkWaterRegimes(DiagnosticMessages& messages) {
    // Cleared before the search so that a run without mismatches leaves no zones from an earlier
    // run behind. The member is written nowhere else in these checks, and it keeps raw zone
    // pointers, which the project's zones must outlive. When checkBeforeSolve replays stored
    // messages instead of running the checks, the list stays as the last run left it.
    mismatchedBoundaries_.clear();
    if (const std::vector<eng::Zone*> mismatched = mismatchedWaterPressureBoundaries(); !mismatched.empty()) {
        add(messages,
            projectChecksTr(
                "One or more Water Regimes have mismatched water pressures along the following zone "
                "boundaries: ") +
                links(mismatched) +
                QStringLiteral(
                    ". This will lead to unpredictable results. To learn more about using Water Regimes, "
                    "click <a href=\"sec:theoryWaterPressures\">here</a>."),
            1);
        mismatchedBoundaries_ = mismatched;
    }
    if (const std::vector<eng::Zone*> uncovered = solidsNotCoveredByGrid(0); !uncovered.empty())
        add(messages,
            projectChecksTr(
                "One or more Water Regimes with Interpolated Grids do not fully cover the following solids "
                "that they are "
                "assigned to: ") +
                links(uncovered) +
                QStringLiteral(
                    ". This will lead to unpredictable results. To learn more about using the Water "
                    "Regimes, click <a href=\"sec:typesOfRegimeGrid\">here</a>."),
            1);
    if (const std::vector<eng::Zone*> uncovered = solidsNotCoveredByGrid(1); !uncovered.empty())
        add(messages,
            projectChecksTr(
                "One or more Materials with Interpolated Grids do not fully cover the following solids that "
                "they are "
                "assigned to: ") +
                links(uncovered) +
                QStringLiteral(
                    ". This will lead to unpredictable results. To learn more about using the Materials, "
                    "click <a href=\"sec:materiaSpatialMohrCoulomb\">here</a>."),
            1);
}

// Interfaces between strong and weak materials with no material of their own; rotations off.
void Project::checkInterfacesAndRotations(DiagnosticMessages& messages) {
    if (const QStringList interfaces = unassignedInterfaceNames(); !interfaces.isEmpty())
        add(messages,
            projectChecksTr("The following interface(s): ") + interfaces.join(QStringLiteral(", ")) +
                QStringLiteral(
                    " separate a strong material (likely to be a structural element) and a weak material "
                    "(likely to be a soil) but there is no material assigned to the interface. In many "
                    "geotechnical applications a structure/soil interface would have a specified "
                    "interface strength."),
            0);
    if (rotationFlag_ == RotationNone)
        add(messages,
            projectChecksTr(
                "Model rotations has been set to 'False'. This means that rotational failure mechanisms will "
                "not be "
                "identified. Is this intentional?"),
            0);
}

// What a factor-on-strength solve leaves unfactored, and the artificial cohesion it adds.
void Project::checkFactorStrengthRemarks(DiagnosticMessages& messages) {
    if (solveType() == FactorStrengths) {
        // The two flags gather what is in use over all zones before anything is said, so each
        // remark appears once however many elements or cutoff materials there are.
        bool elements = false;
        bool cutoffs = false;
        for (const Zone* zone : planeZones()) {
            elements = elements || zone->engineeredElementMaterial() != nullptr;
            cutoffs = cutoffs || zone->hasMaterialOfClass(MaterialCutoff::buildId());
        }
        if (elements)
            add(messages,
                projectChecksTr(
                    "Only cohesive and frictional material strengths are factored in 'Factor Strength(s)' "
                    "mode. "
                    "Engineered element parameters (e.g. pullout strength, rupture strength, bending moment) "
                    "are "
                    "unaffected."),
                0);
        if (cutoffs)
            add(messages,
                projectChecksTr(
                    "Only cohesive and frictional material strengths are factored in 'Factor Strength(s)' "
                    "mode. Cutoff "
                    "tensile and compressive strengths are unaffected."),
                0);
        if (hasZeroCohesionMaterial()) {
            add(messages,
                QStringLiteral("A Factor Strength(s) analysis has been specified. ") +
                    QStringLiteral(
                        "Material(s) with zero cohesion have been detected that will be used in one or more "
                        "scenarios. ") +
                    QStringLiteral(
                        "An `Artificial Cohesion' of %1 %2 will be added to these materials to improve "
                        "convergence. ")
                        .arg(QString::number(kfx::Units::unscale(artificialCohesion(), 9), 'g', 6),
                             kfx::Units::currentLabel(9)) +
                    QStringLiteral("This may have a small effect on the solution obtained [<a "
                                   "href=\"sec:analysisModesFactorTypeFSSettings\">more...</a>]"),
                0);
        }
    }
}

// A strength rising linearly with depth that is zero or negative at a solid's top.
void Project::checkLinearStrengthAtTop(DiagnosticMessages& messages) {
    QStringList negative;
    for (Zone* zone : planeZones()) {
        if (!zone->is2D())
            continue;
        const auto* facet = dynamic_cast<const kfx::Facet*>(zone->firstShape());
        if (!facet || facet->numPoints() == 0)
            continue;
        // The top is the highest y among the corner points of the solid's first shape. Seeding it
        // from point 0 relies on the test above for an empty facet. A solid whose first shape is
        // not a facet is skipped, since it has no corners to read.
        double top = facet->point(0)->y();
        for (int i = 1; i < facet->numPoints(); ++i)
            top = std::max(top, facet->point(i)->y());
        for (const MaterialMohrCoulomb* mc : zone->mohrCoulombMaterials()) {
            // A gradient of zero means a constant strength, which is left to the zero-strength
            // check and not repeated here.
            const double g = mc->cohesionGradient();
            if (g == 0.0)
                continue;
            // The undrained value is taken for every behaviour except always drained, so a
            // material that follows the scenario is judged by cu whatever scenarios exist.
            const double s =
                mc->drainageBehaviour() == MaterialMohrCoulomb::AlwaysDrained ? mc->cPrime() : mc->cu();
            // The strength at the top is the datum value plus the gradient times the depth of the
            // top below the datum. With datum 10, top 12, gradient 5 and strength 8 it is (10 -
            // 12) * 5 + 8 = -2, so the solid is listed. With strength 20 it is 10 and the solid
            // passes. A result of zero within tolerance is listed too. The inner test keeps a
            // solid with two such materials from appearing twice.
            if (kfx::lessOrEqual((mc->datumDepthForCohesion() - top) * g + s, 0.0)) {
                if (!negative.contains(zone->link()))
                    negative << zone->link();
            }
        }
    }
    if (!negative.isEmpty())
        add(messages,
            projectChecksTr(
                "Found material(s) that have linear variation of undrained strength with depth giving a zero "
                "or "
                "negative strength within the following Solid(s):") +
                QStringLiteral("<br>") + negative.join(QStringLiteral(", ")) + QStringLiteral("<br>") +
                QStringLiteral(
                    "Click <a href=\"sec:materiaLinearNegative\">here</a> for further information"),
            1);
}

// An engineered element on a free boundary with a different interface on each side.
void Project::checkElementInterfaceConflict(DiagnosticMessages& messages) {
    if (hasEngineeredElementInterfaceConflict())
        add(messages,
            QStringLiteral(
                "An Engineered Element has been detected on a free boundary with different interface "
                "properties applied to each side. In the current version of the software all interface "
                "materials will be applied to the side in contact with the Solid geometry object."),
            1);
}

// A water table whose pore pressures come from an r<sub>u</sub> coefficient.
void Project::checkRuCoefficient(DiagnosticMessages& messages) {
    // All four conditions are needed: a coefficient that is switched on says nothing unless an
    // active table with a drawn polygon exists for it to work on. Both numbers are rounded to two
    // significant digits for display, so 18.37 is shown as 18.
    if (waterTableActive_ && waterTable_ && waterTable_->hasPolygon() && useRuCoefficient_)
        add(messages,
            QStringLiteral(
                "<p>A water table is active and is set to use an r<sub>u</sub> coefficient in pore pressure "
                "calculations (rather than hydrostatic pressures).</p><p>Average fill unit weight = %1, "
                "r<sub>u</sub> coefficient = %2</p><p>Click <a href=\"sec:theoryWaterRu\">here</a> for "
                "further information.</p>")
                .arg(QString::number(ruAverageUnitWeight_, 'g', 2), QString::number(ru_, 'g', 2)),
            0);
}

// Non-unit load factors in some scenario: a reminder of what is factored (said once).
void Project::checkNonUnitFactors(DiagnosticMessages& messages) {
    for (const Scenario* s : scenarios()) {
        // A scenario may have no factor set, and it then counts as unfactored. The plane project's
        // own set type answers for itself through hasNonUnitFactor. For a set of another type the
        // six load factors are compared here one by one, and the test of the pointer before them
        // guards against null.
        const eng::DesignFactors* set = s->designFactors();
        const auto* plane = dynamic_cast<const DesignFactors*>(set);
        const bool nonUnit =
            plane ? plane->hasNonUnitFactor()
                  : set && (set->favourablePermanent() != 1.0 || set->unfavourablePermanent() != 1.0 ||
                            set->favourableVariable() != 1.0 || set->unfavourableVariable() != 1.0 ||
                            set->favourableAccidental() != 1.0 || set->unfavourableAccidental() != 1.0);
        if (nonUnit) {
            add(messages,
                QStringLiteral(
                    "<p>Non unit load factors have been specified in one or more of the scenarios to be "
                    "modelled.</p><p>Have all load types been specified as <i>Unfavourable</i>, "
                    "<i>Favourable</i> or <i>Neutral</i> as required? (See Information diagnostics for "
                    "summary of current specifications).</p><p>Note that <i>Neutral</i> loads are not "
                    "factored in any situation.</p>"),
                0);
            break;
        }
    }
}

// Collects the zones whose load a design scenario would leave alone: active, of Neutral loading
// type and with a load that is not zero. Inactive zones are left out because their load does not
// need a decision from the user.
std::vector<eng::Zone*> Project::neutralLoadedZones() const {
    std::vector<eng::Zone*> found;
    for (eng::Zone* zone : zones())
        if (zone && zone->isActive() && zone->loadingDirection() == eng::Zone::Neutral &&
            zone->hasNonZeroLoad())
            found.push_back(zone);
    return found;
}

// True as soon as one of the six partial load factors differs from 1.0. The comparison is exact,
// so 1.35 and 1.0000001 both count as factoring. A scenario without a factor set does not factor
// loads.
bool Project::factorsLoads(const Scenario& scenario) {
    const eng::DesignFactors* set = scenario.designFactors();
    if (!set)
        return false;
    for (double f : {set->favourablePermanent(), set->unfavourablePermanent(), set->favourableVariable(),
                     set->unfavourableVariable(), set->favourableAccidental(), set->unfavourableAccidental()})
        if (f != 1.0)
            return true;
    return false;
}

// A scenario that factors loads leaves the Neutral ones as they are: a design check may pass on a
// load the engineer meant to be factored. Said at the warning level, which the default message
// level shows before the solve.
void Project::checkUnfactoredNeutralLoads(DiagnosticMessages& messages) {
    const std::vector<eng::Zone*> neutral = neutralLoadedZones();
    if (neutral.empty())
        return;
    // Scenarios by their place in the list, as the solve's table and the report number them.
    int number = 0;
    for (ult::LoadCase* loadCase : loadCases().elements()) {
        // Counted before the filters below, so a scenario that is skipped still uses up its
        // number. If the first of three scenarios has unit factors and the third does not, the
        // message says "Scenario 3".
        ++number;
        const auto* s = dynamic_cast<const Scenario*>(loadCase);
        if (!s || !factorsLoads(*s))
            continue;
        // One message is added for each scenario that factors loads, all naming the same zones.
        // The number is filled in first and on its own. The set's name and the links then go in
        // together, so a percent sign typed in the name cannot be mistaken for a place to fill.
        // The name is escaped because the message is rich text.
        add(messages,
            projectChecksTr("<p>Scenario %1 (%2) applies partial factors to loads, but the loads on %3 have "
                            "the Loading Type <i>Neutral</i>, which takes no partial factor: they are not "
                            "factored in this scenario.</p> <p>Set their Loading Type to "
                            "<i>Unfavourable</i> or <i>Favourable</i> (Boundary and Solid Explorers) if they "
                            "are to be factored.</p>")
                .arg(number)
                .arg(escaped(s->designFactorsName()), links(neutral)),
            1);
    }
}

// Once the solve geometry has been inserted, the zones are no longer just those the user drew, so
// the checks are not run on them. The messages held in checkedAsDrawn_ are copied out instead, in
// their order and with their levels. That list must therefore be filled before the insertion, or
// nothing is reported here.
void Project::checkBeforeSolve(DiagnosticMessages& messages) {
    if (!solveGeometryInserted()) {
        runChecks(messages);
        return;
    }
    for (int i = 0; i < checkedAsDrawn_.size(); ++i) {
        const DiagnosticMessages::Message message = checkedAsDrawn_.message(i);
        messages.add(message.text(), message.level());
    }
}

void Project::runChecks(DiagnosticMessages& messages) {
    // The layers below end their checks with the adequacy summary (addSolveSummary).
    Super::checkBeforeSolve(messages);
    // The plane checks, in the order their messages are listed.
    using Check = void (*)(Project&, DiagnosticMessages&);
    // The position in this table is the position in the message list, so a new check goes where
    // its messages should appear. Lambdas without captures convert to plain function pointers,
    // which gives const and non-const members one common signature. The checks do not depend on
    // each other's results, and an error from one does not stop the next.
    static constexpr Check checks[] = {
        [](Project& p, DiagnosticMessages& m) { p.checkGeometry(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkAdequacy(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkMaterialsAndWaterTable(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkWaterRegimes(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkInterfacesAndRotations(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkElementMaterials(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkFactorStrengthRemarks(m); },
        [](Project& p, DiagnosticMessages& m) { p.loadingTypeSummary(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkLinearStrengthAtTop(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkElementInterfaceConflict(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkRuCoefficient(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkNonUnitFactors(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkUnfactoredNeutralLoads(m); },
        [](Project& p, DiagnosticMessages& m) { p.drainageSummary(m); },
        [](Project& p, DiagnosticMessages& m) { p.checkDerivedMaterials(m); },
    };
    for (const Check check : checks)
        check(*this, messages);
}

void Project::loadingTypeSummary(DiagnosticMessages& messages) const {
    // Three lists for each kind, indexed by the numeric loading type: 0 favourable, 1
    // unfavourable, 2 neutral. Types outside that range are skipped before they can be used as an
    // index.
    std::vector<eng::Zone*> boundaries[3];
    std::vector<eng::Zone*> solids[3];
    for (eng::Zone* zone : zones()) {
        const int type = zone->loadingDirection();
        if (type < 0 || type > 2)
            continue;
        // Boundaries are listed only if they are external and carry a load, because the type has
        // no meaning on the others. Solids are listed whatever their load. A one-dimensional zone
        // that fails the first test fails the second as well, so it is left out altogether.
        if (zone->is1D() && zone->isExternalBoundary() && zone->hasNonZeroLoad())
            boundaries[type].push_back(zone);
        else if (zone->is2D())
            solids[type].push_back(zone);
    }
    // The lists are taken as a reference to an array of exactly three, so an array of another size
    // does not compile. The printing order is favourable, neutral, unfavourable, which differs
    // from the numbering, so each label carries its own index. Types with no zones produce no
    // line.
    const auto part = [](const std::vector<eng::Zone*>(&lists)[3]) {
        QString text;
        // Favourable (0), Neutral (2), Unfavourable (1).
        const std::pair<int, const char*> order[] = {
            {0, "Favourable: %1"}, {2, "Neutral: %1"}, {1, "Unfavourable: %1"}};
        for (const auto& [type, label] : order)
            if (!lists[type].empty())
                text += projectChecksTr(label).arg(links(lists[type])) + QStringLiteral("<br/>");
        return text;
    };
    const bool anyBoundary = !boundaries[0].empty() || !boundaries[1].empty() || !boundaries[2].empty();
    const bool anySolid = !solids[0].empty() || !solids[1].empty() || !solids[2].empty();
    if (!anyBoundary && !anySolid)
        return;
    // The paragraph is opened here and closed after the note, so a section added later belongs
    // between the two. A project with nothing to list has already returned and gets no bare note.
    QString text = QStringLiteral("<p>");
    if (anyBoundary)
        text += projectChecksTr(
                    "The following 'Loading Types' have been specified on <b>Boundary</b> loads:<br/><br/>") +
                part(boundaries);
    if (anySolid)
        text +=
            projectChecksTr(
                "<br/>The following 'Loading Types' have been specified on <b>Solid</b> loads:<br/><br/>") +
            part(solids);
    text += projectChecksTr(
                "<br/>Note that the Boundary and Solid Explorers can also be used to quickly identify and "
                "edit the "
                "above settings.") +
            QStringLiteral("</p>");
    add(messages, text, 0);
}

void Project::checkElementMaterials(DiagnosticMessages& messages) const {
    // Goes through the material definitions once and sorts what it finds into lists, then writes
    // the messages list by list. The output is therefore grouped by kind of finding and not by
    // material. The two zone sets are not printed here: they are handed to
    // checkElementConnectivity, which looks at chains of elements instead of single materials.
    std::set<const eng::Zone*> lateralZeroZones;
    std::set<const eng::Zone*> allZeroZones;
    bool elementsInUse = false;
    QStringList subdivide;
    QStringList pulloutZero, lateralZero, strengthZero, cutoffZero, nonInfinite;
    for (eng::PhysicalDefinition* d : const_cast<Project*>(this)->defaultPhysicalDefinitions().elements()) {
        auto* entry = dynamic_cast<PhysicalDefinition*>(d);
        Material* material = entry ? entry->material() : nullptr;
        if (!material)
            continue;
        // Users are found by looking for this very entry in each zone, by pointer. A material that
        // nobody uses is dropped just below, so default materials that were left untouched cause
        // no remarks.
        std::vector<eng::Zone*> users;
        for (Zone* zone : planeZones()) {
            const std::vector<PhysicalDefinition*> held = zone->materials();
            if (std::find(held.begin(), held.end(), entry) != held.end())
                users.push_back(zone);
        }
        if (users.empty())
            continue;
        QStringList items{escaped(entry->name())};
        for (const eng::Zone* zone : users)
            items << zone->link();
        if (const auto* element = dynamic_cast<const MaterialSoilNail*>(material)) {
            elementsInUse = true;
            // Each interaction has a constant part and a part that grows with stress, and it
            // vanishes only if both are zero. With a slip factor of 0 and a stress multiplier of
            // 0.5 there is still pullout resistance, so the material is not reported.
            const bool pullout0 =
                element->slipFactor() == 0.0 && element->slipFactorStressMultiplier() == 0.0;
            const bool lateral0 =
                element->bearingFactor() == 0.0 && element->bearingFactorStressMultiplier() == 0.0;
            // The zones in the second set are also in the first, since it asks for zero pullout on
            // top of zero lateral resistance. checkElementConnectivity reads them as two separate
            // questions about the same chain.
            for (const eng::Zone* zone : users) {
                if (lateral0)
                    lateralZeroZones.insert(zone);
                if (lateral0 && pullout0)
                    allZeroZones.insert(zone);
            }
            if (!element->isFailureBetweenVertices() && material->diagramAfterSolve() != 0)
                subdivide << escaped(entry->name());
            if (element->slipFactor() == 0.0 && element->slipFactorStressMultiplier() == 0.0)
                pulloutZero << usedInText(items);
            if (element->bearingFactor() == 0.0 && element->bearingFactorStressMultiplier() == 0.0)
                lateralZero << usedInText(items);
            if (element->tensileLimit() == 0.0 && element->compLimit() == 0.0)
                strengthZero << usedInText(items);
            // Values from 1e30 upwards are treated as infinite. One infinite part makes the whole
            // interaction infinite, so both parts must lie below the limit for it to count as
            // finite. A slip factor of 1e30 with a multiplier of 0 is thus infinite, while 20 with
            // 0 is finite.
            const bool finitePullout =
                element->slipFactor() < 1e30 && element->slipFactorStressMultiplier() < 1e30;
            const bool finiteLateral =
                element->bearingFactor() < 1e30 && element->bearingFactorStressMultiplier() < 1e30;
            if (finitePullout || finiteLateral) {
                // Names only the users that hold a further material beside the element. If the
                // element is used on A alone and on B together with an interface, the message
                // names B. The list starts with the material's name, so a size above one means
                // that at least one zone was found. The static_cast is valid because users was
                // filled from planeZones.
                QStringList withInterface{items.first()};
                for (const eng::Zone* zone : users)
                    if (static_cast<const Zone*>(zone)->materials().size() > 1)
                        withInterface << zone->link();
                if (withInterface.size() > 1)
                    nonInfinite << usedInText(withInterface);
            }
        } else if (const auto* cutoff = dynamic_cast<const MaterialCutoff*>(material)) {
            if (cutoff->limitingTensileStress() == 0.0 && cutoff->limitingCompressiveStress() == 0.0)
                cutoffZero << usedInText(items);
        }
    }
    if (!subdivide.isEmpty())
        add(messages,
            projectChecksTr(
                "Subdivide at nodes has been set as 'False' for %1. This means that the chosen post-solve "
                "diagram(s) "
                "will be misleading (unless a sufficient number of intermediate Vertices have been manually "
                "added).")
                .arg(subdivide.join(QStringLiteral(", "))),
            1);
    for (const QString& used : pulloutZero)
        add(messages,
            QStringLiteral("The Engineered Element material %1 been specified with pullout factors Tc and Tq "
                           "both set to "
                           "zero. This will lead to no pullout (longitudinal) interaction of the engineered "
                           "element with "
                           "the soil and therefore no conventional reinforcement action by these elements.")
                .arg(used),
            0);
    for (const QString& used : lateralZero)
        add(messages,
            QStringLiteral(
                "The Engineered Element material %1 been specified with lateral factors Nc and Nq both set "
                "to "
                "zero. This will lead to no lateral interaction of the engineered element with the soil.")
                .arg(used),
            0);
    for (const QString& used : strengthZero)
        add(messages,
            QStringLiteral(
                "The Engineered Element material %1 been specified with rupture and compression strengths "
                "both set to zero. This is likely to lead to an unstable solution.")
                .arg(used),
            1);
    for (const QString& used : cutoffZero)
        add(messages,
            QStringLiteral(
                "The Cutoff material %1 been specified with zero compressive and tensile limiting stresses. "
                "This is likely to lead to an unstable solution.")
                .arg(used),
            1);
    for (const QString& used : nonInfinite)
        add(messages,
            QStringLiteral(
                "The Engineered Element material %1 been specified with non-infinite pullout factors (Tc and "
                "Tq) and/or non-infinite lateral factors (Nc and Nq). and may be intended to represent a "
                "soil nail. However it is also associated with an interface material which is not normally "
                "used with an Engineered Element intended to represent a soil nail. It is possible that this "
                "may generate incorrect results.")
                .arg(used),
            1);
    // The chains are examined as soon as one element is in use, even if no factor is zero, because
    // the hinge and fixed-boundary warnings inside do not depend on the zero factors.
    if (elementsInUse || !lateralZeroZones.empty() || !allZeroZones.empty())
        checkElementConnectivity(messages, lateralZeroZones, allZeroZones);
}

void Project::checkElementConnectivity(DiagnosticMessages& messages,
                                       const std::set<const eng::Zone*>& lateralZero,
                                       const std::set<const eng::Zone*>& allZero) const {
    // Boundaries with an engineered element that meet at a vertex belong to one linked series.
    std::map<eng::Zone*, eng::Zone*> root;
    // Remembers the boundaries in the order they were first met. The maps are sorted by pointer
    // value, which can change from run to run, so walking them instead would shuffle the messages
    // and the names in them.
    std::vector<eng::Zone*> order;
    const std::function<eng::Zone*(eng::Zone*)> find = [&](eng::Zone* z) {
        // Shortens the path while climbing by pointing each visited node at its grandparent. The
        // boundary must already be in the map: the index operator would otherwise insert a null
        // parent for it, and the search would end at null.
        while (root[z] != z)
            z = root[z] = root[root[z]];
        return z;
    };
    const auto join = [&](eng::Zone* a, eng::Zone* b) { root[find(a)] = find(b); };
    QString weakGroups;
    QString fixedVertices;
    for (Zone* vertex : planeZones()) {
        if (!vertex->is0D() || !vertex->adjacentBodies())
            continue;
        std::vector<eng::Zone*> group;
        QStringList freeLinks;
        int fixed = 0;
        for (kfx::Part* part : vertex->adjacentBodies()->elements()) {
            auto* boundary = dynamic_cast<Zone*>(part);
            if (!boundary || !boundary->is1D())
                continue;
            if (boundary->engineeredElementMaterial()) {
                // Boundaries with an element go into the group. Of the rest, those with support
                // code 4 are counted as fixed. The fixed-boundary warning needs both at one
                // vertex: an element on a boundary with support code 0, and a fixed boundary
                // without an element next to it.
                group.push_back(boundary);
                if (boundary->supportTypeCode() == 0)
                    freeLinks << boundary->link();
            } else if (boundary->supportTypeCode() == 4) {
                ++fixed;
            }
        }
        // Every member is made its own representative before the joins below, as the search
        // requires. A boundary already met at its other end keeps its parent, since resetting it
        // would cut the link made there. An element that touches no other still forms a series of
        // one and is examined like the longer ones.
        for (eng::Zone* b : group)
            if (!root.count(b)) {
                root[b] = b;
                order.push_back(b);
            }
        for (std::size_t i = 1; i < group.size(); ++i)
            join(group[i], group[0]);
        // A weak hinge: the weakest element has less than 1% of the strongest one's bending strength.
        if (group.size() >= 3) {
            // The starting values lie outside the expected strengths, so the first element
            // replaces them. With strengths 0.5, 100 and 100 the limit is 1 and the group is
            // reported, while 1, 100 and 100 is not, because the comparison is strict. If all
            // strengths are zero the test is 0 < 0 and nothing is said: there is no strong element
            // to be weakened.
            double weakest = 1e300;
            double strongest = 0.0;
            QStringList links;
            for (eng::Zone* b : group) {
                const double mp = static_cast<const Zone*>(b)->engineeredElementMaterial()->mp();
                weakest = std::min(weakest, mp);
                strongest = std::max(strongest, mp);
                links << b->link();
            }
            if (weakest < 0.01 * strongest)
                weakGroups += QStringLiteral("%1 ").arg(boundaryListText(links));
        }
        if (!freeLinks.isEmpty() && fixed != 0)
            fixedVertices += QStringLiteral("%1 ").arg(boundaryListText(freeLinks));
    }
    std::vector<std::vector<eng::Zone*>> series;
    std::map<eng::Zone*, std::size_t> seriesOf;
    for (eng::Zone* b : order) {
        eng::Zone* r = find(b);
        // The index is taken before the new list is appended, so it is the position that list will
        // have. Indices are stored rather than references because growing the outer vector may
        // move its elements. Each list receives a boundary right after it is created, so
        // chain.front() below is valid.
        if (!seriesOf.count(r)) {
            seriesOf[r] = series.size();
            series.emplace_back();
        }
        series[seriesOf[r]].push_back(b);
    }
    // The direction runs from the last point to the first, so it depends on which way the line was
    // drawn. A horizontal line drawn to the right gives pi and the same line drawn to the left
    // gives 0. A boundary without a straight line gives 0.
    const auto angle = [](const eng::Zone* b) {
        const auto* line = dynamic_cast<const kfx::Line*>(b->firstShape());
        if (!line || !line->firstPoint() || !line->lastPoint())
            return 0.0;
        return std::atan2(line->firstY() - line->lastY(), line->firstX() - line->lastX());
    };
    for (const std::vector<eng::Zone*>& chain : series) {
        QStringList links;
        bool allZeroChain = true;
        bool lateralStraight = true;
        const double first = angle(chain.front());
        for (const eng::Zone* b : chain) {
            links << b->link();
            allZeroChain = allZeroChain && allZero.count(b);
            // Differences of 0, pi and 2 pi all mean parallel: pi when one line was drawn the
            // other way round, 2 pi when the two angles fall on either side of the jump between
            // -pi and pi. As the members are linked through shared end points, being parallel puts
            // them on one straight line.
            const double d = std::fabs(angle(b) - first);
            lateralStraight = lateralStraight && lateralZero.count(b) &&
                              (kfx::equal(d, 0.0) || kfx::equal(d, M_PI) || kfx::equal(d, 2.0 * M_PI));
        }
        if (allZeroChain)
            add(messages,
                QStringLiteral(
                    "The linked series of Engineered Elements consisting of %1 have all been specified "
                    "with pullout factors Tc and Tq and lateral factors Nc and Nq all set to zero. This "
                    "will lead to no interaction of the linked series of engineered elements with the "
                    "soil.")
                    .arg(boundaryListText(links)),
                1);
        // Tested separately from the case above and not as an alternative to it. A straight chain
        // with all factors zero receives both warnings, while a bent chain with zero lateral
        // factors but some pullout receives neither.
        if (lateralStraight)
            add(messages,
                QStringLiteral(
                    "The straight line linked series of Engineered Elements consisting of %1 have all been "
                    "specified with lateral factors Nc and Nq both set to zero. This will lead to no "
                    "lateral interaction of the engineered element with the soil. This may lead to unusual "
                    "and unrealistic failure mechanisms involving large lateral displacements of the "
                    "engineered elements.")
                    .arg(boundaryListText(links)),
                1);
    }
    // The affected groups of all vertices were gathered in one string, so this warning is given
    // once, with the groups listed at its end. The same holds for the fixed boundaries below.
    if (!weakGroups.isEmpty())
        add(messages,
            QStringLiteral(
                "One or more of the connected Engineered Elements have been specified with a low or zero "
                "bending strength (Mp) but are linked to other engineered elements of high bending "
                "strength. This will effectively introduce a low strength hinge into the set of high "
                "strength engineered elements which may be unintended. For further information on this "
                "topic in the context of anchor tendon connections, click <a "
                "href=\"sec:modellingGuideSoilReinforcementAnchorTendon\">here</a>. Affected groups are: ") +
                weakGroups,
            1);
    if (!fixedVertices.isEmpty())
        add(messages,
            QStringLiteral(
                "One or more Engineered Elements connect to a fixed external boundary. Note that such "
                "elements are not modelled to be fixed to the boundary and incorrect results may be "
                "generated if this was the intention. For an approach that will ensure fixity see <a "
                "href=\"sec:materialsSoilNailGeometryDefinition\">Defining Engineered Element "
                "Geometry</a>. The following are affected: ") +
                fixedVertices,
            1);
}

} // namespace in2d
