#pragma once

#include "kfx/object/Id.h"

#include <functional>
#include <vector>

namespace kfx {

class Object;

/// The selected model objects. Objects are selected at a level: adding an object selects its
/// ancestor that many parent steps up, if the class filter accepts it.
class Selection {
public:
    using Test = std::function<bool(const Object&)>;
    using PickHandler = std::function<void(Object&)>;

    virtual ~Selection() = default;
    /// The single selection, created on first use.
    static Selection& instance();
    /// Whether the selection was created yet.
    static bool exists();

    /// Adds the ancestor at the current level when the filter accepts it; false when nothing was
    /// added. In the alternative mode, objects the filter accepts go to the pick handler and the
    /// answer is false.
    bool add(Object* object);
    /// Removes the ancestor at the current level; true when it was selected and is removed.
    bool remove(Object* object);
    /// Drops every entry of an object that is being destroyed.
    void forget(const Object* object);
    bool contains(const Object* object) const;
    const std::vector<Object*>& objects() const { return selected_; }
    void clear() { selected_.clear(); }

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    /// Accepts objects whose class is of the identity (Object::isKindOf) and passes the optional
    /// test. An empty filter accepts everything.
    void addFilter(const Id& id, Test test = nullptr);
    void clearFilter() { filter_.clear(); }
    void setAlternativeMode(bool on, PickHandler handler = nullptr);

private:
    Object* ancestor(Object* object) const;
    bool accepts(const Object& object) const;

    struct Entry {
        Id id;
        Test test;
    };
    std::vector<Object*> selected_;
    std::vector<Entry> filter_;
    int level_ = 0;
    bool alternative_ = false;
    PickHandler pickHandler_;
};

} // namespace kfx
