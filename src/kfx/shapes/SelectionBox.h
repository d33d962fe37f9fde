#pragma once

namespace kfx {

class BoundingBox;
class Selection;

/// The box of the shapes of the selected objects; points widened by pointSize × the diagonal of
/// the open project's box. Empty (minima 1e30, maxima −1e30) for an empty selection.
void selectionBoundingBox(const Selection& selection, BoundingBox& box);

} // namespace kfx
