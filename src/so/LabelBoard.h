#pragma once

#include <Inventor/SbLinear.h>

#include <vector>

namespace so {

/// A rectangle on screen in pixels, y upwards.
struct LabelBox {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    /// The area this box shares with the other (square pixels).
    float sharedArea(const LabelBox& other) const;
    LabelBox moved(float dx, float dy) const { return {left + dx, bottom + dy, right + dx, top + dy}; }
};

/// The screen-sized labels of one scene (the texts of the result diagrams), placed so that they
/// stay inside the viewport and clear of one another. Each label asks for its place as it is drawn:
/// it keeps its own spot beside its anchor when that is free, else the nearest free one up or down
/// (then to the left), inside the viewport. The places hold while the camera and the viewport stay
/// as they were, so every pass of a frame and every frame after it draw the labels where the first
/// put them; another camera places them all again.
class LabelBoard {
public:
    /// The offset in pixels by which the label of that key moves from its own box (the box as the
    /// text would be drawn at its anchor) for the viewport's size and the camera's matrix.
    SbVec2f place(const void* key, const LabelBox& own, const SbVec2s& viewport, const SbMatrix& camera);
    /// Forgets the label's place (its text went or changed).
    void forget(const void* key);
    std::size_t size() const { return placed_.size(); }

    /// The offset that moves the box inside a viewport of that size (as far as it fits) and clear
    /// of every taken box, the smallest such move first; the move that overlaps least when none is
    /// clear.
    static SbVec2f freeOffset(const LabelBox& own, const std::vector<LabelBox>& taken,
                              const SbVec2s& viewport);

private:
    struct Placed {
        const void* key = nullptr;
        LabelBox own;
        SbVec2f offset;
    };
    std::vector<Placed> placed_;
    SbMatrix camera_ = SbMatrix::identity();
    SbVec2s viewport_{0, 0};
};

} // namespace so
