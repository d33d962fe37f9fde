#pragma once

#include "kfx/part/ContainerOfContainers.h"
#include "kfx/part/Part.h"

#include <functional>

namespace kfx {

/// Visits every shape the part holds, then the shapes of its sub-parts, depth first.
inline void forEachShape(Part& part, const std::function<void(Shape&)>& visit) {
    if (ContainerOfContainers<Shape>* containers = part.shapeContainers())
        for (IteratorOfIterators<Shape> it(containers); !it.atEnd(); ++it)
            if (Shape* s = *it)
                visit(*s);
    if (Container<Part>* parts = part.partsContainer())
        for (Part* p : parts->elements())
            if (p)
                forEachShape(*p, visit);
}

} // namespace kfx
