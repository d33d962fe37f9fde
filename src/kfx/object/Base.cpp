/*
 * Creates the root class's identity on first use and records it with a null base.
 */
#include "kfx/object/Base.h"

#include <typeinfo>

namespace kfx {

Id& Base::buildId() {
    static Id* id = [] {
        Id* created = new Id(&typeid(Base));
        Id::registerBase(&typeid(Base), nullptr, "kfx::Base::buildId");
        return created;
    }();
    return *id;
}

} // namespace kfx
