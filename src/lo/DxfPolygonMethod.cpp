// The polygon method of the DXF conversion: the closed loops of the drawing found by the polygon
// assembly, handed on as the pieces and loops of a line network, so that the network check, the
// keywords of the layers and the choice between solids and construction lines work as with the
// framework's line network.

#include "dxf/polygon/Crossings.h"
#include "dxf/polygon/Graph.h"
#include "dxf/polygon/Line.h"
#include "geometry/IntersectLine.h"
#include "geometry/IntersectNetwork.h"
#include "geometry/IntersectPoint.h"
#include "kfx/app/Application.h"
#include "lo/DxfConverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>

namespace lo {

namespace {

/// Segments no longer than this take no part in the assembly.
constexpr double shortest = 1e-6;
/// How far a crossing may lie from a drawn segment and still be on it: the assembly moves ends
/// by up to 1e-3 when it joins them and lengthens segments by 5e-4 in their main direction.
constexpr double onSegment = 2e-3;

QString polygonMethodTr(const char* text) { return QCoreApplication::translate("lo::DxfConverter", text); }

void log(kfx::ApplicationServices* services, const QString& text) {
    if (services)
        services->log(text);
}

polygon::Point at(const geometry::Point& p) { return {p.x(), p.y()}; }

/// The input segments in a temporary file, one "x1,y1<tab>x2,y2" line each. A file that cannot
/// be written is only logged.
void dumpInput(kfx::ApplicationServices* services, const std::vector<polygon::Line>& lines) {
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("vireo-polygon-input-XXXXXX.txt")));
    file.setAutoRemove(false);
    if (!file.open()) {
        log(services,
            polygonMethodTr("DXF import: the polygon input could not be written to a temporary file."));
        return;
    }
    QTextStream out(&file);
    out.setLocale(QLocale::c());
    const auto n = [](double v) { return QString::number(v, 'g', 6); };
    for (const polygon::Line& l : lines)
        out << n(l.p1.x) << ',' << n(l.p1.y) << '\t' << n(l.p2.x) << ',' << n(l.p2.y) << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        log(services,
            polygonMethodTr("DXF import: the polygon input could not be written to a temporary file."));
        file.remove();
        return;
    }
    log(services, polygonMethodTr("DXF import: the polygon input was written to %1.")
                      .arg(QDir::toNativeSeparators(file.fileName())));
}

/// A crossing on a drawn segment, by its distance from the segment's first end.
struct OnLine {
    double along;
    std::size_t crossing;
};

} // namespace

void DxfConverter::assemblePolygons() {
    // The drawn segments that take part; the others stay whole and outside every loop.
    std::vector<geometry::IntersectLine*> taking;
    std::vector<polygon::Line> input;
    for (geometry::IntersectLine* line : keptLines_)
        if (line->length() > shortest && line->isIntersectEnabled()) {
            taking.push_back(line);
            input.emplace_back(at(*line->firstPoint()), at(*line->secondPoint()));
        }
    if (polygonInputDumpRequested())
        dumpInput(services_, input);

    const std::vector<polygon::Node> crossings = polygon::crossingNodes(polygon::endpointNodes(input));
    const std::vector<polygon::Corners> polygons = polygon::Graph::build(crossings).closedPolygons();

    // One network point per crossing, then the loose ends.
    networkPoints_.clear();
    for (const polygon::Node& c : crossings)
        networkPoints_.push_back(std::make_unique<geometry::IntersectPoint>(c.point.x, c.point.y, 0.0));
    const auto crossingAt = [&crossings](const polygon::Point& p) -> long {
        for (std::size_t i = 0; i < crossings.size(); ++i)
            if (polygon::samePoint(crossings[i].point, p))
                return static_cast<long>(i);
        return -1;
    };

    // Every drawn segment cut at the crossings on it. The pieces between two crossings are kept
    // by their crossing numbers, so that the loops can name them.
    std::vector<geometry::IntersectLine*> pieces;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> between;
    const auto addPiece = [&](const geometry::Point& a, const geometry::Point& b,
                              const geometry::IntersectLine& from) {
        auto piece = std::make_unique<geometry::IntersectLine>(a, b);
        piece->setLayer(from.layer());
        piece->setIntersectEnabled(from.isIntersectEnabled());
        piece->set2dEnabled(from.is2dEnabled());
        piece->setLineNumber(static_cast<std::uint32_t>(pieces.size()));
        pieces.push_back(piece.get());
        pieces_.push_back(std::move(piece));
        return pieces.size() - 1;
    };
    const auto point = [&crossings](std::size_t i) {
        return geometry::Point(crossings[i].point.x, crossings[i].point.y, 0.0);
    };
    for (geometry::IntersectLine* line : keptLines_) {
        const geometry::Point a = *line->firstPoint();
        const geometry::Point b = *line->secondPoint();
        if (std::find(taking.begin(), taking.end(), line) == taking.end()) {
            addPiece(a, b, *line);
            continue;
        }
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        std::vector<OnLine> on;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            const double px = crossings[i].point.x - a.x(), py = crossings[i].point.y - a.y();
            const double along = (px * dx + py * dy) / length;
            const double across = std::fabs(px * dy - py * dx) / length;
            if (across <= onSegment && along >= -onSegment && along <= length + onSegment)
                on.push_back({along, i});
        }
        std::stable_sort(on.begin(), on.end(),
                         [](const OnLine& p, const OnLine& q) { return p.along < q.along; });
        // The ends of the segment where no crossing stands for them: loose ends.
        std::vector<std::pair<geometry::Point, long>> chain;
        if (on.empty() || on.front().along > onSegment)
            chain.emplace_back(a, -1);
        for (const OnLine& o : on)
            if (chain.empty() || chain.back().second < 0 ||
                !polygon::samePoint(crossings[static_cast<std::size_t>(chain.back().second)].point,
                                    crossings[o.crossing].point))
                chain.emplace_back(point(o.crossing), static_cast<long>(o.crossing));
        if (on.empty() || on.back().along < length - onSegment)
            chain.emplace_back(b, -1);
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            const std::size_t made = addPiece(chain[k].first, chain[k + 1].first, *line);
            if (chain[k].second >= 0 && chain[k + 1].second >= 0) {
                const auto p = static_cast<std::size_t>(chain[k].second);
                const auto q = static_cast<std::size_t>(chain[k + 1].second);
                between.emplace(std::minmax(p, q), made);
            }
        }
    }

    // The polygons, turned anticlockwise as the line network gives its loops.
    loops_.clear();
    for (const polygon::Corners& corners : polygons) {
        std::vector<std::size_t> nodes;
        for (const polygon::Corner& c : corners) {
            const long i = crossingAt(c.point);
            if (i < 0)
                break;
            nodes.push_back(static_cast<std::size_t>(i));
        }
        if (nodes.size() != corners.size() || nodes.size() < 3)
            continue;
        std::reverse(nodes.begin() + 1, nodes.end());
        auto loop = std::make_unique<geometry::IntersectLoop>();
        const std::size_t k = nodes.size();
        loop->lineNumbers.assign(k, 0);
        loop->nodeNumbers.assign(k, 0);
        loop->lineCount = static_cast<std::int32_t>(k);
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t p = nodes[i], q = nodes[(i + 1) % k];
            auto found = between.find(std::minmax(p, q));
            if (found == between.end()) {
                // An edge no drawn segment was cut into (ends joined by the assembly): a piece of
                // its own, on the layer of the segment it lies along.
                const geometry::Point mid((crossings[p].point.x + crossings[q].point.x) / 2,
                                          (crossings[p].point.y + crossings[q].point.y) / 2, 0.0);
                const geometry::IntersectLine* nearest = nullptr;
                double best = onSegment;
                for (geometry::IntersectLine* line : taking) {
                    const geometry::Point a = *line->firstPoint(), b = *line->secondPoint();
                    const double dx = b.x() - a.x(), dy = b.y() - a.y();
                    const double across =
                        std::fabs((mid.x() - a.x()) * dy - (mid.y() - a.y()) * dx) / std::hypot(dx, dy);
                    if (across <= best) {
                        best = across;
                        nearest = line;
                    }
                }
                geometry::IntersectLine plain(point(p), point(q));
                found =
                    between
                        .emplace(std::minmax(p, q), addPiece(point(p), point(q), nearest ? *nearest : plain))
                        .first;
            }
            pieces[found->second]->setInLoop(true);
            loop->lineNumbers[i] = static_cast<std::int32_t>(found->second);
            loop->nodeNumbers[i] = static_cast<std::int32_t>(p);
        }
        loops_.push_back(std::move(loop));
    }
    keptLines_ = std::move(pieces);
}

} // namespace lo
