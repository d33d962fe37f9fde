#include "so/GridOverlay.h"

#include "kfx/core/Compare.h"
#include "kfx/units/Units.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

namespace so {

namespace {
constexpr float gridZ = 0.0015f;
constexpr double maxLines = 1e6;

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
        c->point.setNum(static_cast<int>(points.size()));
        l->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
        l->coordIndex.setNum(static_cast<int>(indices.size()));
    }
};

/// Measures texts with one temporary SoText3 in the grid's font.
class TextMeasure {
public:
    explicit TextMeasure(float size) {
        root_ = new SoSeparator;
        root_->ref();
        auto* style = new SoFontStyle;
        style->size.setValue(size);
        text_ = new SoText3;
        root_->addChild(style);
        root_->addChild(text_);
    }
    ~TextMeasure() { root_->unref(); }
    void measure(const QString& s, double& width, double& height) {
        text_->string.setValue(s.toUtf8().constData());
        SoGetBoundingBoxAction action{SbViewportRegion()};
        action.apply(root_);
        const SbBox3f box = action.getBoundingBox();
        if (box.isEmpty()) {
            width = height = 0.0;
            return;
        }
        float dx = 0, dy = 0, dz = 0;
        box.getSize(dx, dy, dz);
        width = dx;
        height = dy;
    }

private:
    SoSeparator* root_ = nullptr;
    SoText3* text_ = nullptr;
};
} // namespace

GridAxis GridAxis::of(double lower, double upper, double spacing, int intervals) {
    GridAxis axis;
    if (!(spacing > 0.0) || intervals < 1 || !std::isfinite(lower) || !std::isfinite(upper) || upper < lower)
        return axis;
    // A spacing that cannot move either end draws nothing (and would never end a walk).
    if (lower + spacing == lower || upper + spacing == upper)
        return axis;
    if ((upper - lower) / spacing * intervals > maxLines)
        return axis;
    double first = std::floor(lower / spacing) * spacing;
    if (first > lower)
        first -= spacing;
    axis.first = first;
    axis.usable = true;
    return axis;
}

GridOverlay::GridOverlay(const GridSource& grid) : grid_(grid) {
    root_ = new SoSeparator;
    root_->ref();
    pickStyle_ = new SoPickStyle;
    pickStyle_->style.setValue(SoPickStyle::UNPICKABLE);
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
    font_->size.setValue(0.1f);
    complexity_ = new SoComplexity;
    complexity_->value.setValue(2.0f);
    labelSeparator_->addChild(labelStyle_);
    labelSeparator_->addChild(labelColor_);
    labelSeparator_->addChild(complexity_);
    labelSeparator_->addChild(font_);
    labelSeparator_->addChild(labelHolder_);
    root_->addChild(pickStyle_);
    root_->addChild(minorSeparator_);
    root_->addChild(majorSeparator_);
    root_->addChild(axesSeparator_);
    root_->addChild(labelSeparator_);
}

GridOverlay::~GridOverlay() {
    majorSeparator_->removeAllChildren();
    minorSeparator_->removeAllChildren();
    clearLabels();
    axesSeparator_->removeAllChildren();
    root_->removeAllChildren();
    root_->unref();
}

void GridOverlay::clearLabels() {
    for (SoSeparator* s : xLabels_)
        s->removeAllChildren();
    xLabels_.clear();
    labelHolder_->removeAllChildren();
}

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
        const double cx = std::floor((x1 - x0) / sx) + 1, cy = std::floor((y1 - y0) / sy) + 1;
        const float fontSize = 0.02f * std::min(static_cast<float>(cx * sx), static_cast<float>(cy * sy));
        font_->size.setValue(fontSize);
        if (kfx::compare(y1, ">=", 0.0) && kfx::compare(y0, "<=", 0.0))
            axes.add(x0, 0.0, x1, 0.0);
        if (kfx::compare(x1, ">=", 0.0) && kfx::compare(x0, "<=", 0.0))
            axes.add(0.0, y0, 0.0, y1);
        TextMeasure measure(fontSize);
        double w0 = 0, h0 = 0;
        measure.measure(QStringLiteral("0"), w0, h0);
        const auto label = [&](double g) { return kfx::Units::formatQuantity(g, 0, 1.0, 'g', 6); };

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
        for (double g = ay.first; kfx::compare(g, "<=", y1); g += sy) {
            if (kfx::compare(g, ">=", y0)) {
                if (!kfx::compare(g, "==", 0.0))
                    major.add(x0, g, x1, g);
                else
                    g = 0.0;
                const QString text = label(g);
                double w = 0, h = 0;
                measure.measure(text, w, h);
                auto* sep = new SoSeparator;
                auto* t = new SoTranslation;
                t->translation.setValue(static_cast<float>(x0 - w - w0), static_cast<float>(g - h / 2),
                                        gridZ);
                auto* words = new SoText3;
                words->string.setValue(text.toUtf8().constData());
                sep->addChild(t);
                sep->addChild(words);
                labelHolder_->addChild(sep);
            }
            if (any)
                minorsY(previous);
            previous = g;
            any = true;
        }
        if (any)
            minorsY(previous);

        // Vertical lines, labelled below, reading upwards.
        const auto minorsX = [&](double p) {
            for (int k = 1; k < nx; ++k) {
                const double x = p + k * mx;
                if (kfx::compare(x, ">=", x0) && kfx::compare(x, "<=", x1))
                    minor.add(x, y0, x, y1);
            }
        };
        any = false;
        for (double f = ax.first; kfx::compare(f, "<=", x1); f += sx) {
            if (kfx::compare(f, ">=", x0)) {
                if (!kfx::compare(f, "==", 0.0))
                    major.add(f, y0, f, y1);
                else
                    f = 0.0;
                const QString text = label(f);
                double w = 0, h = 0;
                measure.measure(text, w, h);
                auto* sep = new SoSeparator;
                auto* t = new SoTranslation;
                t->translation.setValue(static_cast<float>(f), static_cast<float>(y0 - w / 2 - w0), gridZ);
                auto* turn = new SoRotation;
                turn->rotation.setValue(SbVec3f(0, 0, 1), static_cast<float>(M_PI / 2));
                auto* centre = new SoTranslation;
                centre->translation.setValue(static_cast<float>(-w / 2), static_cast<float>(-h / 2), gridZ);
                auto* words = new SoText3;
                words->string.setValue(text.toUtf8().constData());
                sep->addChild(t);
                sep->addChild(turn);
                sep->addChild(centre);
                sep->addChild(words);
                labelHolder_->addChild(sep);
                xLabels_.push_back(sep);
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
