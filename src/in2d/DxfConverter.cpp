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

/// The tolerant test of a point on the segment from a to b.
bool onWaterSegment(const geometry::Point& p, const geometry::Point& a, const geometry::Point& b,
                    double tolerance) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0.0)
        return std::hypot(p.x() - a.x(), p.y() - a.y()) <= tolerance;
    const double t = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2;
    const double length = std::sqrt(length2);
    if (t < -tolerance / length || t > 1.0 + tolerance / length)
        return false;
    return std::fabs((p.x() - a.x()) * dy - (p.y() - a.y()) * dx) / length <= tolerance;
}

/// The index of the water line's segment that holds p, or -1.
int waterSegmentHolding(const geometry::Point& p, const std::vector<geometry::Point>& line,
                        double tolerance) {
    for (std::size_t i = 1; i < line.size(); ++i)
        if (onWaterSegment(p, line[i - 1], line[i], tolerance))
            return static_cast<int>(i - 1);
    return -1;
}

} // namespace

bool DxfConverter::isWaterTableLayer(const QString& layer) {
    return plainLayerName(layer) == QLatin1String("watertable");
}

lo::DxfLayerUse DxfConverter::layerUse(const QString& layer) const {
    if (isWaterTableLayer(layer))
        return {true, waterDrawingTr("it becomes the project's water table")};
    return lo::DxfConverter::layerUse(layer);
}

std::vector<geometry::Point> DxfConverter::waterLine(const std::vector<geometry::IntersectShape*>& shapes) {
    // The distinct ends (tolerant comparison) and the distinct segments between them.
    std::vector<geometry::Point> ends;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    const auto endAt = [&ends](const geometry::Point& p) {
        for (std::size_t i = 0; i < ends.size(); ++i)
            if (ends[i] == p)
                return i;
        ends.emplace_back(p.x(), p.y(), 0.0);
        return ends.size() - 1;
    };
    for (geometry::IntersectShape* shape : shapes) {
        const auto* line = dynamic_cast<const geometry::IntersectLine*>(shape);
        if (!line || !line->firstPoint() || !line->secondPoint())
            continue;
        const std::size_t a = endAt(*line->firstPoint());
        const std::size_t b = endAt(*line->secondPoint());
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
        if (next[i].size() > 2)
            return {};
        if (next[i].size() == 1)
            free.push_back(i);
    }
    if (free.size() != 2)
        return {};
    // From the left end along the path; x may not fall back (a vertical step keeps its order).
    std::size_t at = ends[free[0]].x() <= ends[free[1]].x() ? free[0] : free[1];
    std::size_t from = ends.size();
    double left = ends.front().x(), right = left;
    for (const geometry::Point& p : ends) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    const double tolerance = 1e-9 * std::max(1.0, right - left);
    std::vector<geometry::Point> path;
    while (at < ends.size()) {
        geometry::Point p = ends[at];
        if (!path.empty()) {
            if (p.x() < path.back().x() - tolerance)
                return {};
            if (p.x() < path.back().x() + tolerance)
                p = geometry::Point(path.back().x(), p.y(), 0.0);
        }
        path.push_back(p);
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
    if (!line.empty()) {
        const int cuts = removeWaterCuts(drawing, line);
        if (cuts > 0 && services())
            services()->log(
                waterDrawingTr("%1 line(s) of the drawing lying along the water line were taken as "
                               "the water table's cut through the solids, not as lines of the model.")
                    .arg(cuts));
    }
    // A drawing of the water table alone changes nothing else; one whose water table was left
    // out and holds nothing more is not imported.
    if (drawing.shapes.empty() && !water.empty()) {
        if (line.empty())
            return false;
    } else if (!lo::DxfConverter::convert(drawing, project)) {
        return false;
    }
    if (!line.empty())
        takeWaterTable(line, *plane);
    if (services() && !line.empty())
        services()->log(waterDrawingTr("The layer %1 was imported as the water table through %2 points.")
                            .arg(quotedLayers(water))
                            .arg(line.size()));
    return true;
}

int DxfConverter::removeWaterCuts(dxf::ImportedShapes& drawing, const std::vector<geometry::Point>& line) {
    kfx::BoundingBox box;
    for (const geometry::IntersectShape* shape : drawing.shapes)
        box.addBox(shape->boundingBox());
    for (const geometry::Point& p : line)
        box.addPoint(p);
    const double tolerance = 1e-9 * std::max({1.0, box.width(), box.height()});
    const auto segmentOf = [](geometry::IntersectShape* shape) {
        auto* segment = shape->kind() == 2 ? dynamic_cast<geometry::IntersectLine*>(shape) : nullptr;
        return segment && segment->firstPoint() && segment->secondPoint() ? segment : nullptr;
    };

    // The lines along the water line are the cut.
    int cuts = 0;
    std::erase_if(drawing.shapes, [&](geometry::IntersectShape* shape) {
        geometry::IntersectLine* segment = segmentOf(shape);
        if (!segment)
            return false;
        // Both ends and the middle on the water line: along it, not across from one piece to another.
        const geometry::Point& a = *segment->firstPoint();
        const geometry::Point& b = *segment->secondPoint();
        const geometry::Point middle((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, 0.0);
        const bool along = waterSegmentHolding(a, line, tolerance) >= 0 &&
                           waterSegmentHolding(b, line, tolerance) >= 0 &&
                           waterSegmentHolding(middle, line, tolerance) >= 0;
        if (along)
            ++cuts;
        return along;
    });
    if (cuts == 0)
        return 0;

    // Where the cut met an edge of a solid, the edge is one line again: the lines that end at such
    // a point run from it the one way or the other along one straight line, and give way to one
    // line from the farthest end on the one side to the farthest on the other (the pieces between
    // lie within it).
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < drawing.shapes.size() && !joined; ++i) {
            geometry::IntersectLine* first = segmentOf(drawing.shapes[i]);
            if (!first)
                continue;
            for (const geometry::Point* end : {first->firstPoint(), first->secondPoint()}) {
                const geometry::Point at = *end;
                if (waterSegmentHolding(at, line, tolerance) < 0)
                    continue;
                std::vector<geometry::IntersectLine*> meeting;
                std::vector<geometry::Point> far;
                for (geometry::IntersectShape* shape : drawing.shapes)
                    if (geometry::IntersectLine* other = segmentOf(shape);
                        other && (*other->firstPoint() == at || *other->secondPoint() == at)) {
                        meeting.push_back(other);
                        far.push_back(*other->firstPoint() == at ? *other->secondPoint()
                                                                 : *other->firstPoint());
                    }
                // The farthest end on either side; every other end on the line between them.
                std::size_t left = 0, right = 0;
                for (std::size_t k = 1; k < far.size(); ++k) {
                    const auto distance = [&at](const geometry::Point& p) {
                        return std::hypot(p.x() - at.x(), p.y() - at.y());
                    };
                    if (distance(far[k]) > distance(far[left]))
                        left = k;
                }
                for (std::size_t k = 0; k < far.size(); ++k)
                    if (!onWaterSegment(far[k], at, far[left], tolerance) &&
                        (right == left || std::hypot(far[k].x() - at.x(), far[k].y() - at.y()) >
                                              std::hypot(far[right].x() - at.x(), far[right].y() - at.y())))
                        right = k;
                if (right == left || !onWaterSegment(at, far[left], far[right], tolerance))
                    continue;
                const bool straight = std::all_of(far.begin(), far.end(), [&](const geometry::Point& p) {
                    return onWaterSegment(p, far[left], far[right], tolerance);
                });
                const QString layer = meeting.front()->layer();
                const bool oneLayer =
                    std::all_of(meeting.begin(), meeting.end(),
                                [&layer](const geometry::IntersectLine* l) { return l->layer() == layer; });
                if (!straight || !oneLayer)
                    continue;
                auto whole = std::make_unique<geometry::IntersectLine>(far[left], far[right]);
                whole->setLayer(layer);
                std::erase_if(drawing.shapes, [&meeting](geometry::IntersectShape* shape) {
                    return std::any_of(meeting.begin(), meeting.end(), [shape](geometry::IntersectLine* l) {
                        return shape == static_cast<geometry::IntersectShape*>(l);
                    });
                });
                // First, so that the pieces within it are absorbed into it as they come.
                drawing.add(std::move(whole));
                std::rotate(drawing.shapes.begin(), drawing.shapes.end() - 1, drawing.shapes.end());
                joined = true;
                break;
            }
        }
    }
    return cuts;
}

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
