#include "geometry/IntersectNetwork.h"

#include "kfxcore/Compare.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <numbers>

namespace geometry {

namespace {

double tol() { return kfx::tolerance; }

bool atStart(double t) { return t >= -tol() && t <= tol(); }
bool atEnd(double t) { return t >= 1.0 - tol() && t <= 1.0 + tol(); }
bool onSegment(double t) { return t >= -tol() && t <= 1.0 + tol(); }

/// The node of the line at the other end from node.
IntersectPoint* otherNode(const IntersectLine* line, const IntersectPoint* node) {
    return line->startNode() == node ? line->endNode() : line->startNode();
}

/// False when the two segments lie too far apart to share a point: a point on a line within the
/// tolerance lies at most tol (length + 1) from its segment. A cheap test before the intersection
/// itself, which would pass such a pair over anyway.
bool mayMeet(const IntersectLine& p, const IntersectLine& q) {
    const Point& a = *p.firstPoint();
    const Point& b = *p.secondPoint();
    const Point& c = *q.firstPoint();
    const Point& d = *q.secondPoint();
    const double margin = 2.0 * tol() * (a.distance(b) + c.distance(d) + 2.0);
    auto apart = [margin](double a0, double a1, double b0, double b1) {
        return std::max(a0, a1) + margin < std::min(b0, b1) || std::max(b0, b1) + margin < std::min(a0, a1);
    };
    return !(apart(a.x(), b.x(), c.x(), d.x()) || apart(a.y(), b.y(), c.y(), d.y()) ||
             apart(a.z(), b.z(), c.z(), d.z()));
}

/// Whether a link of the node holds the line: a line linked at both its nodes can bound a loop.
bool isLinkedAt(const IntersectPoint* node, const IntersectLine* line) {
    if (!node)
        return false;
    return std::any_of(node->links().begin(), node->links().end(),
                       [line](const auto& link) { return link->first == line || link->second == line; });
}

/// Whether the loop's first depth steps already walk the line.
bool walks(const IntersectLoop& loop, const IntersectLine* line, int depth) {
    const auto end = loop.lineNumbers.begin() + depth;
    return std::find(loop.lineNumbers.begin(), end, static_cast<std::int32_t>(line->lineNumber())) != end;
}

bool joins(const IntersectLine* line, const IntersectPoint* a, const IntersectPoint* b) {
    return (line->startNode() == a && line->endNode() == b) ||
           (line->startNode() == b && line->endNode() == a);
}

} // namespace

IntersectNetwork::IntersectNetwork() = default;

IntersectNetwork::~IntersectNetwork() = default;

const std::vector<IntersectLine*>& IntersectNetwork::lines() const {
    static const std::vector<IntersectLine*> none;
    return lines_ ? *lines_ : none;
}

std::vector<std::unique_ptr<IntersectLine>> IntersectNetwork::releaseCreatedLines() {
    return std::exchange(createdLines_, {});
}

std::vector<std::unique_ptr<IntersectPoint>> IntersectNetwork::releaseNodes() {
    return std::exchange(nodes_, {});
}

std::vector<std::unique_ptr<IntersectLoop>> IntersectNetwork::releaseLoops() {
    return std::exchange(loops_, {});
}

bool IntersectNetwork::run(std::vector<IntersectLine*>& lines) {
    errorText_.clear();
    errorDetail_.clear();
    // The lines of a first run point at this network's nodes: a second run would mix two networks.
    if (lines_) {
        errorDetail_ = QStringLiteral("the network has already run");
        errorText_ =
            QCoreApplication::translate("geometry::IntersectNetwork", "The file could not be imported.");
        return false;
    }
    lines_ = &lines;
    try {
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i]->setLineNumber(static_cast<std::uint32_t>(i));
        intersectAll();
        findLoops();
        return true;
    } catch (const std::exception& e) {
        errorDetail_ = QString::fromUtf8(e.what());
    } catch (...) {
        errorDetail_ = QStringLiteral("unknown error");
    }
    errorText_ = QCoreApplication::translate("geometry::IntersectNetwork", "The file could not be imported.");
    return false;
}

IntersectPoint* IntersectNetwork::findOrCreateNode(const Point& p) {
    for (const auto& node : nodes_)
        if (*node == p)
            return node.get();
    nodes_.push_back(std::make_unique<IntersectPoint>(p.x(), p.y(), p.z()));
    nodes_.back()->setNodeNumber(static_cast<std::uint32_t>(nodes_.size() - 1));
    return nodes_.back().get();
}

void IntersectNetwork::append(IntersectLine* line) {
    createdLines_.emplace_back(line);
    lines_->push_back(line);
    for (std::size_t i = 0; i < lines_->size(); ++i)
        (*lines_)[i]->setLineNumber(static_cast<std::uint32_t>(i));
}

void IntersectNetwork::intersectAll() {
    std::vector<IntersectLine*>& lines = *lines_;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            IntersectLine* p = lines[i];
            IntersectLine* q = lines[j];
            if (!p->isIntersectEnabled() || !q->isIntersectEnabled() || !mayMeet(*p, *q))
                continue;
            Point x;
            if (!p->intersectionWith(*q, x))
                continue;
            double tp = 0.0, tq = 0.0;
            if (!p->parameterOf(x, tp) || !onSegment(tp) || !q->parameterOf(x, tq) || !onSegment(tq))
                continue;
            const bool pEnd = tp <= tol() || tp >= 1.0 - tol();
            const bool qEnd = tq <= tol() || tq >= 1.0 - tol();
            if (pEnd && qEnd) {
                IntersectPoint* n = findOrCreateNode(x);
                if (atStart(tp))
                    p->setStartNode(n);
                else if (atEnd(tp))
                    p->setEndNode(n);
                if (atStart(tq))
                    q->setStartNode(n);
                else if (atEnd(tq))
                    q->setEndNode(n);
                if (IntersectLink* link = n->addLink(p, q))
                    link->kind = IntersectLink::turn;
            } else if (pEnd) {
                splitLine(q, x, p, tp, false);
            } else if (qEnd) {
                splitLine(p, x, q, tq, false);
            } else {
                splitLine(p, x, q, tq, true);
            }
        }
    prune();
}

IntersectLink* IntersectNetwork::splitLine(IntersectLine* line, const Point& x, IntersectLine* other,
                                           double tOther, bool bothInterior) {
    IntersectPoint* n = findOrCreateNode(x);
    IntersectLine* lineNew = line->splitAt(n);
    append(lineNew);
    auto linkAs = [n](IntersectLine* a, IntersectLine* b, std::int32_t kind) {
        IntersectLink* link = n->addLink(a, b);
        if (link)
            link->kind = kind;
        return link;
    };
    if (bothInterior) {
        IntersectLine* otherNew = other->splitAt(n);
        append(otherNew);
        linkAs(lineNew, other, IntersectLink::turn);
        linkAs(lineNew, otherNew, IntersectLink::turn);
        linkAs(otherNew, line, IntersectLink::turn);
        linkAs(line, other, IntersectLink::turn);
        linkAs(lineNew, line, IntersectLink::straight);
        return linkAs(otherNew, other, IntersectLink::straight);
    }
    if (atStart(tOther))
        other->setStartNode(n);
    if (atEnd(tOther))
        other->setEndNode(n);
    linkAs(lineNew, other, IntersectLink::turn);
    linkAs(other, line, IntersectLink::turn);
    return linkAs(lineNew, line, IntersectLink::straight);
}

void IntersectNetwork::prune() {
    for (IntersectLine* line : *lines_)
        if (!line->startNode() || !line->endNode())
            line->setIntersectEnabled(false);
    // Dropping the links of a dead end can leave the line before it ending freely in turn (a
    // branch of several pieces): repeat until every enabled line is linked at both its nodes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& node : nodes_) {
            std::vector<IntersectLink*> dropped;
            for (const auto& link : node->links())
                if (!link->first->isIntersectEnabled() || !link->second->isIntersectEnabled())
                    dropped.push_back(link.get());
            for (IntersectLink* link : dropped) {
                node->removeLink(link);
                node->releaseLink();
            }
        }
        for (IntersectLine* line : *lines_)
            if (line->isIntersectEnabled() &&
                (!isLinkedAt(line->startNode(), line) || !isLinkedAt(line->endNode(), line))) {
                line->setIntersectEnabled(false);
                changed = true;
            }
    }
}

void IntersectNetwork::findLoops() {
    const std::vector<IntersectLine*>& lines = *lines_;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]->isIntersectEnabled())
            continue;
        // Both sides of every line are walked: a face whose lines all bound an earlier face on
        // their other side is still found, whatever the order of the lines.
        const int number = static_cast<int>(lines[i]->lineNumber());
        for (const bool startNodeFirst : {true, false}) {
            current_ = std::make_unique<IntersectLoop>();
            followLoop(*current_, number, number, startNodeFirst, 0, 0);
            current_.reset();
        }
    }
}

bool IntersectNetwork::followLoop(IntersectLoop& loop, int current, int start, bool startNodeFirst, int depth,
                                  int straight) {
    if (current == start && depth > 0) {
        if (depth <= 2)
            return false; // two lines between the same two nodes are no loop
        loop.lineCount = depth;
        recordLoop(std::move(current_));
        return true;
    }
    if (depth - straight > 2000 || depth >= IntersectLoop::capacity)
        return false;

    IntersectLine* line = (*lines_)[static_cast<std::size_t>(current)];
    // The start line leaves in the one direction asked for; later lines leave through the end
    // they were not entered by.
    for (int pass = 0; pass < (depth == 0 ? 1 : 2); ++pass) {
        const bool viaStart = (pass == 0) == startNodeFirst;
        IntersectPoint* n = viaStart ? line->startNode() : line->endNode();
        IntersectPoint* far = viaStart ? line->endNode() : line->startNode();
        if (!n || !n->isIntersectEnabled())
            continue;
        const auto number = static_cast<std::int32_t>(n->nodeNumber());
        // A line is left through the node it was not entered by.
        if (depth > 0 && loop.nodeNumbers[static_cast<std::size_t>(depth - 1)] == number)
            continue;

        int index = -1;
        IntersectLink* link = bestLink(n, line, index);
        if (!link || !isLinkUsable(*link, *n, far))
            continue;
        for (IntersectLine* next :
             {link->first == line ? link->second : nullptr, link->second == line ? link->first : nullptr}) {
            // A walk may pass a node twice (a face pinched at a node it shares with an outline
            // inside it) but never a line: a line walked twice would bound the face on both sides.
            // It closes by entering the start line at the end it did not leave by.
            if (!next)
                continue;
            const bool closes = static_cast<int>(next->lineNumber()) == start;
            if ((closes ? depth > 0 && loop.nodeNumbers[0] == number : walks(loop, next, depth)) ||
                !turnsAnticlockwise(loop, start, next, n, depth))
                continue;
            const auto d = static_cast<std::size_t>(depth);
            loop.lineNumbers[d] = static_cast<std::int32_t>(next->lineNumber());
            loop.nodeNumbers[d] = static_cast<std::int32_t>(n->nodeNumber());
            loop.linkIndices[d] = index;
            loop.linkKinds[d] = link->kind;
            const int nextStraight = straight + (link->kind == IntersectLink::straight ? 1 : 0);
            if (followLoop(loop, static_cast<int>(next->lineNumber()), start, true, depth + 1, nextStraight))
                return true;
        }
    }
    return false;
}

IntersectLink* IntersectNetwork::bestLink(IntersectPoint* node, IntersectLine* current, int& index) const {
    IntersectLink* best = nullptr;
    double bestAngle = 0.0;
    for (std::size_t i = 0; i < node->links().size(); ++i) {
        IntersectLink* link = node->link(i);
        // Used links compete too: the walk always takes the leftmost turn, so that each walk
        // follows one face of the drawing, and a used turn ends it (that face is known already).
        if (link->first != current && link->second != current)
            continue;
        const double angle = turnAngle(*link, *node, current);
        if (!best || angle > bestAngle) {
            best = link;
            bestAngle = angle;
            index = static_cast<int>(i);
        }
    }
    return best;
}

double IntersectNetwork::turnAngle(const IntersectLink& link, const IntersectPoint& node,
                                   const IntersectLine* current) const {
    try {
        const IntersectLine* other = link.first == current ? link.second : link.first;
        auto farEnd = [&node](const IntersectLine* l) -> const Point& {
            return *l->firstPoint() == node ? *l->secondPoint() : *l->firstPoint();
        };
        if (*current->firstPoint() == *current->secondPoint() ||
            *other->firstPoint() == *other->secondPoint())
            return 0.0;
        const Vector u = farEnd(current) - node;
        const Vector v = farEnd(other) - node;
        return u.angle(v, Vector(0.0, 0.0, 1.0)) * 180.0 / std::numbers::pi;
    } catch (...) {
        return 0.0; // a degenerate turn ranks last
    }
}

bool IntersectNetwork::isLinkUsable(const IntersectLink& link, const IntersectPoint& node,
                                    const IntersectPoint* far) const {
    if (!link.available)
        return false;
    if (node.links().size() > 1)
        return true;
    if (link.useCount < 1)
        return true;
    // A node of one link may be passed twice, once in each direction.
    if (link.firstIncoming)
        return !joins(link.first, &node, far);
    return !joins(link.second, &node, far);
}

bool IntersectNetwork::turnsAnticlockwise(const IntersectLoop& loop, int start, const IntersectLine* next,
                                          const IntersectPoint* node, int depth) const {
    const IntersectLine* startLine = (*lines_)[static_cast<std::size_t>(start)];
    const IntersectPoint* leftFrom =
        depth == 0 ? node : nodes_[static_cast<std::size_t>(loop.nodeNumbers[0])].get();
    std::vector<Point*> polygon;
    IntersectPoint* z = otherNode(startLine, leftFrom);
    IntersectPoint* beyond = otherNode(next, node);
    if (!z || !beyond)
        return false;
    polygon.push_back(z);
    for (int i = 0; i < depth; ++i)
        polygon.push_back(
            nodes_[static_cast<std::size_t>(loop.nodeNumbers[static_cast<std::size_t>(i)])].get());
    polygon.push_back(const_cast<IntersectPoint*>(node));
    polygon.push_back(beyond);
    return isAntiClockwise(polygon);
}

void IntersectNetwork::recordLoop(std::unique_ptr<IntersectLoop> loop) {
    const int count = loop->lineCount;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        IntersectLine* line = (*lines_)[static_cast<std::size_t>(loop->lineNumbers[k])];
        if (!loop->layers.contains(line->layer(), Qt::CaseSensitive))
            loop->layers.append(line->layer());
        // Every line of a recorded loop bounds it, also where it passes nodes of several links.
        line->setInLoop(true);
        IntersectPoint* node = nodes_[static_cast<std::size_t>(loop->nodeNumbers[k])].get();
        IntersectLink* link = node->link(static_cast<std::size_t>(loop->linkIndices[k]));
        if (node->links().size() > 1) {
            node->releaseLink();
            link->available = false;
        } else {
            if (link->useCount == 0) {
                const IntersectPoint* nextNode =
                    nodes_[static_cast<std::size_t>(
                               loop->nodeNumbers[static_cast<std::size_t>((i + 1) % count)])]
                        .get();
                link->firstIncoming =
                    link->first->startNode() != nextNode && link->first->endNode() != nextNode;
            } else {
                node->releaseLink();
                link->available = false;
            }
            ++link->useCount;
            link->first->setInLoop(true);
            link->second->setInLoop(true);
        }
        if (link->kind == IntersectLink::straight)
            ++loop->straightCount;
    }
    loops_.push_back(std::move(loop));
}

} // namespace geometry
