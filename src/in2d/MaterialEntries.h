#pragma once

#include <vector>

namespace eng {
class PhysicalDefinition;
}

namespace in2d {

/// How a slip-line takes its material terms.
struct MaterialEntryChoice {
    /// A linked slip-line of a boundary with an engineered element.
    bool linked = false;
    /// The linked slip-line owns a partner (it takes the first side).
    bool hasPartner = false;
    /// Both slip-lines of a pair take every side (the edge materials differ and a solid lies on
    /// one side of the boundary only).
    bool allSides = false;
    /// The zone's free-boundary and symmetry flags (a plain slip-line there takes none).
    bool free = false;
    bool symmetry = false;
};

/// The entries of a zone's assignment list asked for a slip-line's material terms, in list order.
/// A plain slip-line takes every material entry unless it lies on a free or symmetry boundary. Of
/// a linked pair the owner takes the entries before the engineered element and its partner those
/// after it; spacers, water regimes and the element itself are never asked.
std::vector<eng::PhysicalDefinition*> materialEntries(const std::vector<eng::PhysicalDefinition*>& list,
                                                      const MaterialEntryChoice& choice);

} // namespace in2d
