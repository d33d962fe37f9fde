/*
 * Runs a fixed chain of checks over the points, lines and facets that a geometry manager collects,
 * and reduces the first failure to a numeric code that message() turns into text. No result is
 * carried from one check to the next, so each collects its objects afresh. The order matters all
 * the same: boundaries are compared by the identity of their end points, which says little until
 * coincident points have been ruled out. The checks for illegal and for overlapping solids also
 * log the solids concerned, because the code alone does not tell which they are.
 */
#include "kfx/geometry_management/GeometryValidator.h"

#include "geometry/StraightLine.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ObjectLink.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace kfx {

namespace {
QString geometryValidatorTr(const char* text) {
    // The context string is part of the lookup key, so translations must be filed under exactly
    // this name. Qt hands back the source text when it finds no translation.
    return QCoreApplication::translate("kfx::GeometryValidator", text);
}

/// Logs a finding about an object through the services of its project.
void log(const Object& about, const QString& text) {
    // An object without services loses only its log entry; the result of the check that called
    // this does not depend on it.
    if (ApplicationServices* services = about.services())
        services->log(text);
}

// Reduces a model point to its bare coordinates, so that the segments built below are pure
// geometry with no tie to the model object.
geometry::Point at(const geometry::Point& p) { return geometry::Point(p.x(), p.y(), p.z()); }

std::vector<Facet*> facetsOf(GeometryManager& manager, bool include) {
    std::vector<Facet*> facets;
    manager.collectFacets(facets, include);
    return facets;
}

std::vector<Line*> linesOf(GeometryManager& manager) {
    std::vector<Line*> lines;
    manager.collectLines(lines);
    return lines;
}
} // namespace

int GeometryValidator::validate(GeometryManager& manager) {
    if (!checkCoincidentPoints(manager))
        return CoincidentPoints;
    if (!checkZeroLengthBoundaries(manager))
        return ZeroLengthBoundary;
    if (!checkCoincidentBoundaries(manager))
        return CoincidentBoundaries;
    if (!checkMissingVertices(manager))
        return MissingVertex;
    if (!checkSolids(manager))
        return IllegalSolid;
    if (!checkZeroAreaSolids(manager))
        return ZeroAreaSolid;
    switch (checkTotalArea(manager)) {
    case 2:
        return TotalAreaTooSmall;
    case 1:
        return TotalAreaSmall;
    default:
        break;
    }
    if (!checkOverlaps(manager))
        return OverlappingSolids;
    return -1;
}

// Since warning is written for one code only, the caller has to set it to false beforehand. Codes
// outside the list, including the -1 of a passed validation, give a null string.
QString GeometryValidator::message(int code, bool& warning) {
    switch (code) {
    case CoincidentPoints:
        return QStringLiteral("two coincident points encountered.");
    case ZeroLengthBoundary:
        return QStringLiteral("zero length boundary encountered.");
    case CoincidentBoundaries:
        return QStringLiteral("two coincident boundaries encountered.");
    case MissingVertex:
        return QStringLiteral("vertex missing at boundary object intersection.");
    case IllegalSolid:
        return QStringLiteral("illegal solid geometry.");
    case ZeroAreaSolid:
        return QStringLiteral("zero area solid.");
    case TotalAreaTooSmall:
        return QStringLiteral("the total area of the problem is too small.<br/><br/>For more details, see <a "
                              "href=\"sec:minimumSizeDomain\">here</a>.");
    case OverlappingSolids:
        return QStringLiteral("solids are overlapping (see output window for details).");
    case TotalAreaSmall:
        warning = true;
        return QStringLiteral(
            "the total area of the problem is small, which may lead to numerical tolerance "
            "problems.<br/><br/>For more details, see <a href=\"sec:minimumSizeDomain\">here</a>.");
    default:
        return QString();
    }
}

// Stops at the first illegal solid, so one run logs at most one of them even if several are bad.
bool GeometryValidator::checkSolids(GeometryManager& manager) {
    for (Facet* f : facetsOf(manager, true))
        if (!checkInsideOut(f))
            return false;
    return true;
}

bool GeometryValidator::checkCoincidentPoints(GeometryManager& manager) {
    std::vector<Point*> points;
    manager.collectPoints(points);
    // Writing the bound as i + 1 < size() keeps an empty list out of the loop; size() - 1 would
    // wrap round to a huge unsigned value.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (*points[i] == *points[j])
                return false;
    return true;
}

bool GeometryValidator::checkZeroLengthBoundaries(GeometryManager& manager) {
    for (Line* l : linesOf(manager)) {
        // Only straight lines with both ends set are measured. For other kinds of line the
        // distance between the ends would not be the length.
        auto* line = dynamic_cast<StraightLine*>(l);
        if (!line || !line->firstPoint() || !line->lastPoint())
            continue;
        const geometry::StraightLine segment(at(*line->firstPoint()), at(*line->lastPoint()));
        if (equal(segment.length(), 0.0))
            return false;
    }
    return true;
}

bool GeometryValidator::checkCoincidentBoundaries(GeometryManager& manager) {
    const std::vector<Line*> lines = linesOf(manager);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const Point* a1 = lines[i]->firstPoint();
            const Point* a2 = lines[i]->lastPoint();
            const Point* b1 = lines[j]->firstPoint();
            const Point* b2 = lines[j]->lastPoint();
            // Compares addresses, not coordinates, in both directions: a line from P to Q
            // coincides with one from Q to P. Two lines over equal but separate point objects are
            // not caught here, which is why checkCoincidentPoints has to run first.
            if ((a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1))
                return false;
        }
    return true;
}

bool GeometryValidator::checkMissingVertices(GeometryManager& manager) {
    const std::vector<Line*> lines = linesOf(manager);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i]->firstPoint() || !lines[i]->lastPoint())
            continue;
        // The segment is built from the two end points alone, whatever the kind of line.
        const geometry::StraightLine first(at(*lines[i]->firstPoint()), at(*lines[i]->lastPoint()));
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!lines[j]->firstPoint() || !lines[j]->lastPoint())
                continue;
            const geometry::StraightLine second(at(*lines[j]->firstPoint()), at(*lines[j]->lastPoint()));
            geometry::Point crossing;
            double t1 = 0.0;
            double t2 = 0.0;
            // The order of the conditions counts: crossing is filled by intersection() before
            // parameterOf() reads it, and t1 and t2 are tested only after they have been set. The
            // crossing must lie strictly inside both segments, so lines that merely share an end
            // point, with a parameter of 0 or 1, pass. Diagonals (0,0)-(2,2) and (0,2)-(2,0) meet
            // halfway along both and fail.
            if (first.intersection(second, crossing) && first.parameterOf(crossing, t1) &&
                second.parameterOf(crossing, t2) && greater(t1, 0.0) && less(t1, 1.0) && greater(t2, 0.0) &&
                less(t2, 1.0))
                return false;
        }
    }
    return true;
}

bool GeometryValidator::checkZeroAreaSolids(GeometryManager& manager) {
    // The root of the signed area: a clockwise outline (negative area) has none, compares unequal
    // and passes. Solids that are not exempt from the validity check have already been refused
    // for a zero area either way (checkSolids runs first).
    for (Facet* f : facetsOf(manager, true))
        if (dynamic_cast<Polygon*>(f) && equal(std::sqrt(f->signedArea()), 0.0))
            return false;
    return true;
}

bool GeometryValidator::checkInsideOut(Facet* facet) {
    if (!facet || facet->isInsideOutAllowed() || facet->isValid())
        return true;
    log(*facet, geometryValidatorTr("Illegal attempt to turn %1 inside out.")
                    .arg(objectLink(*facet, QStringLiteral("Solid"))));
    return false;
}

int GeometryValidator::checkTotalArea(GeometryManager& manager) {
    double total = 0.0;
    // Absolute values are summed so that outlines of opposite direction cannot cancel each other
    // out: areas of 3 and -3 count as 6.
    for (Facet* f : facetsOf(manager, true))
        if (dynamic_cast<Polygon*>(f))
            total += std::fabs(f->signedArea());
    // A total of exactly zero, as in a model without polygons, passes instead of being called too
    // small. Otherwise a total of 0.0001 gives 2, 0.1 gives 1, and 0.25 gives 0 because the limits
    // themselves are accepted.
    if (total == 0.0)
        return 0;
    if (total < tooSmallArea)
        return 2;
    if (total < smallArea)
        return 1;
    return 0;
}

bool GeometryValidator::checkOverlaps(GeometryManager& manager) {
    const std::vector<Facet*> facets = facetsOf(manager, false);
    for (std::size_t i = 0; i + 1 < facets.size(); ++i) {
        auto* first = dynamic_cast<Polygon*>(facets[i]);
        if (!first)
            continue;
        for (std::size_t j = i + 1; j < facets.size(); ++j) {
            auto* second = dynamic_cast<Polygon*>(facets[j]);
            if (!second)
                continue;
            std::vector<Polygon::CommonPoint> common;
            first->commonPoints(*second, common);
            const auto n = static_cast<std::size_t>(first->numPoints());
            const auto m = static_cast<std::size_t>(second->numPoints());
            const QString a = objectLink(*first, QStringLiteral("Solid"));
            const QString b = objectLink(*second, QStringLiteral("Solid"));
            // Matching corners alone do not prove that two solids coincide, since a small polygon
            // may share all its points with a larger one; the areas must agree as well. Pairs that
            // fail this test still go on to overlaps().
            if ((common.size() == n || common.size() == m) &&
                equal(std::fabs(first->signedArea()), std::fabs(second->signedArea()))) {
                log(*first,
                    geometryValidatorTr("%1 and %2 coincide. Please delete one before solving.").arg(a, b));
                return false;
            }
            if (first->overlaps(*second)) {
                log(*first, geometryValidatorTr("%1 and %2 overlap.").arg(a, b));
                return false;
            }
        }
    }
    return true;
}

QString GeometryValidator::objectLink(const Object& object, const QString& kind) {
    const QString name = object.name();
    QString rest = name;
    rest.remove(kind, Qt::CaseSensitive);
    if (rest == name)
        return name;
    rest = rest.trimmed();
    // The kfx:: qualifier is essential: without it the name would resolve to this very member,
    // which takes the same arguments, and recurse without end. For kind "Solid" the name "Solid 3"
    // leaves "3" as the link text, with "Solid " in front of it.
    return kind + QLatin1Char(' ') + kfx::objectLink(object, rest);
}

} // namespace kfx
