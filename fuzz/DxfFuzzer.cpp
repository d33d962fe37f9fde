// libFuzzer target: bytes read as a DXF drawing. A drawing is read whole or refused with a
// report or a kfx::Exception; anything else (a crash, a read past the data, a leak) is a fault.
// The segments read then go through the polygon assembly, which returns polygons of three or more
// finite corners and nothing else.

#include "dxf/DxfBuffer.h"
#include "dxf/polygon/Crossings.h"
#include "dxf/polygon/Graph.h"
#include "geometry/IntersectLine.h"
#include "geometry/IntersectShape.h"
#include "kfx/core/Exception.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C");
    static QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("vireo-fuzz");
    QLocale::setDefault(QLocale::c());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    dxf::DxfBuffer buffer;
    try {
        if (!buffer.ImportBytes(bytes))
            return 0;
    } catch (const kfx::Exception&) {
        return 0;
    }
    const std::unique_ptr<dxf::ImportedShapes> result = buffer.importedShapes();
    std::vector<polygon::Line> lines;
    for (const geometry::IntersectShape* shape : result->shapes) {
        const kfx::BoundingBox box = shape->boundingBox();
        if (!std::isfinite(box.minX()) || !std::isfinite(box.maxY())) {
            std::fprintf(stderr, "A shape of a drawing read has a coordinate that is no number\n");
            std::abort();
        }
        // The assembly's work grows with the square of the segments: a few dozen say enough.
        if (const auto* line = dynamic_cast<const geometry::IntersectLine*>(shape); line && lines.size() < 60)
            lines.emplace_back(polygon::Point{line->firstPoint()->x(), line->firstPoint()->y()},
                               polygon::Point{line->secondPoint()->x(), line->secondPoint()->y()});
    }
    const std::vector<polygon::Node> crossings = polygon::crossingNodes(polygon::endpointNodes(lines));
    for (const polygon::Corners& corners : polygon::Graph::build(crossings).closedPolygons()) {
        if (corners.size() < 3) {
            std::fprintf(stderr, "A polygon of fewer than three corners\n");
            std::abort();
        }
        for (const polygon::Corner& c : corners)
            if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) {
                std::fprintf(stderr, "A polygon corner that is no number\n");
                std::abort();
            }
    }
    return 0;
}
