#pragma once

#include "in2d/PoreWaterPressure.h"

namespace in2d {

/// The field of an impermeable zone: no water of its own. At a node that coincides with a node of
/// a neighbouring zone it answers that zone's field there; everywhere else 0. The point forms are
/// the base's.
class PoreWaterPressureAquiclude : public PoreWaterPressure {
    KFX_OBJECT(PoreWaterPressureAquiclude, PoreWaterPressure)
public:
    PoreWaterPressureAquiclude() = default;
    /// The prototype constructor.
    explicit PoreWaterPressureAquiclude(FieldPrototype tag) : PoreWaterPressure(tag) {}
    ~PoreWaterPressureAquiclude() override;
    PoreWaterPressureAquiclude* create() const override { return new PoreWaterPressureAquiclude(); }

    /// The first parent node's zone field at that parent; 0 without one.
    double porePressureAtNode(const PoreWaterNode* node) const override;
    /// The neighbour field's answer on the first parent pair in one zone, tried in the order
    /// (a1, b1), (a2, b1), (a1, b2), (a2, b2); 0 without such a pair or field.
    double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                    double& moment) const override;
    int pressureType() const override { return Aquiclude; }

    /// The parent pair of a segment whose two nodes lie in one zone, and that zone's field; the
    /// field is null when there is none.
    struct NeighbourPair {
        const PoreWaterNode* a = nullptr;
        const PoreWaterNode* b = nullptr;
        const PoreWaterPressure* field = nullptr;
    };
    static NeighbourPair neighbourPair(const PoreWaterNode* a, const PoreWaterNode* b);
};

} // namespace in2d
