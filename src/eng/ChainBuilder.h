#pragma once

#include "kfxcore/Diagnostic.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace eng {

class Zone;

namespace chain {
/// The position of an item of a closed chain: a vertex zone stands at its first shape's point.
/// Whether the position of the partner lies strictly inside the closed outline of the positions.
bool partnersInside(const std::vector<const Zone*>& outline, const std::vector<const Zone*>& partners);
/// The same for items without a position: every partner counts as inside.
template <class Item> bool partnersInside(const std::vector<const Item*>&, const std::vector<const Item*>&) {
    return true;
}
} // namespace chain

/// Joins items that share nodes into chains (consecutive items share a node) or into groups of
/// connected items. A builder is made for one use: fill it with addItem, then ask for one result,
/// which takes its links.
template <class Item, class Node> class ChainBuilder {
public:
    /// One item between up to two nodes.
    struct Link {
        Item* item = nullptr;
        Node* first = nullptr;
        Node* second = nullptr;
        bool reversed = false;
        int count = 0;

        Node* start() const {
            if (first && second)
                return reversed ? second : first;
            return first ? first : second;
        }
        Node* end() const {
            if (first && second)
                return reversed ? first : second;
            return first ? first : second;
        }
        bool isOpen() const { return !first || !second; }
        /// Whether the candidate follows this link, and reversed or not.
        bool follows(const Link& candidate, bool& reversedFollow) const {
            if (end() == candidate.start()) {
                reversedFollow = false;
                return true;
            }
            if (end() == candidate.end()) {
                reversedFollow = true;
                return true;
            }
            return false;
        }
        bool isConnected(const Link& other) const {
            return start() == other.start() || start() == other.end() || end() == other.start() ||
                   end() == other.end() || item == other.item;
        }
    };

    /// Links in walking order; type 1 or 2 for closed chains (partners inside or not), else 0.
    struct Chain {
        std::vector<Link> links;
        int type = 0;

        std::size_t size() const { return links.size(); }
        int lastIndex() const { return static_cast<int>(links.size()) - 1; }
        Item* itemAt(int i) const { return links.at(checked(i)).item; }
        /// The node shared with the next link.
        Node* endAt(int i) const { return links.at(checked(i)).end(); }
        int countAt(int i) const { return links.at(checked(i)).count; }

    private:
        static std::size_t checked(int i) {
            if (i < 0)
                throw std::out_of_range("chain index");
            return static_cast<std::size_t>(i);
        }
    };

    void addItem(Item* item, const std::vector<Node*>& nodes) {
        const std::size_t n = nodes.size();
        if (n == 0)
            return;
        if (n == 1) {
            links_.push_back(Link{item, nodes[0], nullptr, false, 1});
            closable_ = false;
        } else if (n == 2) {
            links_.push_back(Link{item, nodes[0], nodes[1], false, 2});
        } else {
            for (Node* node : nodes)
                links_.push_back(Link{item, node, nullptr, false, static_cast<int>(n)});
            closable_ = false;
        }
    }

    bool isClosable() const { return closable_; }
    std::size_t pendingLinks() const { return links_.size(); }

    /// Closed chains classified against the map of partner items; empty, with a diagnostic, when
    /// an item has one node or more than two.
    std::vector<Chain> generateCloseChains(std::map<Item*, Item*> partners) {
        std::vector<Chain> result;
        if (!closable_) {
            kfx::diagnostic("You have more than two void perimeters connected at the same point",
                            "eng::ChainBuilder<class eng::Zone,class eng::Zone>::generateCloseChains",
                            __LINE__, "ChainBuilder");
            return result;
        }
        while (!links_.empty())
            result.push_back(walk(links_.begin()));
        for (Chain& chain : result)
            classify(chain, partners);
        return result;
    }

    /// Chains that start at free ends where there are any.
    std::vector<Chain> generateChains() {
        std::vector<Chain> result;
        while (!links_.empty()) {
            auto start = std::find_if(links_.begin(), links_.end(), [](const Link& l) { return l.isOpen(); });
            result.push_back(walk(start == links_.end() ? links_.begin() : start));
        }
        return result;
    }

    bool hasSelfClosedChain() {
        const std::vector<Chain> chains = generateChains();
        int counted = 0;
        bool qualifies = false;
        for (const Chain& chain : chains) {
            const int last = chain.lastIndex();
            if (last < 0 || chain.itemAt(last) != chain.itemAt(0))
                continue;
            ++counted;
            int sum = 0;
            for (int i = 0; i < last; ++i)
                sum += chain.countAt(i) - 2;
            if (last == 0 || sum == 0 || sum == 1)
                qualifies = true;
        }
        return qualifies || counted == 1;
    }

    /// Connected sets of nodes. Walked with an explicit stack, so that a group of any size does
    /// not deepen the call stack; the order of visits is that of the recursive collection.
    std::vector<std::set<Node*>> generateGroups() {
        std::vector<std::set<Node*>> result;
        while (!links_.empty()) {
            std::set<Node*> group;
            struct Frame {
                Link link;
            };
            std::vector<Frame> stack;
            const auto take = [&](typename std::list<Link>::iterator it) {
                group.insert(it->start());
                group.insert(it->end());
                stack.push_back(Frame{*it});
                links_.erase(it);
            };
            take(links_.begin());
            while (!stack.empty()) {
                const Link current = stack.back().link;
                auto next = std::find_if(links_.begin(), links_.end(),
                                         [&](const Link& m) { return current.isConnected(m); });
                if (next == links_.end()) {
                    stack.pop_back();
                    continue;
                }
                take(next);
            }
            group.erase(nullptr);
            result.push_back(std::move(group));
        }
        return result;
    }

private:
    Chain walk(typename std::list<Link>::iterator startAt) {
        Chain chain;
        chain.links.push_back(*startAt);
        links_.erase(startAt);
        for (;;) {
            const Link& current = chain.links.back();
            bool reversed = false;
            auto next = std::find_if(links_.begin(), links_.end(),
                                     [&](const Link& m) { return current.follows(m, reversed); });
            if (next == links_.end())
                break;
            // find_if stops at the match, so reversed belongs to it.
            Link placed = *next;
            placed.reversed = reversed;
            links_.erase(next);
            chain.links.push_back(placed);
            if (placed.isOpen())
                break;
        }
        return chain;
    }

    void classify(Chain& chain, const std::map<Item*, Item*>& partners) const {
        std::set<Item*> items;
        for (const Link& link : chain.links)
            items.insert(link.item);
        std::vector<const Item*> outline;
        for (const Link& link : chain.links)
            outline.push_back(link.item);
        std::vector<const Item*> inner;
        for (Item* item : items) {
            const auto it = partners.find(item);
            if (it != partners.end() && !items.count(it->second))
                inner.push_back(it->second);
        }
        chain.type = chain::partnersInside(outline, inner) ? 1 : 2;
    }

    std::list<Link> links_;
    bool closable_ = true;
};

} // namespace eng
