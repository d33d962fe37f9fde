#include "kfx/selection/Selection.h"

#include "kfx/object/Object.h"

#include <algorithm>

namespace kfx {

namespace {
Selection* theSelection = nullptr;
}

Selection& Selection::instance() {
    if (!theSelection)
        theSelection = new Selection();
    return *theSelection;
}

bool Selection::exists() { return theSelection != nullptr; }

Object* Selection::ancestor(Object* object) const {
    for (int step = 0; object && step < level_; ++step)
        object = dynamic_cast<Object*>(object->parent());
    return object;
}

bool Selection::accepts(const Object& object) const {
    if (filter_.empty())
        return true;
    return std::any_of(filter_.begin(), filter_.end(), [&](const Entry& entry) {
        return object.isKindOf(entry.id) && (!entry.test || entry.test(object));
    });
}

bool Selection::add(Object* object) {
    Object* target = ancestor(object);
    if (!target || !accepts(*target))
        return false;
    if (alternative_) {
        if (pickHandler_)
            pickHandler_(*target);
        return false;
    }
    if (!contains(target))
        selected_.push_back(target);
    return true;
}

bool Selection::remove(Object* object) {
    Object* target = ancestor(object);
    if (!target)
        return false;
    const auto end = std::remove(selected_.begin(), selected_.end(), target);
    const bool removed = end != selected_.end();
    selected_.erase(end, selected_.end());
    return removed;
}

void Selection::forget(const Object* object) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), object), selected_.end());
}

bool Selection::contains(const Object* object) const {
    return std::find(selected_.begin(), selected_.end(), object) != selected_.end();
}

void Selection::addFilter(const Id& id, Test test) { filter_.push_back({id, std::move(test)}); }

void Selection::setAlternativeMode(bool on, PickHandler handler) {
    alternative_ = on;
    pickHandler_ = std::move(handler);
}

} // namespace kfx
