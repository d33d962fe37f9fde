/*
 * Keeps the record of selected objects in two paired lists, the selected object and the one picked
 * for it, and in a table that groups the selected ones by class. Selecting climbs from the picked
 * object by the level, asks the type filter and then adds to all three; removal has to keep the
 * pairs aligned. The pointers do not own their objects, so a mark on the object names the
 * selection that holds it, and forgetting the object clears its traces. Changes are announced by a
 * signal, which a pending flag can hold back.
 */
#include "kfx/selection/Selection.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/ProjectContext.h"

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
template <class T> int eraseAll(std::vector<T*>& list, const T* item) {
    const auto end = std::remove(list.begin(), list.end(), item);
    // Counted before the erase, which invalidates the iterator.
    const auto n = static_cast<int>(list.end() - end);
    list.erase(end, list.end());
    return n;
}
} // namespace

Selection::Selection() = default;

Selection::~Selection() {
    // Clears the marks that still point here, so that no object is left with a pointer to a
    // destroyed selection.
    for (Object* object : held_)
        if (object->heldBy_ == this)
            object->heldBy_ = nullptr;
}

void Selection::hold(Object* object) {
    if (!object || object->heldBy_ == this)
        return;
    // The former holder has to let go before the new mark is set: forget drops the object from
    // held_ only while the mark still names that selection. It also removes the object from its
    // lists and may announce a change of its own.
    if (Selection* before = object->heldBy_)
        before->forget(object);
    object->heldBy_ = this;
    held_.insert(object);
}

void Selection::takeModeOf(const Selection& other) {
    if (&other == this)
        return;
    level_ = other.level_;
    allTypes_ = other.allTypes_;
    typeFilter_ = other.typeFilter_;
    savedTypeFilter_ = other.savedTypeFilter_;
    track_ = other.track_;
}

// A change held back is not queued; hasChanged later emits once for however many there were.
void Selection::announce() {
    if (!pending_)
        emit changed();
}

// ---- selecting ----

Object* Selection::ancestor(Object* object) const {
    // Level 0 gives the object itself, level 2 its parent's parent. A parent that is not an Object
    // ends the climb with null.
    for (int step = 0; object && step < level_; ++step)
        object = dynamic_cast<Object*>(object->parent());
    return object;
}

// One enabled entry that fits is enough. With allTypes_ false and no entries, nothing is admitted.
bool Selection::admits(Object& object) const {
    if (allTypes_)
        return true;
    for (const TypeFilter& filter : typeFilter_) {
        if (!filter.enabled)
            continue;
        // An entry with a test names one kind of objects of its class ("Solid" zones): the class
        // decides, the test the kind. One without admits its class under its own name.
        if (filter.identity != Id::any() &&
            !(filter.predicate ? object.classId().isA(filter.identity) : object.isKindOf(filter.identity)))
            continue;
        if (filter.predicate && !(object.*filter.predicate)())
            continue;
        return true;
    }
    return false;
}

// The first fitting entry wins, so an object may be recorded under an entry made for another class
// it is a kind of. The pointer leads into table_ and is good only until entries are added or
// erased.
Selection::TableEntry* Selection::entryOf(const Object& object) {
    for (TableEntry& entry : table_)
        if (object.isKindOf(entry.identity))
            return &entry;
    return nullptr;
}

bool Selection::select(Object* picked) {
    Object* object = ancestor(picked);
    if (!object || !admits(*object))
        return false;
    return addPrivate(object, picked);
}

bool Selection::addPrivate(Object* object, Object* picked) {
    // Both are held before the lists grow, so a former selection has already dropped them. The
    // picked object needs the mark too, as picked_ keeps a bare pointer to it.
    hold(object);
    hold(picked);
    // Duplicates are kept: selecting an object twice lists it twice and makes its count 2.
    selected_.push_back(object);
    picked_.push_back(picked);
    if (TableEntry* entry = entryOf(*object)) {
        entry->objects.push_back(object);
        entry->count = static_cast<int>(entry->objects.size());
    } else {
        table_.push_back({object->classId(), 1, {object}});
    }
    announce();
    return true;
}

bool Selection::deselect(Object* picked) {
    Object* object = ancestor(picked);
    if (!object)
        return false;
    return removePrivate(object, picked);
}

bool Selection::removePrivate(Object* object, Object* picked) {
    // selected and picked stay paired: every addition whose selected object is this one, or whose
    // picked object is the picked one, leaves both lists.
    bool removed = false;
    // Runs backwards so that erasing a pair does not shift the ones still to be looked at.
    for (std::size_t n = selected_.size(); n-- > 0;)
        if (selected_[n] == object || picked_[n] == picked) {
            selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(n));
            picked_.erase(picked_.begin() + static_cast<std::ptrdiff_t>(n));
            removed = true;
        }
    if (!removed)
        return false;
    TableEntry* entry = entryOf(*object);
    if (!entry) {
        diagnostic("object type was not found in the selection table", "kfx::Selection::removePrivate",
                   __LINE__, __FILE__);
        return true;
    }
    // Drops all records of the object, as the loop above does: one selected twice goes from 2 to 0
    // in a single call.
    eraseAll(entry->objects, object);
    entry->count = static_cast<int>(entry->objects.size());
    // The entry's distance from the start of the table is its index; an entry without objects does
    // not stay.
    if (entry->count == 0)
        table_.erase(table_.begin() + (entry - table_.data()));
    announce();
    return true;
}

bool Selection::reselect(Object* picked) {
    Object* object = ancestor(picked);
    if (!object)
        return false;
    // The entries of the object's class leave with every object recorded under them.
    for (TableEntry* entry = entryOf(*object); entry; entry = entryOf(*object)) {
        // A copy, because erasing the entry destroys its list. The loop looks again after each
        // erase, since a further entry may fit the object, and ends because the table shrinks with
        // each pass.
        const std::vector<Object*> members = entry->objects;
        table_.erase(table_.begin() + (entry - table_.data()));
        for (Object* member : members)
            for (std::size_t n = selected_.size(); n-- > 0;)
                if (selected_[n] == member) {
                    selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(n));
                    picked_.erase(picked_.begin() + static_cast<std::ptrdiff_t>(n));
                }
    }
    for (std::size_t n = selected_.size(); n-- > 0;)
        if (selected_[n] == object || picked_[n] == picked) {
            selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(n));
            picked_.erase(picked_.begin() + static_cast<std::ptrdiff_t>(n));
        }
    // The removals above emit nothing themselves, so a successful exchange is announced by select
    // alone.
    return select(picked);
}

void Selection::forget(const Object* object) {
    // The mark is read from the object, so its memory must still be valid here. A mark naming
    // another selection is left alone.
    if (object && object->heldBy_ == this) {
        const_cast<Object*>(object)->heldBy_ = nullptr;
        held_.erase(const_cast<Object*>(object));
    }
    bool removed = false;
    for (std::size_t n = selected_.size(); n-- > 0;)
        if (selected_[n] == object || picked_[n] == object) {
            selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(n));
            picked_.erase(picked_.begin() + static_cast<std::ptrdiff_t>(n));
            removed = true;
        }
    // Entries are searched by pointer, without asking the object for its class, so this does not
    // depend on what it can still answer while being destroyed.
    for (std::size_t n = table_.size(); n-- > 0;) {
        TableEntry& entry = table_[n];
        if (eraseAll(entry.objects, object) > 0) {
            entry.count = static_cast<int>(entry.objects.size());
            if (entry.count == 0)
                table_.erase(table_.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    // Leaving the saved list alone is not announced; only a loss from the selected pairs is.
    eraseAll(saved_, object);
    if (removed)
        announce();
}

// ---- queries ----

int Selection::size() const {
    int total = 0;
    for (const TableEntry& entry : table_)
        total += entry.count;
    return total;
}

bool Selection::contains(const Object* object) const {
    // Looks at selected objects, not picked ones: at level 1 the picked object's parent is found,
    // the picked object itself is not.
    return std::find(selected_.begin(), selected_.end(), object) != selected_.end();
}

// The pointer leads into this selection's own lists, so it must not be kept across a change.
const std::vector<Object*>* Selection::selectedOfType(const Id& identity) const {
    if (identity == Id::any())
        return &selected_;
    for (const TableEntry& entry : table_)
        if (entry.identity == identity && entry.identity.name() == identity.name())
            return &entry.objects;
    return nullptr;
}

bool Selection::isProjectSelected() const {
    // The count comes from the table and the object from the list, so the list is checked for
    // itself before front() is used.
    if (size() != 1 || selected_.empty() || !selected_.front())
        return false;
    return dynamic_cast<const ProjectContext*>(selected_.front()) != nullptr;
}

// ---- level and filter ----

void Selection::setLevel(int level) {
    // Cleared while the old level still holds: deselecting finds the ancestor through level_, and
    // a new level would lead to objects other than those recorded.
    clear();
    level_ = level;
}

void Selection::removeType(const TypeFilter& filter) {
    // Equality includes the enabled flag, so an entry that was switched off is not found by an
    // enabled filter.
    const auto at = std::find(typeFilter_.begin(), typeFilter_.end(), filter);
    if (at != typeFilter_.end())
        typeFilter_.erase(at);
}

void Selection::setTypeEnabled(int index, bool enabled) {
    if (index >= 0 && static_cast<std::size_t>(index) < typeFilter_.size())
        typeFilter_[static_cast<std::size_t>(index)].enabled = enabled;
}

void Selection::clearTypes() {
    allTypes_ = true;
    typeFilter_.clear();
}

void Selection::suspendTypes() {
    // A second call before the filter is restored overwrites the kept one with whatever is in the
    // filter by then.
    savedTypeFilter_ = typeFilter_;
    typeFilter_.clear();
    allTypes_ = false;
}

const std::vector<Selection::TypeFilter>& Selection::restoreTypes() {
    // The entries are back in the list, but admits does not consult them until allTypes_ is set to
    // false.
    allTypes_ = true;
    typeFilter_ = savedTypeFilter_;
    return typeFilter_;
}

// Emits nothing and does not call the objects' own deselect. The marks in held_ and the shown flag
// stay as they are.
void Selection::reset() {
    selected_.clear();
    picked_.clear();
    table_.clear();
    saved_.clear();
    typeFilter_.clear();
    savedTypeFilter_.clear();
    allTypes_ = true;
    level_ = 0;
    track_ = true;
    declinedDuringEvent_ = false;
    pending_ = false;
}

// ---- slots ----

void Selection::hasChanged() {
    // The flag is cleared after the signal, so while a change is pending, updates made by
    // listeners during it are not announced again.
    emit changed();
    pending_ = false;
}

void Selection::update() { announce(); }

void Selection::clear() {
    if (ViewerSelection* viewer = shown_ ? ViewFactory::viewerSelection() : nullptr)
        viewer->deselectAll();
    // Deselecting changes picked_, so the loop runs over a copy. The search compares pointers
    // only, and an object that has left the list meanwhile is passed over without being touched.
    const std::vector<Object*> picked = picked_;
    for (Object* object : picked)
        if (std::find(picked_.begin(), picked_.end(), object) != picked_.end())
            object->deselect();
    table_.clear();
    emit changed();
    pending_ = false;
}

void Selection::saveSelection() { saved_ = selected_; }

void Selection::loadSelection() {
    // Copied and checked like the picked objects in clear. What is already selected stays, and the
    // saved objects are added to it.
    const std::vector<Object*> saved = saved_;
    for (Object* object : saved)
        if (std::find(saved_.begin(), saved_.end(), object) != saved_.end())
            object->select();
}

} // namespace kfx
