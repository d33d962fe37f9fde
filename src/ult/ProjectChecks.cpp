// The pre-solve checks of the ultimate-limit project.

#include "eng/FreeLoad.h"
#include "eng/Zone.h"
#include "geometry/Vector.h"
#include "kfx/app/Application.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "ult/DiagnosticMessages.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Zone.h"
#include "ult/ZoneBoundLoad.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ult {

namespace {
/// The artificial cohesion a new project takes; a larger one is worth a warning.
constexpr double defaultArtificialCohesion = 0.1;
/// Normals whose dot product is below this point against each other within about 10 degrees.
constexpr double facingNormals = -0.984808;
const QString supportMailbox = QStringLiteral("support@corvane.example");

/// The top-level zones of the project, in part order.
std::vector<eng::Zone*> topZones(const Project& project) {
    // Collects every eng::Zone, a wider type than the Zone of this namespace, so code that needs
    // the latter must cast again.
    std::vector<eng::Zone*> zones;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            zones.push_back(zone);
    return zones;
}

/// Shortest distance between the segments ab and cd (x and y only).
double segmentDistance(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy) {
    // Projects the point onto the segment's line and clamps the position to the ends. For point
    // (5,4) and segment (0,0)-(2,0), t is 10/4 = 2.5, clamped to 1, so the nearest point is (2,0)
    // and the distance is 5. A segment of zero length uses t = 0, which avoids a division by zero
    // and measures to its single point.
    const auto pointToSegment = [](double px, double py, double x1, double y1, double x2, double y2) {
        const double vx = x2 - x1;
        const double vy = y2 - y1;
        const double l2 = vx * vx + vy * vy;
        double t = l2 > 0.0 ? ((px - x1) * vx + (py - y1) * vy) / l2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(px - (x1 + t * vx), py - (y1 + t * vy));
    };
    // The sign of the cross product tells on which side of a line a point lies.
    const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    // Proper crossing: distance 0.
    const double d1 = cross(bx - ax, by - ay, cx - ax, cy - ay);
    const double d2 = cross(bx - ax, by - ay, dx - ax, dy - ay);
    const double d3 = cross(dx - cx, dy - cy, ax - cx, ay - cy);
    const double d4 = cross(dx - cx, dy - cy, bx - cx, by - cy);
    // The segments cross when each has its ends on opposite sides of the other. A zero product
    // means that an end lies on the other line; those cases are left to the distances below, which
    // give 0 when the segments touch.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0)
        return 0.0;
    // When segments don't cross, the shortest distance always involves an end of one of them, so
    // four point-to-segment distances are enough.
    return std::min({pointToSegment(ax, ay, cx, cy, dx, dy), pointToSegment(bx, by, cx, cy, dx, dy),
                     pointToSegment(cx, cy, ax, ay, bx, by), pointToSegment(dx, dy, ax, ay, bx, by)});
}
} // namespace

// Fixes the translation context, so texts from these files are looked up under the same name as
// those translated directly in the batch code.
QString Project::tr(const char* text) { return QCoreApplication::translate("ult::Project", text); }

// Strips the exception text down to its message. The prefix has to go first, because the code
// field is only recognised at the very start: "Error:  10023: Overlap" becomes " 10023: Overlap"
// and then " Overlap".
QString Project::geometryMessage(const kfx::Exception& exception) {
    QString text = QString::fromLatin1(exception.what());
    text.remove(QStringLiteral("Error: "));
    const QString support =
        QCoreApplication::translate("QObject", "Please contact Corvane support for assistance.");
    // The form with its leading line breaks is removed before the bare sentence. The other way
    // round, the breaks would stay behind in the message.
    text.remove(QStringLiteral("\n\n ") + support);
    text.remove(support);
    // The code field (a space, five digits and a colon) leads the text only when the exception
    // has a code; a text without one is left whole.
    static const QRegularExpression codeField(QStringLiteral("^ \\d{5}:"));
    text.remove(codeField);
    return text;
}

void Project::validateGeometry() {
    // The open project's geometry is checked by its manager, which reports what it finds; any
    // other project's by a checker that reports nothing.
    if (const kfx::ApplicationServices* app = services(); app && app->isShown(*this)) {
        geometryManager().validate();
        return;
    }
    kfx::GeometryManager checker;
    checker.setProject(this);
    // Turns off reporting only. An exception thrown by validate() still reaches the caller, and
    // checkBeforeSolve turns it into a message.
    checker.setReporting(false);
    checker.validate();
}

// Collects all findings instead of stopping at the first, so the user sees them together. Nothing
// is returned; whether a finding is an error or a warning is carried by its severity.
void Project::checkBeforeSolve(DiagnosticMessages& messages) {
    try {
        // Only the geometry check is inside the try block, so a geometry failure becomes one
        // message and the remaining checks still run. Exceptions of other types pass through to
        // the caller.
        validateGeometry();
    } catch (const kfx::Exception& e) {
        messages.add(geometryMessage(e),
                     e.isWarning() ? DiagnosticMessages::Warning : DiagnosticMessages::Error);
    }

    // This fires only if the condition holds for all zones, so a single zone with a material is
    // enough to silence it. The support check below works the same way.
    if (allZonesTrueConst(&eng::Zone::hasNoPhysicalDefinition))
        messages.add(tr("No materials have been applied, drag and drop a material onto a geometry object."),
                     DiagnosticMessages::Error);
    if (allZonesTrueConst(&eng::Zone::hasNoSupport))
        messages.add(tr("No support has been applied."), DiagnosticMessages::Error);

    // A load the linear program takes no term from would leave a factor that ignores it.
    const QStringList unanalysed = loadsNotAnalysed();
    if (!unanalysed.isEmpty())
        messages.add(tr("<p>The analysis does not take in point or line loads, nor a pressure load on a "
                        "solid with no free boundary facing up: %1.</p><p>Give the loaded boundaries their "
                        "loading instead (Boundaries table or Property Editor), or delete these loads.</p>")
                         .arg(unanalysed.join(QStringLiteral(", "))),
                     DiagnosticMessages::Error);

    QStringList coarse;
    // The spacing is compared only for one-dimensional zones, that is, boundaries; the type test
    // comes first and guards the comparison.
    for (eng::Zone* zone : topZones(*this))
        if (zone->is1D() && zone->isCoarserThanAdjacentSolid())
            coarse << zone->link();
    if (!coarse.isEmpty())
        messages.add(
            tr("One or more zone boundaries have a nodal spacing that exceeds (by a margin of more than "
               "10%) the recommended maximum value of 0.5 times the mean spacing in an adjacent solid. "
               "This can lead to poor results. The affected zone(s) are: ") +
                coarse.join(QStringLiteral(", ")) +
                QStringLiteral(". To learn more about using the Nodal Spacing, click <a "
                               "href=\"sec:analysisZoneNodes\">here</a>."),
            DiagnosticMessages::Warning);

    // The warning needs all three conditions. The load factor is compared exactly, so even 1.0001
    // counts as changed.
    if (solveType() == FactorStrengths && useSystemAdequacyForFOS() && !(targetLoadFactor() == 1.0))
        messages.add(
            tr("Factor Strength(s) mode has been specified with Automatic Adequacy on Load Settings, "
               "however the target Load Factor has not been set to the standard default value of 1.0."),
            DiagnosticMessages::Warning);

    // A value equal to the default gives no warning; only a larger one does.
    if (artificialCohesion() > defaultArtificialCohesion)
        messages.add(
            QStringLiteral("<p>An Artificial Cohesion has been specified for use in Factor Strength(s) "
                           "analyses. The value (%1) is greater than the default value (%2) - are you "
                           "sure that this is intended?</p><p>Click <a "
                           "href=\"sec:analysisModesFactorTypeFSSettings\">here</a> for further "
                           "information.</p>")
                .arg(QString::number(artificialCohesion(), 'g', 2),
                     QString::number(defaultArtificialCohesion, 'g', 2)),
            DiagnosticMessages::Warning);

    // Potential gaps: external straight boundaries close together whose normals face each other.
    std::vector<eng::Zone*> boundaries;
    for (eng::Zone* zone : topZones(*this)) {
        const auto* line = dynamic_cast<const kfx::StraightLine*>(zone->firstShape());
        // Only boundaries that are straight lines with both end points are kept. The pair loop
        // below relies on this when it uses the casts and the points without testing them.
        if (zone->isExternalBoundary() && line && line->firstPoint() && line->lastPoint())
            boundaries.push_back(zone);
    }
    // The tolerance grows with the model: a characteristic length of 20 makes boundaries closer
    // than 0.02 candidates.
    const double c = 0.001 * characteristicLength();
    QStringList pairs;
    for (std::size_t a = 0; a < boundaries.size(); ++a)
        for (std::size_t b = a + 1; b < boundaries.size(); ++b) {
            const auto* la = dynamic_cast<const kfx::StraightLine*>(boundaries[a]->firstShape());
            const auto* lb = dynamic_cast<const kfx::StraightLine*>(boundaries[b]->firstShape());
            const double d = segmentDistance(
                la->firstPoint()->x(), la->firstPoint()->y(), la->lastPoint()->x(), la->lastPoint()->y(),
                lb->firstPoint()->x(), lb->firstPoint()->y(), lb->lastPoint()->x(), lb->lastPoint()->y());
            // Written as a negation so that a distance that isn't a number is skipped too. The
            // cheaper distance test also spares most pairs the work on normals.
            if (!(d < c))
                continue;
            const geometry::Vector na = boundaries[a]->boundaryNormal();
            const geometry::Vector nb = boundaries[b]->boundaryNormal();
            // Closeness alone isn't enough, since neighbouring boundaries share a corner and are
            // at distance 0. At a right-angled corner the product of unit normals is 0, so nothing
            // is reported; the two sides of a thin gap, with normals (0,1) and (0,-1), give -1 and
            // are listed.
            if (na.x() * nb.x() + na.y() * nb.y() + na.z() * nb.z() < facingNormals)
                pairs << QStringLiteral("(%1,%2) ").arg(boundaries[a]->link(), boundaries[b]->link());
        }
    if (!pairs.isEmpty())
        messages.add(
            tr("%1 potential gap(s) detected between pairs of adjacent boundaries: ").arg(pairs.size()) +
                pairs.join(QString()) + QStringLiteral("<br />") +
                QStringLiteral("Please check that the geometry is correct in these areas. "),
            DiagnosticMessages::Warning);

    // Added last, so the summary follows the findings, and added whether or not there were errors.
    addSolveSummary(messages);
}

void Project::showUnexpectedProblemWarning() {
    // Asked while the connections are made: the run exists and its feedback shows the text.
    if (!run_)
        return;
    SolveFeedback& feedback = run_->feedback();
    // The override cursor is lifted before the message is shown, so the user doesn't read it under
    // a busy cursor.
    feedback.restoreOverrideCursor();
    const QString text =
        tr("An unexpected problem has been encountered. ") +
        tr("Solve will continue but the solution obtained should be treated with caution.") +
        QStringLiteral("<br><br>") + tr("Please save the project and send the file to ") +
        QStringLiteral("<a href=\"mailto:%1?subject=%2\">%1")
            .arg(supportMailbox,
                 QStringLiteral("%1 file producing a warning").arg(kfx::Application::displayName())) +
        QStringLiteral("</a> for detailed analysis.");
    feedback.reportError(text);
}

// Lists the loads that checkBeforeSolve must refuse, each with its load case. A load under several
// cases is named once for each.
QStringList Project::loadsNotAnalysed() const {
    // A pressure load is taken in where it presses on a free boundary of its solid.
    const auto pressesSomewhere = [this](const eng::Zone* solid, double q) {
        // One boundary that takes the pressure is enough. A null solid or a zone of another type
        // never matches, so a pressure load with no bound zone ends up in the list.
        for (eng::Zone* zone : topZones(*this)) {
            const auto* boundary = dynamic_cast<const Zone*>(zone);
            double shear = 0.0, normal = 0.0;
            if (boundary && solid && boundary->pressureComponents(*solid, q, shear, normal))
                return true;
        }
        return false;
    };
    QStringList names;
    for (LoadCase* loadCase : loadCases_->elements())
        for (eng::Load* load : loadCase->loads().elements()) {
            const bool pressure = isPressureLoad(load);
            // Free loads are listed without further tests. For a pressure load the sign of FZ is
            // turned, so a downward force of -50 is tested as a pressure of 50.
            if (dynamic_cast<eng::FreeLoad*>(load) ||
                (pressure && !pressesSomewhere(boundZone(load), -load->FZ())))
                names << QStringLiteral("%1 (%2)").arg(load->name().toHtmlEscaped(),
                                                       loadCase->name().toHtmlEscaped());
        }
    return names;
}

// Names each point or line load with at least one sampled position outside all zone polygons.
QStringList Project::loadsOutsideZones() const {
    QStringList names;
    // Gathered once, ahead of the loops, since the same polygons serve every load.
    std::vector<const kfx::Polygon*> polygons;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part))
            if (auto* polygon = dynamic_cast<const kfx::Polygon*>(zone->firstShape()))
                polygons.push_back(polygon);
    for (LoadCase* lc : loadCases_->elements())
        for (eng::Load* load : lc->loads().elements()) {
            std::vector<geometry::Point> samples;
            if (auto* point = dynamic_cast<eng::PointLoad*>(load)) {
                // A load without its point gets no samples. Nothing is then left to place, so it
                // isn't reported; a line load lacking an end is treated alike.
                if (point->point())
                    samples.emplace_back(point->point()->x(), point->point()->y(), point->point()->z());
            } else if (auto* line = dynamic_cast<eng::LineLoad*>(load)) {
                const kfx::Point* a = line->point1();
                const kfx::Point* b = line->point2();
                // A line is tested at 15 evenly spaced positions, both ends included. From x = 0
                // to x = 28 these are 0, 2, 4 and so on up to 28. A stretch outside that falls
                // between two positions goes unnoticed.
                if (a && b)
                    for (int k = 0; k <= 14; ++k)
                        samples.emplace_back(a->x() + k * (b->x() - a->x()) / 14.0,
                                             a->y() + k * (b->y() - a->y()) / 14.0,
                                             a->z() + k * (b->z() - a->z()) / 14.0);
            } else {
                continue;
            }
            // Marks are kept per sample across polygons, because a line may run through several
            // zones with no single one holding all of it. The count drops once per sample, even
            // where polygons overlap.
            std::vector<bool> marked(samples.size(), false);
            std::size_t left = samples.size();
            for (const kfx::Polygon* polygon : polygons) {
                for (std::size_t k = 0; k < samples.size(); ++k) {
                    if (marked[k])
                        continue;
                    int edge = 0;
                    double t = 0.0;
                    // A position on an edge counts as inside, so loads placed on a boundary are
                    // accepted. The edge index and parameter are required by the call but not
                    // used.
                    if (polygon->edgeAt(samples[k], edge, t) || polygon->contains(samples[k])) {
                        marked[k] = true;
                        --left;
                    }
                }
                // Once all samples are placed, the remaining polygons can't change the result.
                if (left == 0)
                    break;
            }
            if (left > 0)
                names << load->name();
        }
    return names;
}

} // namespace ult
