#pragma once

#include "so/Facet.h"

class SoCoordinate3;
class SoDrawStyle;
class SoIndexedLineSet;
class SoSeparator;

namespace kfx {
class ConstructionLine;
}

namespace so {

/// The view of a construction line: a thin dash-dot line just above the drawing plane, the segment
/// between its points or, drawn infinitely long, 200,000 units through their middle. It lives in
/// the scene root's construction-line groups, not under its part.
class ConstructionLine : public Facet {
public:
    explicit ConstructionLine(kfx::Object* line);
    ~ConstructionLine() override;

    void build() override;
    void update() override;
    void attachToParent() override;
    void detachFromParent() override;
    bool followsModelParent() const override { return false; }
    kfx::ConstructionLine* line() const;
    SoCoordinate3* coordinates() const { return coordinates_; }

private:
    GroupSlot slot_;
    SoSeparator* lineSeparator_ = nullptr;
    SoDrawStyle* lineStyle_ = nullptr;
    SoCoordinate3* coordinates_ = nullptr;
    SoIndexedLineSet* lineSet_ = nullptr;
};

} // namespace so
