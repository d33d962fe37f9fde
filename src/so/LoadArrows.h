#pragma once

#include "geometry/Point.h"
#include "so/Base.h"

#include <vector>

class SoBaseColor;
class SoComplexity;
class SoCone;
class SoCoordinate3;
class SoCylinder;
class SoDrawStyle;
class SoIndexedFaceSet;
class SoIndexedLineSet;
class SoRotationXYZ;
class SoSeparator;
class SoShapeHints;
class SoTranslation;

namespace eng {
class LineLoad;
}

namespace kfx {
class Facet;
}

namespace so {

/// The outline moved outward by d: each point along the bisector of its two edges (a degenerate
/// corner along the edge turned a quarter), so a segment given as P1, P1, P2, P2 becomes a thin
/// rectangle around it.
std::vector<geometry::Point> offsetOutline(const std::vector<geometry::Point>& points, double d);
/// The points that cut the edge from p to q into equal pieces no longer than the spacing, ends
/// excluded; none for an edge shorter than about a hundredth of the spacing.
std::vector<geometry::Point> divisionPoints(const geometry::Point& p, const geometry::Point& q,
                                            double spacing);

/// A line load or a pressure load: flat arrows standing on an outline (the loaded segment, or the
/// loaded solid's outline kept a few pixels clear), a band joining it to its copy at the arrow
/// length, and for a pressure load a small triangle that serves as its pick handle.
class ArrowFacet : public Shape {
public:
    explicit ArrowFacet(kfx::Object* load);
    ~ArrowFacet() override;
    void build() override;
    void update() override;
    void findLoadedShape();

    kfx::Facet* loadedFacet() const { return loadedFacet_; }
    eng::LineLoad* lineLoad() const { return lineLoad_; }
    double arrowSpacing() const { return arrowSpacing_; }
    SoCoordinate3* arrowCoordinates() const { return arrowCoordinates_; }
    SoIndexedLineSet* bandEdges() const { return bandEdges_; }
    SoIndexedLineSet* shafts() const { return shafts_; }
    SoIndexedFaceSet* heads() const { return heads_; }
    SoCoordinate3* handleCoordinates() const { return handleCoordinates_; }

private:
    kfx::Facet* loadedFacet_ = nullptr;
    eng::LineLoad* lineLoad_ = nullptr;
    double arrowSpacing_ = 0.0;
    SoSeparator* arrowSeparator_ = nullptr;
    SoSeparator* lineSeparator_ = nullptr;
    SoShapeHints* hints_ = nullptr;
    SoDrawStyle* lineStyle_ = nullptr;
    SoCoordinate3* arrowCoordinates_ = nullptr;
    SoIndexedLineSet* bandEdges_ = nullptr;
    SoIndexedLineSet* shafts_ = nullptr;
    SoIndexedFaceSet* heads_ = nullptr;
    SoSeparator* handleSeparator_ = nullptr;
    SoCoordinate3* handleCoordinates_ = nullptr;
    SoDrawStyle* handleStyle_ = nullptr;
    SoIndexedFaceSet* handleFace_ = nullptr;
};

/// A point load: one solid arrow whose tip touches the load point.
class ArrowPoint : public Shape {
public:
    explicit ArrowPoint(kfx::Object* load);
    ~ArrowPoint() override;
    void build() override;
    void update() override;
    SoCone* headCone() const { return headCone_; }
    SoCylinder* shaft() const { return shaft_; }
    SoTranslation* headTranslation() const { return headTranslation_; }
    SoTranslation* shaftTranslation() const { return shaftTranslation_; }
    SoRotationXYZ* rotation(int axis) const { return rotations_[axis]; }

private:
    SoSeparator* arrowSeparator_ = nullptr;
    SoSeparator* headSeparator_ = nullptr;
    SoSeparator* tipSeparator_ = nullptr;
    SoSeparator* crossSeparator_ = nullptr;
    SoSeparator* shaftSeparator_ = nullptr;
    SoCone* headCone_ = nullptr;
    SoCone* tipCone_ = nullptr;
    SoCoordinate3* crossCoordinates_ = nullptr;
    SoIndexedFaceSet* crossFace_ = nullptr;
    SoCylinder* shaft_ = nullptr;
    SoTranslation* headTranslation_ = nullptr;
    SoTranslation* tipTranslation_ = nullptr;
    SoTranslation* crossTranslation_ = nullptr;
    SoTranslation* shaftTranslation_ = nullptr;
    SoRotationXYZ* rotations_[3] = {};
};

} // namespace so
