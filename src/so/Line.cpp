/*
 * Draws a model line in the scene graph as a plain line, a cylinder, one or three boxes, or one or
 * two arcs, and adds hatches for supports and flow conditions. The nodes for the plain line are
 * made by build(); those of the other modes and of the hatches are made when first needed.
 * Changing the mode takes the old mode's nodes out with detachMode() and hangs the new ones in
 * with attachMode(), which ends in update(). That method copies the current end points into the
 * nodes, redraws the hatches and refreshes the textures. The hatches hang in groups of the
 * project's scene, outside this line's own separator.
 */
#include "so/Line.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "so/Arcs.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

namespace so {

namespace {
constexpr unsigned supportGrey = 0x464646FFu;
constexpr unsigned flowRed = 0x960505FFu;

// Hatch geometry is worked out in double precision; coordinates become float when Polylines::add()
// stores them.
struct V {
    double x = 0.0, y = 0.0, z = 0.0;
    V operator+(const V& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V operator-(const V& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V operator*(double s) const { return {x * s, y * s, z * s}; }
    V withZ(double value) const { return {x, y, value}; }
};

/// The number of symbols of a row: 0 for a size that is not positive or a count that is not
/// finite, at most 100,000.
int symbolCount(double ratio) {
    // Converting NaN, infinity or too large a double to int is undefined, so the ratio is tested
    // and capped before the cast. A stroke size of 0 makes ell / d infinite for a line with length
    // and yields no strokes.
    if (!std::isfinite(ratio) || ratio < 0.0)
        return 0;
    return static_cast<int>(std::min(std::floor(ratio), 100000.0));
}

/// Collects vertices and index entries of a line set.
struct Polylines {
    std::vector<SbVec3f> vertices;
    std::vector<int32_t> indices;
    // Answers the new vertex's index. The hatch loops keep the first index of a symbol as k and
    // address its other vertices as k + 1, k + 2 and so on, so the order of the add() calls must
    // match the index lists.
    int add(const V& v) {
        vertices.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
        return static_cast<int>(vertices.size()) - 1;
    }
    // setValues() lengthens a field but does not shorten it, so setNum() cuts off what a longer
    // earlier hatch left behind.
    void write(SoCoordinate3* coordinates, SoIndexedLineSet* lines) const {
        coordinates->point.setValues(0, static_cast<int>(vertices.size()), vertices.data());
        coordinates->point.setNum(static_cast<int>(vertices.size()));
        lines->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
        lines->coordIndex.setNum(static_cast<int>(indices.size()));
    }
};

/// Where a hatch is drawn: its ends, the direction between them and its length, the normal it
/// stands on, the model size and the hatch width setting.
struct HatchFrame {
    V P1, P2, D, m;
    double ell = 0.0, L = 0.0, w = 0.0;
};

/// Empties a hatch's nodes; with ends to draw between, sets its style 2 pixels wide and answers
/// the frame.
bool startHatch(bool hasEnds, const geometry::Point& g1, const geometry::Point& g2,
                const geometry::Vector& normal, SoCoordinate3* coordinates, SoIndexedLineSet* lines,
                SoDrawStyle* style, double hatchWidth, HatchFrame& frame) {
    // Emptying comes before the test for ends, so a hatch whose kind became 0 or whose line has no
    // ends disappears. The length may still come out as 0; callers must test ell before they
    // divide by it.
    coordinates->point.setNum(0);
    lines->coordIndex.setNum(0);
    if (!hasEnds)
        return false;
    style->lineWidth.setValue(2.0f);
    frame.P1 = {g1.x(), g1.y(), g1.z()};
    frame.P2 = {g2.x(), g2.y(), g2.z()};
    frame.D = frame.P2 - frame.P1;
    frame.ell = std::sqrt(frame.D.x * frame.D.x + frame.D.y * frame.D.y + frame.D.z * frame.D.z);
    frame.m = {normal.x(), normal.y(), normal.z()};
    frame.L = so::Project::shownCharacteristicLength();
    frame.w = hatchWidth;
    return true;
}
} // namespace

// The node comes back without a reference, so the caller has to ref it or hang it in a group.
SoTexture2* makeLineTexture() {
    auto* texture = new SoTexture2;
    texture->model.setValue(SoTexture2::DECAL);
    texture->wrapS.setValue(SoTexture2::REPEAT);
    texture->wrapT.setValue(SoTexture2::REPEAT);
    return texture;
}

// A texture quality of 0 would switch texturing off in Open Inventor; a small positive value keeps
// the colour images drawn with little filtering.
SoComplexity* makeLineTextureComplexity() {
    auto* complexity = new SoComplexity;
    complexity->textureQuality.setValue(0.1f);
    return complexity;
}

bool Line::hatchesShown() const {
    const Project* root = sceneRoot();
    return !root || root->hatchesShown();
}

// The view is made whole out of the scene, which hears of it once, when it is hung in (unless
// it starts hidden).
Line::Line(kfx::Object* line) : Facet(line, false) {
    mainSeparator_ = new SoSeparator;
    addChild(mainSeparator_);
    geometry_[0] = new SoSeparator;
    // The line holds a reference of its own next to the parent's; the destructor gives it back.
    geometry_[0]->ref();
    mainSeparator_->addChild(geometry_[0]);
    setName(QStringLiteral("Line"));
    radius_ = settings().number(QStringLiteral("pointDefaultRadius"), 0.1);
    // The mode has to stand before build(), which hangs in the nodes of the current mode.
    displayMode_ = LineMode;
    updateColor();
    const kfx::Line* l = this->line();
    if (l && l->firstPoint() && l->lastPoint()) {
        build();
        if (!settings().flag(QStringLiteral("viewLines"), true))
            hide();
        init();
    } else {
        // A line read from a file is drawn before its ends are known; it builds at its first
        // update, and draws in the colours of its settings as any other line.
        resetColors();
    }
    if (!isHidden())
        attachToParent();
}

Line::~Line() {
    // The hatch separators hang in the project's groups, so they are taken out there before this
    // line lets go of them. Their styles, colours, coordinates and line sets have no reference of
    // their own and go with the separators' child lists.
    if (supportSeparator_) {
        Project::removeSupportNode(supportSlot_);
        Project::removeFlowNode(flowSlot_);
        supportSeparator_->removeAllChildren();
        flowSeparator_->removeAllChildren();
    }
    mainSeparator_->removeAllChildren();
    // The nodes listed here are those on which this class took a reference; entries for modes that
    // were not shown are null. Groups are emptied before the release. Textures and the complexity
    // node may be shared with other lines, so unref() gives back just this line's share.
    for (SoNode* n : std::initializer_list<SoNode*>{
             geometry_[0],  geometry_[1],  geometry_[2],      ends_,              lineSet_,     cylinder_,
             boxes_[0],     boxes_[1],     boxes_[2],         midpoint_,          rotations_[0], rotations_[1],
             rotations_[2], sideB_,        sideC_,            supportSeparator_,  flowSeparator_, arc1Points_,
             arc1_,         arc2Points_,   arc2_,             textureComplexity_, geometryStyle_, textures_[0],
             textures_[1],  textures_[2]})
        if (n) {
            if (n->isOfType(SoGroup::getClassTypeId()))
                static_cast<SoGroup*>(n)->removeAllChildren();
            n->unref();
        }
    // No reference is taken on the main separator: this group's child list holds it, so it must
    // leave last, after its own children are out.
    removeChild(mainSeparator_);
}

kfx::Line* Line::line() const { return dynamic_cast<kfx::Line*>(object_); }

void Line::resetColors() {
    setColor(settings().colour(QStringLiteral("lineDefaultColor"), 0x334D33FFu), Default);
    setColor(settings().colour(QStringLiteral("lineSelectColor"), 0xC445C4FFu), Select);
}

void Line::build() {
    if (built_)
        return;
    // Set before the work is done, because attachMode() and update(), reached at the end of this
    // method, call build() themselves when the flag is false and would recurse.
    built_ = true;
    const auto keep = [](auto* node) {
        node->ref();
        return node;
    };
    // Until the line has colours its textures only keep those of the groups above from showing:
    // the scene's empty one does that for every line.
    Project* root = sceneRoot();
    textureComplexity_ = keep(root ? root->lineTextureComplexity() : makeLineTextureComplexity());
    geometryStyle_ = keep(new SoDrawStyle);
    geometryStyle_->lineWidth.setValue(5.0f);
    for (int i = 0; i < 3; ++i) {
        textures_[i] = keep(root ? root->emptyLineTexture() : makeLineTexture());
        // A texture made here may be written to. One that came from the project is shown by other
        // lines too and must be exchanged through ownTexture() first.
        ownTextures_[i] = !root;
    }
    geometrySeparatorMade(0);
    ends_ = keep(new SoCoordinate3);
    lineSet_ = keep(new SoIndexedLineSet);
    leadPicksHere(lineSet_);
    attachMode();
}

// Keeps the rule that children 0, 1 and 2 of a geometry separator are the texture complexity, the
// texture and the draw style. They precede the shapes, so they apply to them, and detachMode()
// counts on there being exactly three. Separators 1 and 2 come into being when the three boxes are
// first shown.
SoSeparator* Line::geometrySeparatorMade(int i) {
    SoSeparator*& g = geometry_[i];
    if (!g) {
        g = new SoSeparator;
        g->ref();
        mainSeparator_->addChild(g);
    }
    if (g->getNumChildren() == 0) {
        g->addChild(textureComplexity_);
        g->addChild(textures_[i]);
        g->addChild(geometryStyle_);
    }
    return g;
}

// Exchanges the shared empty texture for a private one before the first write, in the same child
// position so that the fixed order holds. If the separator does not exist yet, the new node waits
// in textures_ until geometrySeparatorMade() hangs it in. The old node is released after the
// exchange, and later calls answer the private one at once.
SoTexture2* Line::ownTexture(int i) {
    if (ownTextures_[i])
        return textures_[i];
    SoTexture2* own = makeLineTexture();
    own->ref();
    if (geometry_[i]) {
        const int at = geometry_[i]->findChild(textures_[i]);
        if (at >= 0)
            geometry_[i]->replaceChild(at, own);
    }
    textures_[i]->unref();
    textures_[i] = own;
    ownTextures_[i] = true;
    return own;
}

// Makes both hatch branches together, so supportSeparator_ alone tells whether they exist. In each
// branch the style, the colour and the coordinates come before the line set, because Inventor
// nodes affect what is traversed after them. Without a scene root the branches stay unhung until
// setSupportHatch() finds one.
void Line::buildHatchNodes() {
    if (supportSeparator_)
        return;
    if (!built_)
        build();
    const auto keep = [](auto* node) {
        node->ref();
        return node;
    };
    hatchStyle_ = new SoDrawStyle;
    supportSeparator_ = keep(new SoSeparator);
    supportColour_ = new SoPackedColor;
    supportCoordinates_ = new SoCoordinate3;
    supportLines_ = new SoIndexedLineSet;
    leadPicksHere(supportLines_);
    supportSeparator_->addChild(hatchStyle_);
    supportSeparator_->addChild(supportColour_);
    supportSeparator_->addChild(supportCoordinates_);
    supportSeparator_->addChild(supportLines_);
    flowSeparator_ = keep(new SoSeparator);
    flowStyle_ = new SoDrawStyle;
    flowColour_ = new SoPackedColor;
    flowColour_->orderedRGBA.setValue(flowRed);
    flowCoordinates_ = new SoCoordinate3;
    flowLines_ = new SoIndexedLineSet;
    leadPicksHere(flowLines_);
    flowSeparator_->addChild(flowStyle_);
    flowSeparator_->addChild(flowColour_);
    flowSeparator_->addChild(flowCoordinates_);
    flowSeparator_->addChild(flowLines_);
    flowCoordinates_->point.setNum(0);
    supportCoordinates_->point.setNum(0);
    // A selected line shows its symbols in its select colour.
    supportColour_->orderedRGBA.setValue(selected_ ? selectColor() : supportGrey);
    if (Project* root = sceneRoot()) {
        root->addSupportNode(supportSeparator_, supportSlot_);
        root->addFlowNode(flowSeparator_, flowSlot_);
    }
}

void Line::buildModeNodes() {
    // Most lines are only ever drawn plain (every slip-line and block edge of a solved mechanism):
    // the nodes of the other modes are made the first time one of them is shown.
    if (cylinder_)
        return;
    const auto keep = [](auto* node) {
        node->ref();
        return node;
    };
    // cylinder_ stands for the whole set: the test above looks at it alone, so a node needed by
    // any mode other than the plain line has to be made here with the others.
    cylinder_ = keep(new SoCylinder);
    leadPicksHere(cylinder_);
    for (SoCube*& b : boxes_) {
        b = keep(new SoCube);
        leadPicksHere(b);
    }
    midpoint_ = keep(new SoTranslation);
    for (int i = 0; i < 3; ++i) {
        rotations_[i] = keep(new SoRotationXYZ);
        // Index 0, 1 and 2 mean the x, y and z axis in SoRotationXYZ. The angles in update() are
        // derived for this assignment and for the nodes hanging in this order.
        rotations_[i]->axis.setValue(i);
    }
    sideB_ = keep(new SoTranslation);
    sideC_ = keep(new SoTranslation);
    arc1Points_ = keep(new SoCoordinate4);
    arc1_ = keep(new SoNurbsCurve);
    leadPicksHere(arc1_);
    arc2Points_ = keep(new SoCoordinate4);
    arc2_ = keep(new SoNurbsCurve);
    leadPicksHere(arc2_);
}

void Line::attachMode() {
    if (!built_)
        build();
    if (displayMode_ != LineMode)
        buildModeNodes();
    // Inventor applies the transformation nearest the shape first. The box is thus turned about
    // its own centre, then pushed sideways, then carried to the midpoint, which is why the side
    // offsets are given in unrotated model axes.
    const auto boxNodes = [this](SoSeparator* s, SoTranslation* side, SoCube* box) {
        s->addChild(midpoint_);
        if (side)
            s->addChild(side);
        for (SoRotationXYZ* r : rotations_)
            s->addChild(r);
        s->addChild(box);
    };
    switch (displayMode_) {
    case LineMode:
        geometry_[0]->addChild(ends_);
        geometry_[0]->addChild(lineSet_);
        break;
    case CylinderMode:
        geometry_[0]->addChild(midpoint_);
        for (SoRotationXYZ* r : rotations_)
            geometry_[0]->addChild(r);
        geometry_[0]->addChild(cylinder_);
        break;
    case BoxMode:
        boxNodes(geometry_[0], nullptr, boxes_[0]);
        break;
    case ThreeBoxesMode:
        boxNodes(geometry_[0], nullptr, boxes_[0]);
        boxNodes(geometrySeparatorMade(1), sideB_, boxes_[1]);
        boxNodes(geometrySeparatorMade(2), sideC_, boxes_[2]);
        break;
    case ArcMode:
        geometry_[0]->addChild(arc1Points_);
        geometry_[0]->addChild(arc1_);
        break;
    case TwoArcsMode:
        geometry_[0]->addChild(arc1Points_);
        geometry_[0]->addChild(arc1_);
        // The second coordinate node replaces the first for what follows, so each curve must come
        // directly after its own points.
        geometry_[0]->addChild(arc2Points_);
        geometry_[0]->addChild(arc2_);
        break;
    default:
        break;
    }
    // Nodes just hung in may hold old or default values, so the current ends and sizes are written
    // into them now.
    update();
}

// Removing a child drops the separator's reference; the one this line took keeps the node alive
// for the next time its mode is shown. Separators 1 and 2 stay in place with their three leading
// nodes and draw nothing.
void Line::detachMode() {
    if (!built_)
        return;
    // Everything after the texture complexity, the texture and the draw style belongs to the mode.
    for (SoSeparator* s : geometry_)
        while (s && s->getNumChildren() > 3)
            s->removeChild(3);
}

// attachMode() appends without looking at what hangs there, so the old nodes have to go first or
// both shapes would be drawn.
void Line::switchMode(int mode) {
    detachMode();
    displayMode_ = mode;
    attachMode();
}

// An arc angle other than 0 marks the line as curved, and the four straight forms then leave the
// mode as it is.
void Line::showAsLine() {
    if (displayMode_ != LineMode && arcAngle1_ == 0.0)
        switchMode(LineMode);
}
void Line::showAsCylinder() {
    if (displayMode_ != CylinderMode && arcAngle1_ == 0.0)
        switchMode(CylinderMode);
}
void Line::showAsBox() {
    if (displayMode_ != BoxMode && arcAngle1_ == 0.0)
        switchMode(BoxMode);
}
void Line::showAsThreeBoxes() {
    if (displayMode_ != ThreeBoxesMode && arcAngle1_ == 0.0)
        switchMode(ThreeBoxesMode);
}

void Line::showAsArc(double angle) {
    if (displayMode_ == ArcMode || angle == 0.0)
        return;
    detachMode();
    // The angle is stored before attachMode(), whose update() computes the curve from it.
    arcAngle1_ = angle;
    displayMode_ = ArcMode;
    attachMode();
}

void Line::showAsTwoArcs(double angle1, double angle2) {
    if (displayMode_ == TwoArcsMode || angle1 == 0.0 || angle2 == 0.0)
        return;
    detachMode();
    arcAngle1_ = angle1;
    arcAngle2_ = angle2;
    displayMode_ = TwoArcsMode;
    attachMode();
}

// A stored radius of 0 means that the line is drawn plainly; a different value then calls
// showAsLine() and is not stored. A radius below 0 or from 1000 up leads into that state, while
// 999.9 is still accepted.
void Line::setRadius(const double& radius) {
    if (radius == radius_)
        return;
    if (radius_ == 0.0) {
        showAsLine();
        return;
    }
    if (radius >= 1000.0 || radius < 0.0) {
        radius_ = 0.0;
        showAsLine();
        return;
    }
    radius_ = radius;
    update();
}

void Line::setWidthFactor(const double& factor) {
    if (factor == widthFactor_)
        return;
    if (widthFactor_ == 0.0) {
        showAsLine();
        return;
    }
    widthFactor_ = factor;
    update();
}

void Line::setLineWidth(double width) {
    if (!built_)
        build();
    geometryStyle_->lineWidth.setValue(static_cast<float>(width));
}

void Line::setHatchLineWidth(const double& width) {
    buildHatchNodes();
    hatchStyle_->lineWidth.setValue(static_cast<float>(width));
}

void Line::setBandWidth(double width) {
    // Written as a negated comparison so that NaN, like 0 and negative widths, ends in the plain
    // line.
    if (!(width > 0.0)) {
        showAsLine();
        return;
    }
    showAsBox();
    if (widthFactor_ == 0.0)
        widthFactor_ = 1.0;
    setWidthFactor(width);
}

// Carries the model's current values into the nodes of the shown mode. It does nothing while
// reading() holds, and without both end points the nodes, hatches and textures stay as they were.
void Line::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Line* l = line();
    const kfx::Point* a = l ? l->firstPoint() : nullptr;
    const kfx::Point* b = l ? l->lastPoint() : nullptr;
    if (!a || !b)
        return;
    const double t = thickness(), s = thicknessScale();
    switch (displayMode_) {
    case LineMode: {
        // Each value set tells the scene above: the ends go in at once, and what is set already
        // is left as it is.
        const SbVec3f ends[2] = {
            SbVec3f(static_cast<float>(a->x()), static_cast<float>(a->y()), static_cast<float>(a->z())),
            SbVec3f(static_cast<float>(b->x()), static_cast<float>(b->y()), static_cast<float>(b->z()))};
        SoMFVec3f& vertices = ends_->point;
        if (vertices.getNum() != 2 || vertices[0] != ends[0] || vertices[1] != ends[1]) {
            vertices.setValues(0, 2, ends);
            vertices.setNum(2);
        }
        const int32_t order[2] = {0, 1};
        SoMFInt32& indices = lineSet_->coordIndex;
        if (indices.getNum() != 2 || indices[0] != 0 || indices[1] != 1) {
            indices.setValues(0, 2, order);
            indices.setNum(2);
        }
        break;
    }
    case ArcMode:
    case TwoArcsMode: {
        // The arcs are raised by half the drawn thickness: a thickness of 0.2 at scale 1 adds 0.1
        // to z at both ends.
        const double oz = t * s * 0.5;
        const geometry::Point p(a->x(), a->y(), a->z() + oz), q(b->x(), b->y(), b->z() + oz);
        setArcByAngle(arc1Points_, arc1_, p, q, arcAngle1_);
        if (displayMode_ == TwoArcsMode)
            setArcByAngle(arc2Points_, arc2_, p, q, arcAngle2_);
        break;
    }
    default: {
        const double dx = a->x() - b->x(), dy = a->y() - b->y(), dz = a->z() - b->z();
        const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
        midpoint_->translation.setValue(static_cast<float>((a->x() + b->x()) / 2),
                                        static_cast<float>((a->y() + b->y()) / 2),
                                        static_cast<float>((a->z() + b->z()) / 2));
        // Inventor's cubes and cylinders have their height along y, and the three angles turn that
        // axis onto the line. Alpha aligns the y and z parts, which leaves dzp at 0 but for
        // rounding; beta is then 0, or a half turn when dx is negative; gamma tilts towards x. For
        // a difference of (3, 4, 0), alpha and beta are 0 and gamma is about -36.9 degrees, which
        // turns y onto (0.6, 0.8, 0). Equal ends give zero angles and a height of 0.
        const double alpha = std::atan2(dz, dy);
        const double dyp = std::cos(-alpha) * dy - std::sin(-alpha) * dz;
        const double dzp = std::sin(-alpha) * dy + std::cos(-alpha) * dz;
        // With dx at 0, atan2 would see nothing but the rounding left in dzp and could answer a
        // stray quarter turn.
        const double beta = kfx::compare(dx, "==", 0.0) ? 0.0 : std::atan2(dzp, dx);
        const double gamma = std::atan2(-(std::sin(-beta) * dzp + std::cos(-beta) * dx), dyp);
        rotations_[0]->angle.setValue(static_cast<float>(alpha));
        rotations_[1]->angle.setValue(static_cast<float>(beta));
        rotations_[2]->angle.setValue(static_cast<float>(gamma));
        const auto boxSize = [&](SoCube* box, double width) {
            box->height.setValue(static_cast<float>(L));
            box->width.setValue(static_cast<float>(width));
            box->depth.setValue(static_cast<float>(t * s));
        };
        if (displayMode_ == BoxMode) {
            boxSize(boxes_[0], widthFactor_ * s);
        } else if (displayMode_ == ThreeBoxesMode) {
            boxSize(boxes_[0], widthFactor_ * s);
            boxSize(boxes_[1], widthFactor_ * 0.5 * s);
            boxSize(boxes_[2], widthFactor_ * 0.5 * s);
            // d x (0, 0, 1), in the plane, scaled to one and a half half-widths.
            double nx = dy, ny = -dx;
            const double nl = std::hypot(nx, ny);
            // Half the middle box plus half a side box, so that the boxes touch. With a width
            // factor of 2 and scale 1 the middle one covers -1 to 1, and a side box of width 1
            // centred at 1.5 covers 1 to 2.
            const double size = widthFactor_ * 1.5 * 0.5 * s;
            // A line along z has no direction in the plane: the offsets stay 0 and the side boxes
            // lie within the middle one.
            if (nl > 0.0) {
                nx = nx / nl * size;
                ny = ny / nl * size;
            }
            // The difference runs from the last point to the first, so sideC_ lies to the left
            // when going from first to last. For a line from (0, 0) to (1, 0) it moves towards +y.
            // updateTexture() relies on this when it gives kind 1 to texture 2.
            sideC_->translation.setValue(static_cast<float>(nx), static_cast<float>(ny), 0.0f);
            sideB_->translation.setValue(static_cast<float>(-nx), static_cast<float>(-ny), 0.0f);
        } else if (displayMode_ == CylinderMode) {
            cylinder_->height.setValue(static_cast<float>(L));
            cylinder_->radius.setValue(static_cast<float>(radius_ * s));
        }
        break;
    }
    }
    // A flow hatch follows the line as a support hatch does, also on a line that is free.
    if ((hatchDrawn_ || flowHatch_ != 0) && hatchesShown()) {
        // The hatch nodes exist at this point, because setSupportHatch() makes them before either
        // condition can become true through it.
        clearSupportHatch();
        drawSupportHatch();
        drawFlowHatch();
    }
    updateTexture();
}

void Line::updateTexture() {
    // A selected line keeps its textures empty so that the select colour shows; deselect() calls
    // this method again.
    if (selected_ || !built_)
        return;
    const kfx::Shape* shape = dynamic_cast<kfx::Shape*>(object_);
    if (!shape || shape->numColors(0) == 0) {
        for (SoTexture2* t : textures_)
            clearTextureImage(t);
        return;
    }
    // Kind 0 on the line itself, kind 1 on the left side box, kind 2 on the right one.
    const int target[3] = {0, 2, 1};
    for (int kind = 0; kind < 3; ++kind) {
        const std::vector<kfx::Color*> colours = colourList(shape, kind);
        if (!colours.empty())
            setHatchImage(ownTexture(target[kind]), colours, false, "so::Line::updateTexture", 1366,
                          ".\\Line");
    }
}

void Line::setColor(unsigned packed, unsigned kinds) {
    Facet::setColor(packed, kinds);
    updateTexture();
}

// A decal image would cover the select colour, so the line's own textures are emptied.
void Line::select() {
    // The scene's empty texture is empty already, and other lines show it.
    for (int i = 0; i < 3; ++i)
        if (ownTextures_[i])
            textures_[i]->image.setValue(SbVec2s(0, 0), 0, nullptr);
    if (supportColour_)
        supportColour_->orderedRGBA.setValue(selectColor());
    Facet::select();
    showWhilePicked();
}

void Line::deselect() {
    if (supportColour_)
        supportColour_->orderedRGBA.setValue(supportGrey);
    // updateTexture() returns early while the line counts as selected, so it has to come after
    // this call.
    Facet::deselect();
    endShowWhilePicked();
    const kfx::Shape* shape = dynamic_cast<kfx::Shape*>(object_);
    if (shape && shape->numColors(0) > 0)
        updateTexture();
}

// ---- hatches ----

void Line::showBoundarySymbol(const kfx::BaseSupport& support, int kind, const geometry::Point& p,
                              const geometry::Point& q, const geometry::Vector& normal, bool single) {
    // The points serve to find the hatch's direction by identity. The pointer form of the cast
    // gives null for a point that is not a kfx::Point, and the hatch then follows the line's own
    // direction.
    setSupportHatch(&support, kind, dynamic_cast<const kfx::Point*>(&p), dynamic_cast<const kfx::Point*>(&q),
                    normal, single);
}

void Line::setSupportHatch(const kfx::Object* support, int flowKind, const kfx::Point* start,
                           const kfx::Point* end, const geometry::Vector& normal, const bool& oneSided) {
    buildHatchNodes();
    // A line drawn by hand is built before it joins the project, when there is no scene root to
    // hang its symbols in: they join it now, or they would never be shown.
    if (Project* root = sceneRoot()) {
        if (!supportSlot_.group())
            root->addSupportNode(supportSeparator_, supportSlot_);
        if (!flowSlot_.group())
            root->addFlowNode(flowSeparator_, flowSlot_);
    }
    const auto* s = dynamic_cast<const kfx::BaseSupport*>(support);
    // Turns the support type into the symbol number that drawSupportHatch() switches on, for
    // example type 4 into 1, the crosses. Null, an object of another class or an unlisted type
    // gives 0, no support symbol; a flow hatch may still be drawn.
    switch (s ? s->type() : 0) {
    case 4:
        supportHatch_ = 1;
        break;
    case 3:
        supportHatch_ = 2;
        break;
    case 1:
        supportHatch_ = 3;
        break;
    case 6:
        supportHatch_ = 4;
        break;
    case 7:
        supportHatch_ = 5;
        break;
    case 8:
        supportHatch_ = 6;
        break;
    default:
        supportHatch_ = 0;
        break;
    }
    flowHatch_ = flowKind;
    oneSided_ = oneSided;
    const kfx::Line* l = line();
    // Compares addresses, not coordinates: the hatch is reversed when the support names exactly
    // this line's two points in opposite order.
    hatchReversed_ = l && start && end && start == l->lastPoint() && end == l->firstPoint();
    hatchNormal_ = normal;
    if (hatchDrawn_)
        clearSupportHatch();
    drawSupportHatch();
    drawFlowHatch();
}

// Reads the points afresh at each drawing, so the hatch follows a moved line. Reversal swaps the
// local pointers and leaves the model untouched.
bool Line::hatchEnds(geometry::Point& p1, geometry::Point& p2) const {
    const kfx::Line* l = line();
    const kfx::Point* a = l ? l->firstPoint() : nullptr;
    const kfx::Point* b = l ? l->lastPoint() : nullptr;
    if (!a || !b)
        return false;
    if (hatchReversed_)
        std::swap(a, b);
    p1 = geometry::Point(a->x(), a->y(), a->z());
    p2 = geometry::Point(b->x(), b->y(), b->z());
    return true;
}

void Line::clearSupportHatch() {
    supportCoordinates_->point.setNum(0);
    supportLines_->coordIndex.setNum(0);
    hatchDrawn_ = false;
}

void Line::drawSupportHatch() {
    geometry::Point g1, g2;
    const bool hasEnds = supportHatch_ != 0 && hatchEnds(g1, g2);
    HatchFrame frame;
    if (!startHatch(hasEnds, g1, g2, hatchNormal_, supportCoordinates_, supportLines_, hatchStyle_,
                    settings().number(QStringLiteral("hatchWidth"), 0.25), frame) ||
        !(frame.ell > 0.0))
        return;
    const auto& [P1, P2, D, m, ell, L, w] = frame;
    const V f = D * (1.0 / ell);
    const double clearance = settings().flag(QStringLiteral("lineIsDot"), false)
                                 ? 0.0
                                 : L * 0.5 * settings().number(QStringLiteral("lineWidth"), 2.0) * 0.3;
    // A and B are opposite corners of the first symbol, d long and, for a unit normal, d high,
    // beginning at distance a along the line. One-sided symbols stand on the normal's side beyond
    // the clearance; the others straddle the line and lie at z = 0.1.
    const auto basePoints = [&](double a, double d, V& A, V& B) {
        if (oneSided_) {
            A = P1 + f * a + m * clearance;
            B = A + m * d + f * d;
        } else {
            A = (P1 + f * a - m * (d / 2)).withZ(0.1);
            B = (P1 + f * a + m * (d / 2) + f * d).withZ(0.1);
        }
    };
    Polylines out;
    unsigned short pattern = 0xFFFF;
    switch (supportHatch_) {
    case 1: { // crosses
        const double d = w * L * 0.04, h = 0.005 * L;
        // n symbols need n - 1 gaps, hence the extra h. With w = 0.25 and L = 100, d is 1 and h is
        // 0.5; a line of length 11 takes 7 crosses, which cover 10, and starts them at 0.5, so the
        // rest is split between both ends.
        const int n = symbolCount((h + ell) / (h + d));
        V A, B;
        basePoints((ell - n * (h + d) + h) * 0.5, d, A, B);
        for (int i = 0; i < n; ++i) {
            const V T = f * (i * (d + h)), W = f * d;
            const int k = out.add(A + T);
            out.add(B + T);
            out.add(A + T + W);
            out.add(B + T - W);
            out.indices.insert(out.indices.end(), {k, k + 1, -1, k + 2, k + 3, -1});
        }
        break;
    }
    case 2: { // strokes
        const double d = w * L * 0.04;
        // Strokes follow one another without gaps: with d = 1 a length of 10.4 takes 10 strokes
        // beginning at 0.2, and a line shorter than d gets none.
        const int n = symbolCount(ell / d);
        V A, B;
        basePoints((ell - n * d) * 0.5, d, A, B);
        for (int i = 0; i < n; ++i) {
            const V T = f * (i * d);
            const int k = out.add(A + T);
            out.add(B + T);
            out.indices.insert(out.indices.end(), {k, k + 1, -1});
        }
        break;
    }
    case 3: { // dash-dot line
        const double s = w * L * 0.035;
        if (oneSided_) {
            out.add(P1 + m * (0.5 * s));
            out.add(P2 + m * (0.5 * s));
        } else {
            out.add(P1.withZ(0.1));
            out.add(P2.withZ(0.1));
        }
        // A single segment carries the whole symbol; the line pattern breaks it up. The last
        // polyline of an index list needs no closing -1.
        out.indices = {0, 1};
        pattern = 0xF18F;
        break;
    }
    case 4:
    case 5: { // chevron pairs
        const double d = w * L * (supportHatch_ == 4 ? 0.04 : 0.025), h = 0.02 * L;
        const int n = symbolCount((h + ell) / (h + d));
        V A, B;
        basePoints((ell - n * (h + d) + h) * 0.5, d, A, B);
        for (int i = 0; i < n; ++i) {
            const V T = f * (i * (d + h)), W = f * d;
            const V Ai = A + T, Bi = B + T;
            // Draws a pair pointing away from each other. With d = 1, as (along, across) from A,
            // the first runs (-0.1, 0), (-0.6, 0.5), (-0.1, 1) and the second (1.1, 0), (1.6,
            // 0.5), (1.1, 1). The tips thus reach 0.6 d into the gap on either side.
            const int k = out.add(Ai - W * 0.1);
            out.add((Ai + Bi - W) * 0.5 - W * 0.6);
            out.add(Bi - W * 1.1);
            out.add(Ai + W * 1.1);
            out.add((Ai + W + Bi) * 0.5 + W * 0.6);
            out.add(Bi + W * 0.1);
            out.indices.insert(out.indices.end(), {k, k + 1, k + 2, -1, k + 3, k + 4, k + 5, -1});
        }
        break;
    }
    case 6: { // ticks
        const double d = w * L * 0.04;
        const int n = symbolCount(ell / d);
        // g is the length left over by whole steps, half of it put before the first tick. With d =
        // 1 and a length of 10.4, eleven ticks stand from 0.2 to 10.2, since the loop includes n;
        // a line shorter than d gets one tick at its middle.
        const V g = f * (ell - n * d);
        const V A = P1 - m * (d / 2) + g * 0.5, B = P1 + m * (d / 2) + g * 0.5;
        // Each tick is drawn twice, slightly above and slightly below the line's height, so that
        // one copy is in front of a face at that height from either side.
        const V e{0, 0, 0.001};
        for (int i = 0; i <= n; ++i) {
            const V T = f * (i * d);
            const int k = out.add(A + T + e);
            out.add(B + T + e);
            out.add(A + T - e);
            out.add(B + T - e);
            out.indices.insert(out.indices.end(), {k, k + 1, -1, k + 2, k + 3, -1});
        }
        break;
    }
    default:
        break;
    }
    // The style node is kept from one hatch kind to the next, so the pattern is written for solid
    // symbols too, or a former dash-dot pattern would remain.
    hatchStyle_->linePattern.setValue(pattern);
    out.write(supportCoordinates_, supportLines_);
    hatchDrawn_ = true;
}

// Works like drawSupportHatch() on the flow branch but sets no drawn flag; update() goes by
// flowHatch_ instead. Zero length is let through here because kind 1 does not divide by it.
void Line::drawFlowHatch() {
    geometry::Point g1, g2;
    const bool hasEnds = flowHatch_ != 0 && hatchEnds(g1, g2);
    HatchFrame frame;
    if (!startHatch(hasEnds, g1, g2, hatchNormal_, flowCoordinates_, flowLines_, flowStyle_,
                    settings().number(QStringLiteral("hatchWidth"), 0.25), frame))
        return;
    const auto& [P1, P2, D, m, ell, L, w] = frame;
    Polylines out;
    if (flowHatch_ == 1) {
        const double s = w * L * 0.035;
        if (oneSided_) {
            // One-sided, this line stands further out than the support's dash-dot line, at 1.1 s
            // against 0.5 s, so the two stay apart when both are drawn.
            out.add(P1 + m * (1.1 * s));
            out.add(P2 + m * (1.1 * s));
        } else {
            out.add(P1.withZ(0.1));
            out.add(P2.withZ(0.1));
        }
        out.indices = {0, 1};
        flowStyle_->linePattern.setValue(0xFF0F);
    } else if (flowHatch_ == 2 && ell > 0.0) {
        const V f = D * (1.0 / ell);
        const double d = w * L * 0.04;
        const int n = symbolCount(ell / d);
        const V g = f * (ell - n * d);
        const V A = P1 - m * (d / 2) + g * 0.5, B = P1 + m * (d / 2) + g * 0.5;
        const V e{0, 0, 0.001};
        for (int i = 0; i <= n; ++i) {
            const V T = f * (i * d);
            const int k = out.add(A + T + e);
            out.add(B + T + e);
            out.add(A + T - e);
            out.add(B + T - e);
            out.indices.insert(out.indices.end(), {k, k + 1, -1, k + 2, k + 3, -1});
        }
        flowStyle_->linePattern.setValue(0xFFFF);
    } else {
        // A kind without a drawing here, or ticks on a line of zero length, leaves the nodes empty
        // as startHatch() made them.
        return;
    }
    out.write(flowCoordinates_, flowLines_);
}

} // namespace so
