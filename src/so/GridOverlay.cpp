/*
 * Draws a rectangular grid of major, minor and axis lines with labels of constant size on screen.
 * update() either makes all styles invisible or calls rebuild(), which walks both axes from the
 * start found by GridAxis::of, collects the lines in memory and writes them to the scene nodes in
 * one go. Each label carries a callback that runs during rendering and shifts or drops it
 * according to the current zoom. Those callbacks hold plain pointers to placements and rows, so
 * both must outlive the label nodes.
 */
#include "so/GridOverlay.h"

#include "kfxcore/Compare.h"
#include "kfx/units/Units.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoDrawStyleElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>

namespace so {

namespace {
constexpr float gridZ = 0.0015f;
/// The labels' text size and their distance from the grid's edge, in screen pixels.
constexpr float labelPoints = 12.0f;
constexpr float labelGap = 6.0f;
// Upper bound on the lines of one axis, minor ones included; beyond it the grid is not drawn.
constexpr double maxLines = 1e6;

// Collects separate line segments. Each add() appends two points and the indices k, k + 1, -1,
// where -1 ends the polyline; the second segment thus gets 2, 3, -1.
struct Lines {
    std::vector<SbVec3f> points;
    std::vector<int32_t> indices;
    void add(double ax, double ay, double bx, double by) {
        const int k = static_cast<int>(points.size());
        points.emplace_back(static_cast<float>(ax), static_cast<float>(ay), gridZ);
        points.emplace_back(static_cast<float>(bx), static_cast<float>(by), gridZ);
        indices.insert(indices.end(), {k, k + 1, -1});
    }
    void write(SoCoordinate3* c, SoIndexedLineSet* l) const {
        c->point.setValues(0, static_cast<int>(points.size()), points.data());
        // setValues() overwrites from the start but does not shorten the field, so without
        // setNum() a smaller grid would keep the tail of the previous one. An empty list clears
        // the field.
        c->point.setNum(static_cast<int>(points.size()));
        l->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
        l->coordIndex.setNum(static_cast<int>(indices.size()));
    }
};

} // namespace

/// What the labels of one edge share: how far they sit off the grid in screen pixels, the
/// spacing of their lines (m), whether those lines run across x (labels below the grid) and the
/// longest label's length in characters.
struct GridOverlay::LabelRow {
    SbVec2f pixels;
    double spacing = 1.0;
    bool alongX = false;
    int characters = 1;
};

/// One label's placement, run as the label is drawn: moves it by its row's pixels whatever the
/// zoom, and leaves it out when its neighbours stand too close on screen for every label to
/// read, keeping every k-th line counted from the origin.
struct GridOverlay::LabelPlacement {
    const LabelRow* row = nullptr;
    SoNode* node = nullptr;
    // The line's number counted from the origin, negative to the left of it or below it.
    long long ordinal = 0;

    // A callback node is called for other actions too, such as picking or bounding boxes; only
    // rendering is handled. The changes made to the state end at the label's own separator.
    static void apply(void* data, SoAction* action) {
        const auto* self = static_cast<const LabelPlacement*>(data);
        if (!action->isOfType(SoGLRenderAction::getClassTypeId()) || !self->row || !self->node)
            return;
        SoState* state = action->getState();
        const SbViewVolume& volume = SoViewVolumeElement::get(state);
        const SbVec2s size = SoViewportRegionElement::get(state).getViewportSizePixels();
        if (size[0] <= 0 || size[1] <= 0)
            return;
        // Screen pixels per metre at the labels' plane, from three projected points.
        SbVec3f origin, alongX, alongY;
        // projectToScreen() returns coordinates normalised to the viewport, hence the
        // multiplication by its size in pixels below.
        volume.projectToScreen(SbVec3f(0, 0, gridZ), origin);
        volume.projectToScreen(SbVec3f(1, 0, gridZ), alongX);
        volume.projectToScreen(SbVec3f(0, 1, gridZ), alongY);
        const float perX = (alongX[0] - origin[0]) * size[0];
        const float perY = (alongY[1] - origin[1]) * size[1];
        // Both scales are divisors further down. The negated comparisons reject NaN as well as
        // zero, as a view along the plane would give.
        if (!(std::fabs(perX) > 0.0f) || !(std::fabs(perY) > 0.0f) || !std::isfinite(perX) ||
            !std::isfinite(perY))
            return;
        const LabelRow& row = *self->row;
        const double apart = row.spacing * std::fabs(row.alongX ? perX : perY);
        const double needed = row.alongX ? 0.62 * labelPoints * row.characters + labelGap : 1.2 * labelPoints;
        const long long every = apart > 0.0 ? static_cast<long long>(std::ceil(needed / apart)) : 1;
        // Counting from the origin keeps the same lines labelled while panning, and 0 is kept at
        // any step. Negative ordinals work too, since only a remainder of zero matters.
        if (every > 1 && self->ordinal % every != 0) {
            SoDrawStyleElement::set(state, self->node, SoDrawStyleElement::INVISIBLE);
            return;
        }
        // Pixels divided by pixels per metre give metres: -6 pixels at 30 pixels per metre move
        // the label by -0.2.
        SoModelMatrixElement::translateBy(state, self->node,
                                          SbVec3f(row.pixels[0] / perX, row.pixels[1] / perY, 0.0f));
    }
};

// Finds where the walk along one axis starts: a multiple of the spacing at or below lower.
// Unusable input returns the axis before first and usable are set. The negated test also refuses a
// NaN spacing; lower equal to upper is accepted.
GridAxis GridAxis::of(double lower, double upper, double spacing, int intervals) {
    GridAxis axis;
    if (!(spacing > 0.0) || intervals < 1 || !std::isfinite(lower) || !std::isfinite(upper) || upper < lower)
        return axis;
    // A spacing that cannot move either end draws nothing (and would never end a walk).
    if (lower + spacing == lower || upper + spacing == upper)
        return axis;
    // Estimates the line count: 100 m at a spacing of 0.5 with 5 intervals gives 1000.
    if ((upper - lower) / spacing * intervals > maxLines)
        return axis;
    // For lower = 2.3 and spacing 0.5 this is 2.0, for -2.3 it is -2.5. The product can round to
    // just above lower, in which case one more step back is taken.
    double first = std::floor(lower / spacing) * spacing;
    if (first > lower)
        first -= spacing;
    axis.first = first;
    axis.usable = true;
    return axis;
}

GridOverlay::GridOverlay(const GridSource& grid) : grid_(grid) {
    root_ = new SoSeparator;
    // Holds a reference of its own, so the root survives being removed from a scene until the
    // destructor releases it.
    root_->ref();
    pickStyle_ = new SoPickStyle;
    pickStyle_->style.setValue(SoPickStyle::UNPICKABLE);
    // Creates one group of nodes and stores them in the members passed by reference. Style, colour
    // and coordinates must precede the line set, because a node affects only what is traversed
    // after it.
    const auto lineGroup = [](SoSeparator*& sep, SoDrawStyle*& style, SoBaseColor*& colour,
                              SoCoordinate3*& coords, SoIndexedLineSet*& lines, float width, float grey) {
        sep = new SoSeparator;
        style = new SoDrawStyle;
        style->lineWidth.setValue(width);
        colour = new SoBaseColor;
        colour->rgb.setValue(grey, grey, grey);
        coords = new SoCoordinate3;
        lines = new SoIndexedLineSet;
        sep->addChild(style);
        sep->addChild(colour);
        sep->addChild(coords);
        sep->addChild(lines);
    };
    lineGroup(majorSeparator_, majorStyle_, majorColor_, majorCoords_, majorLines_, 1.0f, 0.6f);
    lineGroup(axesSeparator_, axesStyle_, axesColor_, axesCoords_, axesLines_, 2.0f, 0.4f);
    lineGroup(minorSeparator_, minorStyle_, minorColor_, minorCoords_, minorLines_, 0.5f, 0.9f);
    minorStyle_->linePattern.setValue(0xCCCC);
    labelSeparator_ = new SoSeparator;
    labelHolder_ = new SoSeparator;
    labelStyle_ = new SoDrawStyle;
    labelColor_ = new SoBaseColor;
    labelColor_->rgb.setValue(0.6f, 0.6f, 0.6f);
    font_ = new SoFont;
    font_->name.setValue("Microsoft Sans Serif");
    font_->size.setValue(labelPoints);
    complexity_ = new SoComplexity;
    complexity_->value.setValue(2.0f);
    // Left of the grid: the label's right end a little off the edge, its digits centred on their
    // line. Below it: centred on its line, the text's top a little under the edge.
    leftRow_ = std::make_unique<LabelRow>();
    // At 12 pixels of text this is -4.2 pixels vertically; the row below gets -18.
    leftRow_->pixels.setValue(-labelGap, -0.35f * labelPoints);
    belowRow_ = std::make_unique<LabelRow>();
    belowRow_->pixels.setValue(0.0f, -labelGap - labelPoints);
    belowRow_->alongX = true;
    // The labels move with the camera on every frame: nothing of them may be cached.
    labelSeparator_->renderCaching.setValue(SoSeparator::OFF);
    labelSeparator_->addChild(labelStyle_);
    labelSeparator_->addChild(labelColor_);
    labelSeparator_->addChild(complexity_);
    labelSeparator_->addChild(font_);
    labelSeparator_->addChild(labelHolder_);
    // First child, so that the lines and labels after it are all unpickable and do not catch
    // clicks meant for the model.
    root_->addChild(pickStyle_);
    root_->addChild(minorSeparator_);
    root_->addChild(majorSeparator_);
    root_->addChild(axesSeparator_);
    root_->addChild(labelSeparator_);
}

// clearLabels() still uses labelHolder_, so it has to run before the root lets go of its children.
// The root's own reference is dropped last.
GridOverlay::~GridOverlay() {
    majorSeparator_->removeAllChildren();
    minorSeparator_->removeAllChildren();
    clearLabels();
    axesSeparator_->removeAllChildren();
    root_->removeAllChildren();
    root_->unref();
}

// The order matters: the label separators live only through labelHolder_, so they are emptied
// before it, and the placements are freed last because the callback nodes point into them.
void GridOverlay::clearLabels() {
    for (SoSeparator* s : xLabels_)
        s->removeAllChildren();
    xLabels_.clear();
    labelHolder_->removeAllChildren();
    placements_.clear();
}

// Only the styles change; lines and labels stay in the nodes until the next rebuild().
void GridOverlay::hide() {
    for (SoDrawStyle* s : {majorStyle_, minorStyle_, axesStyle_, labelStyle_})
        s->style.setValue(SoDrawStyle::INVISIBLE);
}

void GridOverlay::update() {
    if (!grid_.showGrid()) {
        hide();
        return;
    }
    for (SoDrawStyle* s : {majorStyle_, minorStyle_, axesStyle_, labelStyle_})
        s->style.setValue(SoDrawStyle::FILLED);
    rebuild();
}

// Replaces the whole grid. If either axis is unusable the three line lists stay empty and the
// writes at the end erase what was drawn before.
void GridOverlay::rebuild() {
    const kfx::BoundingBox box = grid_.extents();
    const double x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
    const double sx = grid_.drawSpacingX(), sy = grid_.drawSpacingY();
    const int nx = grid_.xIntervals(), ny = grid_.yIntervals();
    Lines major, minor, axes;
    clearLabels();
    const GridAxis ax = GridAxis::of(x0, x1, sx, nx);
    const GridAxis ay = GridAxis::of(y0, y1, sy, ny);
    if (ax.usable && ay.usable) {
        const double mx = sx / nx, my = sy / ny;
        if (kfx::compare(y1, ">=", 0.0) && kfx::compare(y0, "<=", 0.0))
            axes.add(x0, 0.0, x1, 0.0);
        if (kfx::compare(x1, ">=", 0.0) && kfx::compare(x0, "<=", 0.0))
            axes.add(0.0, y0, 0.0, y1);
        const auto label = [&](double g) { return kfx::Units::formatQuantity(g, 0, 1.0, 'g', 6); };
        // A label: upright text of a fixed size on screen at (x, y) on the line of that ordinal,
        // placed by its row.
        const auto addLabel = [&](double x, double y, long long ordinal, const QString& text,
                                  const LabelRow& row, SoText2::Justification justification) {
            auto* sep = new SoSeparator;
            auto placement = std::make_unique<LabelPlacement>();
            placement->row = &row;
            placement->ordinal = ordinal;
            auto* place = new SoCallback;
            place->setCallback(&LabelPlacement::apply, placement.get());
            placement->node = place;
            // Moving the unique_ptr, or the vector growing later, leaves the placement at its
            // address, so the pointer given to the callback stays valid.
            placements_.push_back(std::move(placement));
            auto* t = new SoTranslation;
            t->translation.setValue(static_cast<float>(x), static_cast<float>(y), gridZ);
            auto* words = new SoText2;
            words->string.setValue(text.toUtf8().constData());
            words->justification.setValue(justification);
            // The callback goes before the text, since its shift or invisibility must already be
            // in the state when the text is drawn.
            sep->addChild(place);
            sep->addChild(t);
            sep->addChild(words);
            labelHolder_->addChild(sep);
            return sep;
        };
        // Rounding absorbs the error that repeated addition builds up: 0.30000000000000004 / 0.1
        // still gives 3.
        const auto ordinalOf = [](double g, double spacing) { return std::llround(g / spacing); };
        // Walks the same values as the labelling loop to find the longest text, so that all labels
        // of the row are thinned by the same step.
        const auto longest = [&](const GridAxis& a, double lower, double upper, double spacing) {
            int characters = 1;
            for (double g = a.first; kfx::compare(g, "<=", upper); g += spacing)
                if (kfx::compare(g, ">=", lower))
                    characters = std::max(
                        characters, static_cast<int>(label(kfx::compare(g, "==", 0.0) ? 0.0 : g).size()));
            return characters;
        };
        leftRow_->spacing = sy;
        belowRow_->spacing = sx;
        belowRow_->characters = longest(ax, x0, x1, sx);

        // Horizontal lines, labelled on the left.
        const auto minorsY = [&](double p) {
            for (int k = 1; k < ny; ++k) {
                const double y = p + k * my;
                if (kfx::compare(y, ">=", y0) && kfx::compare(y, "<=", y1))
                    minor.add(x0, y, x1, y);
            }
        };
        double previous = 0.0;
        bool any = false;
        // The walk may start below y0; that value gets no line or label but still serves as the
        // start of the first minor interval. Each pass fills the interval behind it, and the call
        // after the loop fills the last one.
        for (double g = ay.first; kfx::compare(g, "<=", y1); g += sy) {
            if (kfx::compare(g, ">=", y0)) {
                if (!kfx::compare(g, "==", 0.0))
                    major.add(x0, g, x1, g);
                else
                    g = 0.0;
                addLabel(x0, g, ordinalOf(g, sy), label(g), *leftRow_, SoText2::RIGHT);
            }
            if (any)
                minorsY(previous);
            previous = g;
            any = true;
        }
        if (any)
            minorsY(previous);

        // Vertical lines, labelled below.
        const auto minorsX = [&](double p) {
            for (int k = 1; k < nx; ++k) {
                const double x = p + k * mx;
                if (kfx::compare(x, ">=", x0) && kfx::compare(x, "<=", x1))
                    minor.add(x, y0, x, y1);
            }
        };
        // Cleared again so that the last y value left in previous is not taken for an x position.
        any = false;
        for (double f = ax.first; kfx::compare(f, "<=", x1); f += sx) {
            if (kfx::compare(f, ">=", x0)) {
                if (!kfx::compare(f, "==", 0.0))
                    major.add(f, y0, f, y1);
                else
                    f = 0.0;
                xLabels_.push_back(addLabel(f, y0, ordinalOf(f, sx), label(f), *belowRow_, SoText2::CENTER));
            }
            if (any)
                minorsX(previous);
            previous = f;
            any = true;
        }
        if (any)
            minorsX(previous);
    }
    major.write(majorCoords_, majorLines_);
    minor.write(minorCoords_, minorLines_);
    axes.write(axesCoords_, axesLines_);
}

} // namespace so
