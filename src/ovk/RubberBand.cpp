/*
 * Builds small Open Inventor scene pieces for drawing feedback: a line, a rectangle with its
 * diagonal, and snap markers. Each class is a separator that creates its child nodes once in the
 * constructor. Later calls only change field values in those nodes, such as end points, position
 * or visibility. The scene graph counts references, so child nodes belong to their parents, while
 * the red colour and the marker scale are shared and hold a reference of their own.
 */
#include "ovk/RubberBand.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoTranslation.h>

#include <vector>

namespace ovk {

namespace {
// Added to z so that the preview does not lie in the same plane as what is drawn at that height.
constexpr double lift = 0.01;

SbVec3f at(double x, double y, double z) {
    return SbVec3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Returns a new node with no reference yet; the separator that adds it as a child takes it over.
SoBaseColor* black() {
    auto* c = new SoBaseColor;
    c->rgb.setValue(0, 0, 0);
    return c;
}

SoBaseColor* sharedRed() {
    static SoBaseColor* colour = [] {
        auto* c = new SoBaseColor;
        c->rgb.setValue(1, 0, 0);
        // This extra reference keeps the node alive when the last marker goes. Without it the
        // static pointer would be left pointing at a deleted node.
        c->ref();
        return c;
    }();
    return colour;
}
} // namespace

// Both points start on the anchor, so the line has no length until setEndPoint is called. The kind
// is copied, so later changes to the caller's variable have no effect.
LineSeparator::LineSeparator(double x, double y, double z, bool infinite, const int& kind)
    : infinite_(infinite), kind_(kind), ax_(x), ay_(y), az_(z) {
    coordinates_ = new SoCoordinate3;
    coordinates_->point.set1Value(0, at(x, y, z + lift));
    coordinates_->point.set1Value(1, at(x, y, z + lift));
    colour_ = black();
    lines_ = new SoIndexedLineSet;
    // An index of -1 ends a line, so this is one segment from point 0 to point 1.
    const int32_t indices[] = {0, 1, -1};
    lines_->coordIndex.setValues(0, 3, indices);
    addChild(coordinates_);
    addChild(colour_);
    addChild(lines_);
}

LineSeparator::~LineSeparator() { removeAllChildren(); }

// A finite line moves only point 1 and stays fixed at its anchor. An infinite one rewrites both
// points, and a kind other than 0, 1 or 2 leaves them unchanged.
void LineSeparator::setEndPoint(double x, double y, double z) {
    if (!infinite_) {
        coordinates_->point.set1Value(1, at(x, y, z + lift));
        return;
    }
    switch (kind_) {
    case 2: {
        // Stretches the offset from the anchor both ways. With the anchor at x = 1 and the pointer
        // at x = 1.1, dx is 10000 and the line runs from -9999 to 10001. A pointer on the anchor
        // gives no length.
        const double dx = (x - ax_) * 100000, dy = (y - ay_) * 100000, dz = (z - az_) * 100000;
        coordinates_->point.set1Value(0, at(ax_ - dx, ay_ - dy, az_ - dz + lift));
        coordinates_->point.set1Value(1, at(ax_ + dx, ay_ + dy, az_ + dz + lift));
        break;
    }
    case 0:
        coordinates_->point.set1Value(0, at(x, -100000 * y, lift));
        coordinates_->point.set1Value(1, at(x, 100000 * y, lift));
        break;
    case 1:
        coordinates_->point.set1Value(0, at(-100000 * x, y, lift));
        coordinates_->point.set1Value(1, at(100000 * x, y, lift));
        break;
    default:
        break;
    }
}

RectangleSeparator::RectangleSeparator(double x, double y, double z) : ax_(x), ay_(y), az_(z) {
    coordinates_ = new SoCoordinate3;
    for (int i = 0; i < 4; ++i)
        coordinates_->point.set1Value(i, at(x, y, z + lift));
    colour_ = black();
    lines_ = new SoIndexedLineSet;
    // Four sides followed by the diagonal from the anchor to the opposite corner, each a separate
    // segment ended by -1.
    const int32_t indices[] = {0, 1, -1, 1, 2, -1, 2, 3, -1, 3, 0, -1, 0, 2, -1};
    lines_->coordIndex.setValues(0, 15, indices);
    addChild(coordinates_);
    addChild(colour_);
    addChild(lines_);
}

RectangleSeparator::~RectangleSeparator() { removeAllChildren(); }

// Point 0 stays on the anchor. With the anchor at (0, 0) and the pointer at (3, 2), points 1 to 3
// become (3, 0), (3, 2) and (0, 2), which keeps the order around the outline.
void RectangleSeparator::setEndPoint(double x, double y, double z) {
    coordinates_->point.set1Value(1, at(x, ay_, z + lift));
    coordinates_->point.set1Value(2, at(x, y, z + lift));
    coordinates_->point.set1Value(3, at(ax_, y, z + lift));
}

// Created on first use and kept by its own reference. A change to this node affects all markers at
// once.
SoScale* SnapMarker::sharedScale() {
    static SoScale* scale = [] {
        auto* s = new SoScale;
        s->scaleFactor.setValue(1, 1, 0);
        s->ref();
        return s;
    }();
    return scale;
}

SnapMarker::SnapMarker(const int& kind) : kind_(kind) {
    style_ = new SoDrawStyle;
    style_->lineWidth.setValue(2.0f);
    // A new marker stays hidden until showAt is called.
    style_->style.setValue(SoDrawStyle::INVISIBLE);
    translation_ = new SoTranslation;
    translation_->translation.setValue(0, 0, 1);
    coordinates_ = new SoCoordinate3;
    lines_ = new SoIndexedLineSet;
    const float s = 0.008f, h = 0.004f;
    std::vector<SbVec3f> v;
    std::vector<int32_t> segments;
    switch (kind) {
    case 2:
        v = {{-s, s, 0}, {s, s, 0}, {s, -s, 0}, {-s, -s, 0}};
        // Numbers are taken in pairs, each pair being one segment between two points of v.
        segments = {0, 1, 1, 2, 2, 3, 3, 0};
        break;
    case 4:
        v = {{-s, s, 0}, {s, s, 0}, {s, -s, 0}, {-s, -s, 0}};
        // Same corners as the square, but the sides are replaced by the diagonals 1-3 and 2-0,
        // which gives the hourglass.
        segments = {0, 1, 1, 3, 2, 3, 2, 0};
        break;
    case 8:
        v = {{0, 0, 0}, {-s, 0, 0}, {0, -s, 0}, {-s, s, 0}, {-s, -s, 0}, {s, -s, 0}};
        segments = {0, 1, 0, 2, 3, 4, 4, 5};
        break;
    case 16:
        v = {{-s, h, 0}, {s, h, 0}, {-s, -h, 0}, {s, -h, 0}, {-h, -s, 0}, {-h, s, 0}, {h, -s, 0}, {h, s, 0}};
        segments = {0, 1, 2, 3, 4, 5, 6, 7};
        break;
    case 32:
        v = {{s, s, 0}, {-s, -s, 0}, {-s, s, 0}, {s, -s, 0}};
        segments = {0, 1, 2, 3};
        break;
    default:
        break;
    }
    coordinates_->point.setValues(0, static_cast<int>(v.size()), v.data());
    // setValues can enlarge a field but does not shrink it. setNum cuts it to the exact count, so
    // an unknown kind ends up with no points instead of the node's default one.
    coordinates_->point.setNum(static_cast<int>(v.size()));
    std::vector<int32_t> indices;
    // Turns pairs into line indices: {0, 1, 1, 2} becomes {0, 1, -1, 1, 2, -1}.
    for (std::size_t i = 0; i + 1 < segments.size(); i += 2)
        indices.insert(indices.end(), {segments[i], segments[i + 1], -1});
    lines_->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    lines_->coordIndex.setNum(static_cast<int>(indices.size()));
    // Order matters, since a node affects only the siblings after it. Style, colour and transforms
    // must come before the lines, and the translation precedes the scale so that the position
    // itself is not scaled.
    addChild(style_);
    addChild(sharedRed());
    addChild(translation_);
    addChild(sharedScale());
    addChild(coordinates_);
    addChild(lines_);
}

// Releases this marker's hold on its children; the shared colour and scale live on for the other
// markers.
SnapMarker::~SnapMarker() { removeAllChildren(); }

void SnapMarker::showAt(float x, float y) {
    translation_->translation.setValue(x, y, -1);
    style_->style.setValue(SoDrawStyle::LINES);
}

void SnapMarker::hideMarker() { style_->style.setValue(SoDrawStyle::INVISIBLE); }
// The draw style is the only record of visibility, so there is no separate flag to keep in step.
bool SnapMarker::isShown() const { return style_->style.getValue() == SoDrawStyle::LINES; }

} // namespace ovk
