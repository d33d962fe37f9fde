/*
 * Takes the shapes on the water table layer out of an imported drawing, joins their lines into one
 * path from left to right and gives that to the project; all other shapes go to the base
 * converter. An empty path from waterLine is the sign of refusal, on which convert tells the user
 * and carries on with the rest. The water table is set only after the base has succeeded, so a
 * failed import leaves the project's table as it was.
 */
#include "in2d/DxfConverter.h"

#include "dxf/ImportedShapes.h"
#include "geometry/BoundingBox.h"
#include "geometry/IntersectLine.h"
#include "geometry/IntersectShape.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/object/ApplicationServices.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace in2d {

namespace {

QString waterDrawingTr(const char* text) { return QCoreApplication::translate("in2d::DxfConverter", text); }

/// The names of the layers, each once and quoted, in order.
QString quotedLayers(const std::vector<geometry::IntersectShape*>& shapes) {
    QStringList names;
    for (const geometry::IntersectShape* shape : shapes) {
        const QString quoted = QLatin1Char('"') + shape->layer() + QLatin1Char('"');
        if (!names.contains(quoted))
            names << quoted;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// layerUse and convert both ask this test, so the use announced for a layer matches what the
// import does with it.
bool DxfConverter::isWaterTableLayer(const QString& layer) {
    return plainLayerName(layer) == QLatin1String("watertable");
}

lo::DxfLayerUse DxfConverter::layerUse(const QString& layer) const {
    if (isWaterTableLayer(layer))
        return {true, waterDrawingTr("it becomes the project's water table")};
    return lo::DxfConverter::layerUse(layer);
}

// Treats the lines as a graph: ends become indices, lines become index pairs, and the path is
// walked from its left free end. Lines (10,2)-(20,3) and (0,0)-(10,2) give ends 0, 1, 2 and
// segments {0,1}, {0,2}; the free ends are 1 and 2, the walk starts at 2 and returns (0,0),
// (10,2), (20,3). Drawing order and direction therefore do not matter.
std::vector<geometry::Point> DxfConverter::waterLine(const std::vector<geometry::IntersectShape*>& shapes) {
    // The distinct ends (tolerant comparison) and the distinct segments between them.
    std::vector<geometry::Point> ends;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    // Gives an index rather than a reference, because ends may reallocate as it grows.
    const auto endAt = [&ends](const geometry::Point& p) {
        for (std::size_t i = 0; i < ends.size(); ++i)
            if (ends[i] == p)
                return i;
        ends.emplace_back(p.x(), p.y(), 0.0);
        return ends.size() - 1;
    };
    for (geometry::IntersectShape* shape : shapes) {
        // Shapes that are not lines, or lack an end point, are passed over without refusing the
        // layer.
        const auto* line = dynamic_cast<const geometry::IntersectLine*>(shape);
        if (!line || !line->firstPoint() || !line->secondPoint())
            continue;
        const std::size_t a = endAt(*line->firstPoint());
        const std::size_t b = endAt(*line->secondPoint());
        // Ordering the pair makes a line drawn twice or backwards count once: (3,1) and (1,3) both
        // become {1,3}. A line of no length adds no segment, but its end stays in the list, so one
        // lying apart from the path upsets the count below.
        const std::pair<std::size_t, std::size_t> segment{std::min(a, b), std::max(a, b)};
        if (a != b && std::find(segments.begin(), segments.end(), segment) == segments.end())
            segments.push_back(segment);
    }
    // One open path: every end on at most two segments, two free ends, one segment fewer than ends.
    if (segments.empty() || segments.size() + 1 != ends.size())
        return {};
    std::vector<std::vector<std::size_t>> next(ends.size());
    for (const auto& [a, b] : segments) {
        next[a].push_back(b);
        next[b].push_back(a);
    }
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // Three segments meeting at one end are a fork, which has no single way on.
        if (next[i].size() > 2)
            return {};
        if (next[i].size() == 1)
            free.push_back(i);
    }
    // A triangle plus a lone point passes the count (4 ends, 3 segments) but has no free end, so
    // this must come before free[0] is read. A triangle plus a separate line has 5 ends, 4
    // segments and 2 free ends; it passes here and fails at the last check, as the walk reaches
    // only 2 ends.
    if (free.size() != 2)
        return {};
    // From the left end along the path; x may not fall back (a vertical step keeps its order).
    std::size_t at = ends[free[0]].x() <= ends[free[1]].x() ? free[0] : free[1];
    // ends.size() is no valid index and stands for "none": no previous end at the start, no next
    // one at the finish, which stops the loop.
    std::size_t from = ends.size();
    double left = ends.front().x(), right = left;
    for (const geometry::Point& p : ends) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    // Grows with the width of the line: 5e-7 for a width of 500, never less than 1e-9.
    const double tolerance = 1e-9 * std::max(1.0, right - left);
    std::vector<geometry::Point> path;
    while (at < ends.size()) {
        geometry::Point p = ends[at];
        if (!path.empty()) {
            if (p.x() < path.back().x() - tolerance)
                return {};
            // A step within the tolerance takes over the previous x exactly, so x never decreases
            // along the result, not even by rounding noise.
            if (p.x() < path.back().x() + tolerance)
                p = geometry::Point(path.back().x(), p.y(), 0.0);
        }
        path.push_back(p);
        // An inner end has two neighbours and the one just left is skipped, so the walk cannot
        // turn back.
        std::size_t step = ends.size();
        for (std::size_t n : next[at])
            if (n != from)
                step = n;
        from = at;
        at = step;
    }
    // A path that does not reach every end is broken into pieces (a loop apart from it).
    if (path.size() != ends.size())
        return {};
    return path;
}

bool DxfConverter::convert(dxf::ImportedShapes& drawing, lo::Project& project) {
    auto* plane = dynamic_cast<Project*>(&project);
    std::vector<geometry::IntersectShape*> water;
    if (plane)
        std::erase_if(drawing.shapes, [&water](geometry::IntersectShape* shape) {
            // With a project of another kind this filter does not run, and such shapes go to the
            // base like the rest. Removed shapes must stay alive until convert returns, since the
            // messages still read their layer names.
            if (!isWaterTableLayer(shape->layer()))
                return false;
            water.push_back(shape);
            return true;
        });
    const std::vector<geometry::Point> line =
        water.empty() ? std::vector<geometry::Point>() : waterLine(water);
    if (!water.empty() && line.empty() && services())
        services()->messageBox(
            waterDrawingTr(
                "The layer %1 was not taken as the water table: its lines do not make one unbroken "
                "line that runs from left to right. It was left out; draw the water table again, or "
                "mend the layer and import again.")
                .arg(quotedLayers(water)),
            0);
    // A drawing of the water table alone changes nothing else; one whose water table was left
    // out and holds nothing more is not imported.
    if (drawing.shapes.empty() && !water.empty()) {
        if (line.empty())
            return false;
    } else if (!lo::DxfConverter::convert(drawing, project)) {
        return false;
    }
    // A line with points implies that water shapes were collected, which happens only when plane
    // is not null.
    if (!line.empty())
        takeWaterTable(line, *plane);
    if (services() && !line.empty())
        services()->log(waterDrawingTr("The layer %1 was imported as the water table through %2 points.")
                            .arg(quotedLayers(water))
                            .arg(line.size()));
    return true;
}

// An existing table is refilled, not exchanged, so pointers to it stay valid; a new one is created
// only when the project has none.
void DxfConverter::takeWaterTable(const std::vector<geometry::Point>& line, Project& project) const {
    WaterPressureTable* table = project.waterTable();
    if (table && table->isDefined() && services())
        services()->log(waterDrawingTr("The water table of the drawing replaces the project's water table."));
    if (!table) {
        project.setWaterTable(new WaterPressureTable());
        table = project.waterTable();
    }
    table->setPoints(line);
    table->updateView();
}

std::unique_ptr<lo::DxfConverter> Project::newDxfConverter() const {
    return std::make_unique<DxfConverter>();
}

} // namespace in2d
