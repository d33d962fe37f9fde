#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace dxf {

// The entity records the reader fills and hands on by value. Coordinates are in metres.

struct PointRecord {
    double x = 0.0, y = 0.0, z = 0.0;
    /// "0" when the entity names no layer.
    QString layer = QStringLiteral("0");
};

struct LineRecord {
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    /// Empty when the entity names no layer.
    QString layer;
    /// Whether its ends lie apart: a line of no length gives no direction.
    bool hasLength() const { return x1 != x2 || y1 != y2 || z1 != z2; }
};

struct VertexRecord {
    double x = 0.0, y = 0.0, bulge = 0.0;
};

struct PolylineRecord {
    std::int32_t count = 0;
    std::int32_t flags = 0;
    std::vector<VertexRecord> vertices;
    QString layer;
};

/// Corners 1 to 4 in drawing order; a triangle repeats its third corner.
struct FaceRecord {
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    double y[4] = {0.0, 0.0, 0.0, 0.0};
    double z[4] = {0.0, 0.0, 0.0, 0.0};
    /// Empty when the entity names no layer.
    QString layer;
};

struct ArcRecord {
    double cx = 0.0, cy = 0.0, radius = 0.0;
    /// Degrees.
    double startAngle = 0.0, endAngle = 0.0;
    QString layer;
};

} // namespace dxf
