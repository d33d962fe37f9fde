/*
 * Picks from a zone's assignment list the entries whose material terms a slip-line takes, with the
 * soil nail entry dividing the list between the two slip-lines of a linked pair.
 */
#include "in2d/MaterialEntries.h"

#include "in2d/PhysicalDefinition.h"
#include "lo/PhysicalDefinition.h"

namespace in2d {

std::vector<eng::PhysicalDefinition*> materialEntries(const std::vector<eng::PhysicalDefinition*>& list,
                                                      const MaterialEntryChoice& choice) {
    std::vector<eng::PhysicalDefinition*> asked;
    if (!choice.linked) {
        if (choice.free || choice.symmetry)
            return asked;
        for (eng::PhysicalDefinition* d : list)
            if (dynamic_cast<lo::PhysicalDefinition*>(d) || dynamic_cast<PhysicalDefinition*>(d))
                asked.push_back(d);
        return asked;
    }
    bool pastElement = false;
    for (eng::PhysicalDefinition* d : list) {
        auto* entry = dynamic_cast<PhysicalDefinition*>(d);
        if (!entry)
            continue;
        if (entry->isSoilNail()) {
            pastElement = true;
            continue;
        }
        // For a list A, nail, B the owner of the partner gets A, the partner gets B, and allSides
        // gives both; without a nail the partner gets nothing.
        if ((choice.hasPartner && !pastElement) || (!choice.hasPartner && pastElement) || choice.allSides)
            asked.push_back(d);
    }
    return asked;
}

} // namespace in2d
