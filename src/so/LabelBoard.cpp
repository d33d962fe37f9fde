/*
 * Fits each screen label among those already on the board. place() repeats the stored offset while
 * the viewport, the camera and the label's own box match the stored ones; otherwise it asks
 * freeOffset() for a spot clear of the other stored boxes and stores that. Labels that ask first
 * therefore take precedence, and a new camera or viewport empties the list and starts the order
 * afresh.
 */
#include "so/LabelBoard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace so {

namespace {
/// The gap kept between labels and from the viewport's edge (pixels).
constexpr float boardGap = 3.0f;
/// How far a label may move up or down from its anchor, in its own heights.
constexpr int boardSteps = 24;

// The stored box is not refreshed on a match, so a slow drift adds up against it and forces a new
// place once an edge has moved half a pixel.
bool sameLabelBox(const LabelBox& a, const LabelBox& b) {
    return std::fabs(a.left - b.left) < 0.5f && std::fabs(a.bottom - b.bottom) < 0.5f &&
           std::fabs(a.right - b.right) < 0.5f && std::fabs(a.top - b.top) < 0.5f;
}

/// The shift that brings the span [low, high] inside [0, extent], its low end first when it is
/// longer than the extent.
float insideViewport(float low, float high, float extent) {
    // With an extent of 800, a span from 700 to 805 shifts by -8 and ends at 797. A span from 10
    // to 900 cannot fit: the larger shift, -7, wins and puts its low end at 3.
    if (high > extent - boardGap)
        return std::max(extent - boardGap - high, boardGap - low);
    if (low < boardGap)
        return boardGap - low;
    return 0.0f;
}
} // namespace

float LabelBox::sharedArea(const LabelBox& other) const {
    const float w = std::min(right, other.right) - std::max(left, other.left);
    const float h = std::min(top, other.top) - std::max(bottom, other.bottom);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

SbVec2f LabelBoard::freeOffset(const LabelBox& own, const std::vector<LabelBox>& taken,
                               const SbVec2s& viewport) {
    const float width = own.right - own.left, height = own.top - own.bottom;
    const float step = 0.5f * (height + boardGap);
    // Each candidate keeps a gap around it, so that labels never touch.
    const auto padded = [](const LabelBox& b) {
        return LabelBox{b.left - boardGap, b.bottom - boardGap, b.right + boardGap, b.top + boardGap};
    };
    SbVec2f best(0.0f, 0.0f);
    float bestShared = std::numeric_limits<float>::max();
    for (int k = 0; k <= 4 * boardSteps; ++k) {
        // 0, +1, −1, +2, −2, … half heights.
        const float dy = step * static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
        // Both columns are tried at one height before the next height. For a label 17 pixels high
        // the heights run 0, 10, -10, 20, -20.
        for (const float dx : {0.0f, -(width + 2.0f * boardGap)}) {
            LabelBox box = own.moved(dx, dy);
            box =
                box.moved(insideViewport(box.left, box.right, viewport[0]), insideViewport(box.bottom, box.top, viewport[1]));
            float shared = 0.0f;
            for (const LabelBox& t : taken)
                shared += padded(box).sharedArea(t);
            if (shared <= 0.0f)
                return SbVec2f(box.left - own.left, box.bottom - own.bottom);
            if (shared < bestShared) {
                bestShared = shared;
                best.setValue(box.left - own.left, box.bottom - own.bottom);
            }
        }
    }
    return best;
}

SbVec2f LabelBoard::place(const void* key, const LabelBox& own, const SbVec2s& viewport,
                          const SbMatrix& camera) {
    if (viewport != viewport_ || !camera.equals(camera_, 1e-6f)) {
        placed_.clear();
        viewport_ = viewport;
        camera_ = camera;
    }
    auto it = std::find_if(placed_.begin(), placed_.end(), [key](const Placed& p) { return p.key == key; });
    if (it != placed_.end()) {
        if (sameLabelBox(it->own, own))
            return it->offset;
        // The outdated entry goes before the taken boxes are gathered, or the label would dodge
        // its own former place.
        placed_.erase(it);
    }
    std::vector<LabelBox> taken;
    taken.reserve(placed_.size());
    for (const Placed& p : placed_)
        taken.push_back(p.own.moved(p.offset[0], p.offset[1]));
    const SbVec2f offset = freeOffset(own, taken, viewport);
    placed_.push_back({key, own, offset});
    return offset;
}

void LabelBoard::forget(const void* key) {
    placed_.erase(
        std::remove_if(placed_.begin(), placed_.end(), [key](const Placed& p) { return p.key == key; }),
        placed_.end());
}

} // namespace so
