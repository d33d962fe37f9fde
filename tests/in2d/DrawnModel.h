#pragma once

// What a solve may cut in a plane model and what it must leave as the user drew it: a record of
// the drawn boundaries (their ends and what they carry), the faults of the model as it stands (two
// vertices at one place, a boundary over another, a piece that carries other than what it was cut
// from), and a list of the zones by name and place to compare two states of a model.

#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "in2d/Project.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <string>
#include <vector>

namespace in2dtest {

/// What a boundary or solid carries: its support, its loads and its materials, as text.
inline QString carried(const eng::Zone& zone) {
    QStringList parts{QStringLiteral("support %1").arg(zone.supportTypeCode())};
    if (zone.loads())
        for (const eng::AttachedLoad* load : zone.loads()->elements())
            if (load)
                parts
                    << QStringLiteral("load %1 %2 %3").arg(load->FX()).arg(load->FY()).arg(load->adequacy());
    if (zone.physicalDefinitions())
        for (const eng::PhysicalDefinition* definition : zone.physicalDefinitions()->elements())
            parts << (definition ? definition->name() : QStringLiteral("-"));
    return parts.join(QStringLiteral(", "));
}

/// A boundary as drawn.
struct DrawnBoundary {
    QString name;
    double x1, y1, x2, y2;
    QString carries;
};

inline std::vector<DrawnBoundary> drawnBoundaries(const in2d::Project& project) {
    std::vector<DrawnBoundary> drawn;
    for (eng::Zone* zone : project.zones())
        if (const auto* line = zone->is1D() ? dynamic_cast<const kfx::Line*>(zone->firstShape()) : nullptr)
            drawn.push_back({zone->idString().toQString(), line->firstPoint()->x(), line->firstPoint()->y(),
                             line->lastPoint()->x(), line->lastPoint()->y(), carried(*zone)});
    return drawn;
}

namespace drawnmodel {
/// Where q lies along the segment a-b (0 at a, 1 at b); NaN when it is off the segment's line.
inline double along(double ax, double ay, double bx, double by, double qx, double qy, double tolerance) {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length == 0.0 || std::fabs(dx * (qy - ay) - dy * (qx - ax)) / length > tolerance)
        return std::nan("");
    return (dx * (qx - ax) + dy * (qy - ay)) / (length * length);
}
} // namespace drawnmodel

/// The faults of the model as it stands, one line each: two vertices at one place, two boundaries
/// that overlap, a boundary lying on a drawn one that carries other than it, a piece of a solid
/// that carries other than the solid. Empty for a sound model.
inline std::vector<std::string>
splitFaults(const in2d::Project& project, const std::vector<DrawnBoundary>& drawn, double tolerance = 1e-6) {
    std::vector<std::string> faults;
    std::vector<const eng::Zone*> vertices, boundaries;
    for (eng::Zone* zone : project.zones()) {
        if (zone->is0D())
            vertices.push_back(zone);
        else if (zone->is1D())
            boundaries.push_back(zone);
        else if (const eng::Zone* source = project.sourceZone(zone);
                 zone->is2D() && source && carried(*zone) != carried(*source))
            faults.push_back(
                (zone->idString().toQString() + " carries " + carried(*zone) + ", not " + carried(*source))
                    .toStdString());
    }
    const auto point = [](const eng::Zone* z) { return dynamic_cast<const kfx::Point*>(z->firstShape()); };
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const kfx::Point* a = point(vertices[i]);
            const kfx::Point* b = point(vertices[j]);
            if (a && b && std::hypot(a->x() - b->x(), a->y() - b->y()) < tolerance)
                faults.push_back(
                    (vertices[i]->idString().toQString() + " lies on " + vertices[j]->idString().toQString())
                        .toStdString());
        }
    const auto line = [](const eng::Zone* z) { return dynamic_cast<const kfx::Line*>(z->firstShape()); };
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        const kfx::Line* a = line(boundaries[i]);
        if (!a)
            continue;
        const double ax = a->firstPoint()->x(), ay = a->firstPoint()->y();
        const double bx = a->lastPoint()->x(), by = a->lastPoint()->y();
        for (std::size_t j = 0; j < i; ++j) {
            const kfx::Line* b = line(boundaries[j]);
            if (!b)
                continue;
            double t1 =
                drawnmodel::along(ax, ay, bx, by, b->firstPoint()->x(), b->firstPoint()->y(), tolerance);
            double t2 =
                drawnmodel::along(ax, ay, bx, by, b->lastPoint()->x(), b->lastPoint()->y(), tolerance);
            if (std::isnan(t1) || std::isnan(t2))
                continue;
            if (t1 > t2)
                std::swap(t1, t2);
            if (std::min(t2, 1.0) - std::max(t1, 0.0) > tolerance)
                faults.push_back((boundaries[i]->idString().toQString() + " lies over " +
                                  boundaries[j]->idString().toQString())
                                     .toStdString());
        }
        for (const DrawnBoundary& d : drawn) {
            const double t1 = drawnmodel::along(d.x1, d.y1, d.x2, d.y2, ax, ay, tolerance);
            const double t2 = drawnmodel::along(d.x1, d.y1, d.x2, d.y2, bx, by, tolerance);
            const bool within =
                t1 > -tolerance && t1 < 1 + tolerance && t2 > -tolerance && t2 < 1 + tolerance;
            if (within && carried(*boundaries[i]) != d.carries)
                faults.push_back((boundaries[i]->idString().toQString() + " on " + d.name + " carries " +
                                  carried(*boundaries[i]) + ", not " + d.carries)
                                     .toStdString());
        }
    }
    return faults;
}

/// Every zone of the project in order: its name, whether it is active, and its place (a vertex's
/// position, a boundary's ends, a solid's corners).
inline std::vector<std::string> zoneList(const in2d::Project& project) {
    std::vector<std::string> list;
    const auto at = [](const kfx::Point* p) { return QStringLiteral("(%1, %2)").arg(p->x()).arg(p->y()); };
    for (eng::Zone* zone : project.zones()) {
        QString text =
            zone->idString().toQString() + (zone->isActive() ? QString() : QStringLiteral(" set aside"));
        if (const auto* p = dynamic_cast<const kfx::Point*>(zone->firstShape()))
            text += ' ' + at(p);
        else if (const auto* l = dynamic_cast<const kfx::Line*>(zone->firstShape()))
            text += ' ' + at(l->firstPoint()) + ' ' + at(l->lastPoint());
        else if (const auto* g = dynamic_cast<const kfx::Polygon*>(zone->firstShape()))
            for (const kfx::Point* p : g->points())
                text += ' ' + at(p);
        list.push_back(text.toStdString());
    }
    return list;
}

} // namespace in2dtest
