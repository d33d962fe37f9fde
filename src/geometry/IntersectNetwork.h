#pragma once

#include "geometry/IntersectLine.h"
#include "geometry/IntersectPoint.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace geometry {

/// A closed loop of the network: its lines in walking order (the start line last) and, for each,
/// the node that leads into it and the link taken there.
struct IntersectLoop {
    /// The most lines a loop may hold; a longer path is abandoned.
    static constexpr int capacity = 1000;

    std::vector<std::int32_t> lineNumbers = std::vector<std::int32_t>(capacity, 0);
    /// Node i joins line i - 1 (for i = 0: the start line) to line i.
    std::vector<std::int32_t> nodeNumbers = std::vector<std::int32_t>(capacity, 0);
    std::vector<std::int32_t> linkIndices = std::vector<std::int32_t>(capacity, 0);
    std::vector<std::int32_t> linkKinds = std::vector<std::int32_t>(capacity, 0);
    /// Only the first lineCount entries of the vectors are meaningful.
    std::int32_t lineCount = 0;
    /// Links of the straight-through kind in the loop.
    std::int32_t straightCount = 0;
    /// The distinct layer texts of the loop's lines, in walking order.
    QStringList layers;
};

/// Turns the straight lines of an imported drawing into a plane network (every crossing or
/// touching becomes a shared node and every line is cut at the nodes on it) and finds its
/// closed loops, the smallest faces walked anticlockwise. Run once, then read. The network owns
/// the nodes, the loops and the lines it cut off, for as long as it lives; the caller's own lines
/// stay the caller's.
class IntersectNetwork {
public:
    IntersectNetwork();
    ~IntersectNetwork();
    IntersectNetwork(const IntersectNetwork&) = delete;
    IntersectNetwork& operator=(const IntersectNetwork&) = delete;

    /// Intersects the lines, numbered by their position, and finds the loops. The list grows by
    /// the parts cut off (owned by the network) and is renumbered. False when a step failed: the
    /// lists keep what had been built and errorText() holds "The file could not be imported."
    /// for the caller to show. A network runs once; a second call changes nothing and fails.
    bool run(std::vector<IntersectLine*>& lines);

    const std::vector<IntersectLine*>& lines() const;
    const std::vector<std::unique_ptr<IntersectPoint>>& nodes() const { return nodes_; }
    const std::vector<std::unique_ptr<IntersectLoop>>& loops() const { return loops_; }
    /// The translated failure text of the last run; empty after a successful one.
    const QString& errorText() const { return errorText_; }
    /// The reason of the last failure, untranslated, for the log.
    const QString& errorDetail() const { return errorDetail_; }

    /// Hands the cut-off lines to the caller (the network forgets them).
    std::vector<std::unique_ptr<IntersectLine>> releaseCreatedLines();
    /// Hands the nodes to the caller; lines keep pointing at them.
    std::vector<std::unique_ptr<IntersectPoint>> releaseNodes();
    /// Hands the loops to the caller.
    std::vector<std::unique_ptr<IntersectLoop>> releaseLoops();

private:
    void intersectAll();
    void findLoops();
    IntersectPoint* findOrCreateNode(const Point& p);
    void append(IntersectLine* line);
    IntersectLink* splitLine(IntersectLine* line, const Point& x, IntersectLine* other, double tOther,
                             bool bothInterior);
    void prune();
    bool followLoop(IntersectLoop& loop, int current, int start, bool startNodeFirst, int depth,
                    int straight);
    IntersectLink* bestLink(IntersectPoint* node, IntersectLine* current, int& index) const;
    double turnAngle(const IntersectLink& link, const IntersectPoint& node,
                     const IntersectLine* current) const;
    bool isLinkUsable(const IntersectLink& link, const IntersectPoint& node, const IntersectPoint* far) const;
    bool turnsAnticlockwise(const IntersectLoop& loop, int start, const IntersectLine* next,
                            const IntersectPoint* node, int depth) const;
    void recordLoop(std::unique_ptr<IntersectLoop> loop);

    std::vector<IntersectLine*>* lines_ = nullptr;
    std::vector<std::unique_ptr<IntersectLine>> createdLines_;
    std::vector<std::unique_ptr<IntersectPoint>> nodes_;
    std::vector<std::unique_ptr<IntersectLoop>> loops_;
    std::unique_ptr<IntersectLoop> current_;
    QString errorText_;
    QString errorDetail_;
};

} // namespace geometry
