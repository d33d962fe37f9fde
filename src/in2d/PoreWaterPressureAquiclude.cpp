/*
 * Answers for an impermeable zone by borrowing the neighbours' water. Node queries go to the
 * parent nodes and on to the field of their zone; segment queries first pass through
 * neighbourPair, which finds one zone touching both ends.
 */
#include "in2d/PoreWaterPressureAquiclude.h"

#include "in2d/PoreWaterNode.h"

namespace in2d {

KFX_DEFINE_OBJECT(PoreWaterPressureAquiclude, PoreWaterPressure)

void PoreWaterPressureAquiclude::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressureAquiclude::~PoreWaterPressureAquiclude() = default;

double PoreWaterPressureAquiclude::porePressureAtNode(const PoreWaterNode* node) const {
    const PoreWaterNode* parent = node ? node->onedparentNodes().first : nullptr;
    if (!parent)
        return 0.0;
    const PoreWaterPressure* field = parent->zonePorePressureObject();
    // The parent itself is passed on, since the neighbour's field belongs to that node's zone. If
    // that field is an aquiclude too, the query moves on to the parent's own first parent.
    return field ? field->porePressureAtNode(parent) : 0.0;
}

PoreWaterPressureAquiclude::NeighbourPair PoreWaterPressureAquiclude::neighbourPair(const PoreWaterNode* a,
                                                                                    const PoreWaterNode* b) {
    NeighbourPair pair;
    if (!a || !b)
        return pair;
    const auto [a1, a2] = a->onedparentNodes();
    const auto [b1, b2] = b->onedparentNodes();
    // Both ends need a first parent; second parents serve only as alternatives.
    if (!a1 || !b1)
        return pair;
    const std::pair<const PoreWaterNode*, const PoreWaterNode*> tries[] = {
        {a1, b1}, {a2, b1}, {a1, b2}, {a2, b2}};
    for (const auto& [p, q] : tries) {
        // The null test matters because two missing zones would compare equal. With a1 in zone 1
        // and a2 and b1 in zone 2, the first try fails and (a2, b1) is taken.
        if (!p || !q || !p->waterZone() || p->waterZone() != q->waterZone())
            continue;
        pair.a = p;
        pair.b = q;
        // The search stops at the first shared zone even if its field is null, and the callers
        // then answer 0.
        pair.field = p->zonePorePressureObject();
        return pair;
    }
    return pair;
}

double PoreWaterPressureAquiclude::forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    const NeighbourPair pair = neighbourPair(a, b);
    return pair.field ? pair.field->forceBetweenNodes(pair.a, pair.b) : 0.0;
}

double PoreWaterPressureAquiclude::momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    const NeighbourPair pair = neighbourPair(a, b);
    return pair.field ? pair.field->momentBetweenNodes(pair.a, pair.b) : 0.0;
}

void PoreWaterPressureAquiclude::forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b,
                                                            double& force, double& moment) const {
    const NeighbourPair pair = neighbourPair(a, b);
    if (!pair.field) {
        force = 0.0;
        moment = 0.0;
        return;
    }
    pair.field->forceAndMomentBetweenNodes(pair.a, pair.b, force, moment);
}

} // namespace in2d
