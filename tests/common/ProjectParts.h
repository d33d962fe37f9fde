#pragma once
// Clearing a test project of its parts.

#include "kfx/app/Project.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"

#include <vector>

namespace vireo_test {

/// Deletes the project's parts with the lines and points they hold (a part leaves its shapes to
/// whoever deletes it).
inline void deleteParts(kfx::Project& project) {
    for (kfx::Part* p : std::vector<kfx::Part*>(project.parts.elements())) {
        std::vector<kfx::Shape*> held = p->linesContainer()->elements();
        for (kfx::Shape* s : p->pointsContainer()->elements())
            held.push_back(s);
        delete p;
        for (kfx::Shape* s : held)
            delete s;
    }
}

} // namespace vireo_test
