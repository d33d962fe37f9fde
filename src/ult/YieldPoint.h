#pragma once

#include "ult/ForcePoint.h"

namespace ult {

class ConstraintList;

/// A force point at which the strength of materials is assessed: it holds the materials that act
/// at it and the constraint lists they build for it, and reports the largest yield ratio of its
/// materials, never below 1.0.
class YieldPoint : public ForcePoint {
    KFX_OBJECT(YieldPoint, ForcePoint)
public:
    YieldPoint();
    /// The prototype constructor.
    explicit YieldPoint(int prototype);
    ~YieldPoint() override;
    YieldPoint* create() const override { return new YieldPoint(); }

    /// "ult_YieldPoint": "ult_ForcePoint" first, then "Materials_container" and
    /// "Constraintlists_container" when not empty.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    /// The largest yield ratio of the materials, at least 1.0; recomputed on every call.
    virtual double yieldRatio();
    /// Asks each material to rebuild its list for the point; answers false.
    virtual bool updateConstraintLists();

    Container<kfx::Object>& materials() { return *materials_; }
    Container<ConstraintList>& constraintLists() { return *constraintLists_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    Container<kfx::Object>* materials_ = nullptr;
    Container<ConstraintList>* constraintLists_ = nullptr;
    double yieldRatio_ = 1.0;
};

} // namespace ult
