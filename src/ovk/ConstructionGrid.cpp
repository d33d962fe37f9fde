/*
 * Computes the grid's extents and line spacings for its overlay, and snaps or constrains single
 * points. Two boxes carry the state: extentsBox_ holds the typed or model extents, and gridBox_ is
 * derived from it by rounding outward. With automatic extents on, extents() refreshes both from
 * the project before answering, which is why they are mutable and why a read can change them. The
 * setters only store values, so update() must follow them before the drawing is rebuilt. stepsDown
 * is the arithmetic shared by rounding and snapping.
 */
#include "ovk/ConstructionGrid.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Compare.h"
#include "kfx/units/Units.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

namespace ovk {

namespace {
/// How many times s can be taken from x > 0 while x > s: the smallest n >= 0 with x - n s <= s,
/// found by division and settled by comparison.
double stepsDown(double x, double s) {
    // For x = 0.5 and s = 0.2 the division gives ceil(1.5) = 2, leaving 0.1. A whole multiple
    // keeps one spacing back: x = 3, s = 1 gives 2, not 3. The two comparisons below correct a
    // quotient that rounding pushed one step off.
    double n = std::max(0.0, std::ceil(x / s - 1.0));
    if (x - n * s > s)
        n += 1.0;
    else if (n > 0.0 && x - (n - 1.0) * s <= s)
        n -= 1.0;
    return n;
}

// The last test rejects a coordinate so large that adding the spacing is lost in rounding, where
// no line could be told from the next.
bool usableSpacing(double x, double s) { return s > 0.0 && std::isfinite(x) && x + s != x; }
} // namespace

ConstructionGrid::ConstructionGrid(const so::ViewSettings& settings) {
    imperial_ = settings.flag(QStringLiteral("isImperialUnits"), false);
    xSpacing_ = settings.number(QStringLiteral("xSpacing"), 0.2);
    ySpacing_ = settings.number(QStringLiteral("ySpacing"), 0.2);
    showGrid_ = settings.flag(QStringLiteral("showGrid"), false);
    xIntervals_ = settings.integer(QStringLiteral("xIntervals"), 4);
    yIntervals_ = settings.integer(QStringLiteral("yIntervals"), 4);
    autoCalculateExtents_ = settings.flag(QStringLiteral("autoCalculateExtents"), false);
    // Written to the box directly, because the bound setters ignore values once
    // autoCalculateExtents_ has been read as true.
    extentsBox_.setMinX(settings.number(QStringLiteral("minExtentX"), -1.0));
    extentsBox_.setMinY(settings.number(QStringLiteral("minExtentY"), -1.0));
    extentsBox_.setMaxX(settings.number(QStringLiteral("maxExtentX"), 1.0));
    extentsBox_.setMaxY(settings.number(QStringLiteral("maxExtentY"), 1.0));
    overlay_ = std::make_unique<so::GridOverlay>(*this);
}

ConstructionGrid::~ConstructionGrid() = default;

void ConstructionGrid::setMinExtentX(const double& v) {
    if (!autoCalculateExtents_)
        extentsBox_.setMinX(v);
}
void ConstructionGrid::setMinExtentY(const double& v) {
    if (!autoCalculateExtents_)
        extentsBox_.setMinY(v);
}
void ConstructionGrid::setMaxExtentX(const double& v) {
    if (!autoCalculateExtents_)
        extentsBox_.setMaxX(v);
}
void ConstructionGrid::setMaxExtentY(const double& v) {
    if (!autoCalculateExtents_)
        extentsBox_.setMaxY(v);
}

void ConstructionGrid::setExtents(const kfx::BoundingBox& box) {
    if (!autoCalculateExtents_)
        extentsBox_ = box;
}

kfx::BoundingBox ConstructionGrid::extents() const {
    if (!autoCalculateExtents_)
        return extentsBox_;
    extentsFromModel();
    computeGridBox();
    return gridBox_;
}

kfx::BoundingBox ConstructionGrid::modelExtents() const {
    // Both boxes are overwritten by the two calls below, so they are put aside here and restored
    // after the result is copied.
    const kfx::BoundingBox typed = extentsBox_, rounded = gridBox_;
    extentsFromModel();
    computeGridBox();
    const kfx::BoundingBox result = gridBox_;
    extentsBox_ = typed;
    gridBox_ = rounded;
    return result;
}

void ConstructionGrid::setXSpacing(const double& s) { xSpacing_ = s < 0.1 ? 0.1 : s; }
void ConstructionGrid::setYSpacing(const double& s) { ySpacing_ = s < 0.1 ? 0.1 : s; }

double ConstructionGrid::effectiveXSpacing() const {
    return autoCalculateExtents_ && imperial_ ? 0.3048 : xSpacing_;
}
double ConstructionGrid::effectiveYSpacing() const {
    return autoCalculateExtents_ && imperial_ ? 0.3048 : ySpacing_;
}

double ConstructionGrid::readableSpacing(double a, double b) const {
    if (autoCalculateExtents_ && imperial_)
        b = 0.3048;
    if (!(b > 0.0) || !(a > 0.0) || a / b < 100.0)
        return b;
    if (imperial_) {
        const double feet = kfx::Units::unscale(a, 0);
        return std::pow(10.0, std::floor(std::log10(feet)) - 1.0) * 0.3048;
    }
    // An extent of 250 at spacing 1 gives floor(2.39) - 1 = 1 and so lines every 10.
    return std::pow(10.0, std::floor(std::log10(a)) - 1.0);
}

double ConstructionGrid::drawSpacingX() const {
    const kfx::BoundingBox box = extents();
    return readableSpacing(box.width(), effectiveXSpacing());
}

double ConstructionGrid::drawSpacingY() const {
    const kfx::BoundingBox box = extents();
    return readableSpacing(box.height(), effectiveYSpacing());
}

void ConstructionGrid::extentsFromModel() const {
    kfx::Application* app = kfx::Application::instance();
    kfx::Project* project = app ? app->project() : nullptr;
    if (!project)
        return;
    project->updateBoundingBox();
    const kfx::BoundingBox box = project->boundingBox();
    if (!box.isEmpty())
        extentsBox_ = box;
}

void ConstructionGrid::computeGridBox() const {
    const auto lower = [](double m, double s) {
        if (!usableSpacing(m, s))
            return m;
        // For s = 1, a minimum of 2.5 gives 1, 0 gives -2 and -2.5 gives -4.
        if (m > 0.0)
            return (stepsDown(m, s) - 1.0) * s;
        return -(stepsDown(-m, s) + 2.0) * s;
    };
    const auto upper = [](double M, double s) {
        if (!usableSpacing(M, s))
            return M;
        // For s = 1, a maximum of 2.5 or 3 gives 4, 0 gives 1 and -2.5 gives -1.
        if (M > 0.0)
            return (stepsDown(M, s) + 2.0) * s;
        return (1.0 - stepsDown(-M, s)) * s;
    };
    gridBox_.setMinX(lower(extentsBox_.minX(), xSpacing_));
    gridBox_.setMaxX(upper(extentsBox_.maxX(), xSpacing_));
    gridBox_.setMinY(lower(extentsBox_.minY(), ySpacing_));
    gridBox_.setMaxY(upper(extentsBox_.maxY(), ySpacing_));
}

void ConstructionGrid::update() {
    if (autoCalculateExtents_)
        extentsFromModel();
    overlay_->update();
}

SoSeparator* ConstructionGrid::node() const { return overlay_->root(); }

bool snapToGrid(double w, double s, int n, double& snapped) {
    if (n < 1 || !usableSpacing(w, s))
        return false;
    const double sigma = w >= 0.0 ? 1.0 : -1.0;
    // With w = 2.3, s = 1 and n = 4, g is 2, h is 3 and the result is 2.25. For w = 2, g is 1, so
    // the line that w lies on is found only as h.
    const double k = stepsDown(std::fabs(w), s);
    const double g = sigma * k * s;
    const double h = g + sigma * s;
    double best = g;
    for (int i = 1; i < n; ++i) {
        const double c = g + sigma * i * (s / n);
        if (std::fabs(c - w) < std::fabs(best - w))
            best = c;
    }
    if (std::fabs(best - w) > std::fabs(h - w))
        best = h;
    snapped = best;
    return true;
}

void constrainOrtho(double ax, double ay, double& x, double& y) {
    const double vx = x - ax, vy = y - ay;
    if (kfx::compare(vx, "==", 0.0) && kfx::compare(vy, "==", 0.0))
        return;
    double angle = std::atan2(vy, vx);
    if (angle < 0.0)
        angle += 2.0 * M_PI;
    // The angle in eighths of a turn, 0 to 8; a movement of (1, 2) gives about 1.41, so it is
    // vertical and x returns to the anchor.
    const double a = angle / (M_PI / 4.0);
    const bool horizontal = (a >= 0.0 && a <= 1.0) || (a >= 3.0 && a <= 5.0) || (a >= 7.0 && a <= 8.0);
    if (horizontal)
        y = ay;
    else
        x = ax;
}

} // namespace ovk
