#pragma once

#include "geometry/Vector.h"
#include "so/Facet.h"

class SoComplexity;
class SoCoordinate3;
class SoCoordinate4;
class SoCube;
class SoCylinder;
class SoDrawStyle;
class SoIndexedLineSet;
class SoNurbsCurve;
class SoPackedColor;
class SoRotationXYZ;
class SoSeparator;
class SoTexture2;
class SoTranslation;

namespace kfx {
class Line;
class Point;
} // namespace kfx

namespace so {

/// A line view's texture as it starts: no image, decal, repeated both ways.
SoTexture2* makeLineTexture();
/// The texture quality of a line view's textures.
SoComplexity* makeLineTextureComplexity();

/// The view of a model straight line (a boundary of the plane model), drawn as a plain line, a
/// cylinder, a box, three boxes side by side, one arc or two arcs between its end points. Its own
/// drawing and the side boxes carry textures of the line's colour lists; two rows of symbols show
/// the boundary's support and water-flow conditions (their separators hang in the scene root's
/// supports and flow groups). The separators of the side boxes are made when the three boxes are
/// first shown, and those of the symbols when the line is first given a support or flow hatch:
/// most lines (a solved mechanism's) never show either.
class Line : public Facet {
public:
    enum Mode {
        LineMode = 0,
        CylinderMode = 1,
        BoxMode = 2,
        ThreeBoxesMode = 3,
        ArcMode = 4,
        TwoArcsMode = 5
    };

    explicit Line(kfx::Object* line);
    ~Line() override;

    /// Whether updates redraw the hatches: as the scene root says (a drag turns them off).
    bool hatchesShown() const;

    void build() override;
    void update() override;
    void resetColors() override;
    using Facet::setColor;
    void setColor(unsigned packed, unsigned kinds) override;
    void select() override;
    void deselect() override;
    void updateTexture() override;

    kfx::Line* line() const;
    int displayMode() const { return displayMode_; }
    bool isLine() const { return displayMode_ == LineMode; }
    bool isCylinder() const { return displayMode_ == CylinderMode; }
    bool isBox() const { return displayMode_ == BoxMode; }
    bool isThreeBoxes() const { return displayMode_ == ThreeBoxesMode; }
    bool isArc() const { return displayMode_ == ArcMode; }
    bool isTwoArcs() const { return displayMode_ == TwoArcsMode; }
    bool isStraight() const { return arcAngle1_ == 0.0; }
    /// The straight modes are refused once the view has been shown as an arc.
    void showAsLine();
    void showAsCylinder();
    void showAsBox();
    void showAsThreeBoxes();
    /// Nothing for a zero angle or when already an arc.
    void showAsArc(double angle);
    void showAsTwoArcs(double angle1, double angle2);
    double radius() const { return radius_; }
    void setRadius(const double& radius);
    double widthFactor() const { return widthFactor_; }
    void setWidthFactor(const double& factor);
    /// The width (pixels) of the plain line and the arcs.
    void setLineWidth(double width) override;
    /// The model's arc: showAsArc.
    void setArcAngle(double angle) override { showAsArc(angle); }
    void setHatchLineWidth(const double& width);
    /// The support symbol of the support's type, the flow symbol (1 dashed, 2 ticks) between the
    /// end points, one-sided towards the normal or centred across the line.
    void setSupportHatch(const kfx::Object* support, int flowKind, const kfx::Point* start,
                         const kfx::Point* end, const geometry::Vector& normal, const bool& oneSided);

    // The model's requests.
    /// A band of the width (m) along the line: the box display with that width.
    void setBandWidth(double width) override;
    void showBoundarySymbol(const kfx::BaseSupport& support, int kind, const geometry::Point& p,
                            const geometry::Point& q, const geometry::Vector& normal, bool single) override;

    int supportHatch() const { return supportHatch_; }
    int flowHatch() const { return flowHatch_; }
    bool hatchDrawn() const { return hatchDrawn_; }
    SoSeparator* mainSeparator() const { return mainSeparator_; }
    /// The line's own drawing (0) and the side boxes' (1, 2); a side box's is null until the three
    /// boxes are first shown.
    SoSeparator* geometrySeparator(int i) const { return geometry_[i]; }
    /// The texture of the line's own drawing (0) and of the side boxes (1, 2). Until its colours
    /// give it an image it may be the scene's empty line texture, which other lines show too:
    /// read it, never write it.
    SoTexture2* texture(int i) const { return textures_[i]; }
    /// The symbol nodes below are null until the line is first given a hatch.
    SoCoordinate3* supportCoordinates() const { return supportCoordinates_; }
    SoIndexedLineSet* supportLines() const { return supportLines_; }
    SoCoordinate3* flowCoordinates() const { return flowCoordinates_; }
    SoIndexedLineSet* flowLines() const { return flowLines_; }
    SoPackedColor* supportColour() const { return supportColour_; }
    SoDrawStyle* hatchStyle() const { return hatchStyle_; }
    SoDrawStyle* flowStyle() const { return flowStyle_; }
    SoCube* box(int i) const { return boxes_[i]; }
    SoTranslation* midpointTranslation() const { return midpoint_; }
    SoTranslation* sideTranslation(int i) const { return i == 1 ? sideB_ : sideC_; }
    SoCylinder* cylinder() const { return cylinder_; }
    SoCoordinate4* arcControlPoints(int i) const { return i == 0 ? arc1Points_ : arc2Points_; }

private:
    /// The separator of the drawing i, made with its texture nodes when first asked for.
    SoSeparator* geometrySeparatorMade(int i);
    /// The texture i as the line's own, made in place of the shared empty one before it is given
    /// an image.
    SoTexture2* ownTexture(int i);
    /// The nodes of the support and flow symbols, made when the line is first given a hatch.
    void buildHatchNodes();
    void detachMode();
    /// The nodes of the modes other than the plain line, made when one of them is first shown.
    void buildModeNodes();
    void attachMode();
    void switchMode(int mode);
    void drawSupportHatch();
    void drawFlowHatch();
    void clearSupportHatch();
    bool hatchEnds(geometry::Point& p1, geometry::Point& p2) const;

    int supportHatch_ = 0;
    int flowHatch_ = 0;
    bool hatchDrawn_ = false;
    int displayMode_ = LineMode;
    double radius_ = 0.1;
    double widthFactor_ = 1.0;
    /// The plain line's two ends, the coordinates of its line set.
    SoCoordinate3* ends_ = nullptr;
    SoIndexedLineSet* lineSet_ = nullptr;
    SoDrawStyle* geometryStyle_ = nullptr;
    SoDrawStyle* hatchStyle_ = nullptr;
    SoSeparator* mainSeparator_ = nullptr;
    SoSeparator* geometry_[3] = {};
    SoCylinder* cylinder_ = nullptr;
    SoCube* boxes_[3] = {};
    SoTranslation* midpoint_ = nullptr;
    SoRotationXYZ* rotations_[3] = {};
    SoTranslation* sideB_ = nullptr;
    SoTranslation* sideC_ = nullptr;
    SoSeparator* supportSeparator_ = nullptr;
    /// The support hatch and flow marks hang in the scene root's shared groups.
    GroupSlot supportSlot_;
    GroupSlot flowSlot_;
    SoPackedColor* supportColour_ = nullptr;
    SoCoordinate3* supportCoordinates_ = nullptr;
    SoIndexedLineSet* supportLines_ = nullptr;
    SoComplexity* textureComplexity_ = nullptr;
    SoTexture2* textures_[3] = {};
    /// Whether texture i is the line's own (else the scene's empty line texture).
    bool ownTextures_[3] = {};
    SoCoordinate4* arc1Points_ = nullptr;
    SoNurbsCurve* arc1_ = nullptr;
    double arcAngle1_ = 0.0;
    SoCoordinate4* arc2Points_ = nullptr;
    SoNurbsCurve* arc2_ = nullptr;
    double arcAngle2_ = 0.0;
    bool oneSided_ = false;
    SoSeparator* flowSeparator_ = nullptr;
    SoDrawStyle* flowStyle_ = nullptr;
    SoPackedColor* flowColour_ = nullptr;
    SoCoordinate3* flowCoordinates_ = nullptr;
    SoIndexedLineSet* flowLines_ = nullptr;
    /// The hatch runs from the line's last point to its first.
    bool hatchReversed_ = false;
    geometry::Vector hatchNormal_{0.0, 0.0, 0.0};
};

} // namespace so
