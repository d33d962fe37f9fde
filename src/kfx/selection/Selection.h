#pragma once

#include "kfx/object/Id.h"
#include "kfx/object/Object.h"

#include <QObject>

#include <unordered_set>
#include <vector>

namespace kfx {

class Object;

/// The record of one project's model objects the user has selected, oldest first, counted per
/// class identity. Each project owns one (ProjectContext::selection); objects select and deselect
/// themselves through their own select and deselect operations, which call the selection of
/// their own project. The selection level selects the ancestor that many parent steps above the
/// picked object; the type filter decides which classes may be selected at all (the level, the
/// filter and tracking are the window's way of selecting: takeModeOf carries them to the next
/// project shown). Every change is announced through changed(), except while changePending is
/// set. GUI thread only.
class Selection : public QObject {
    Q_OBJECT

public:
    /// One class identity that has selected objects.
    struct TableEntry {
        Id identity;
        /// Equals the number of entries of objects.
        int count = 0;
        std::vector<Object*> objects;
    };

    /// One admitted class. With a predicate, the entry names one kind of objects of its class
    /// (zones "Vertex", "Boundary", "Solid"): an object of the class or a derived one is admitted
    /// when the predicate answers true for it, whatever the identity's name.
    struct TypeFilter {
        using Predicate = bool (Object::*)() const;
        bool enabled = true;
        Id identity = Id::any();
        Predicate predicate = nullptr;

        bool operator==(const TypeFilter& other) const {
            return enabled == other.enabled && identity == other.identity && predicate == other.predicate;
        }
    };

    Selection();
    ~Selection() override;

    /// Adds the ancestor `level` steps above the picked object when the filter admits it; false
    /// when the parent chain is too short or the filter refuses. Nothing checks whether the
    /// object is selected already.
    bool select(Object* picked);
    /// Removes the ancestor `level` steps above the picked object. False when the parent chain is
    /// too short or that object is not selected.
    bool deselect(Object* picked);
    /// Drops the table entries of the picked object's ancestor at the current level, with their
    /// objects, and selects the picked object again.
    bool reselect(Object* picked);
    /// Drops every trace of an object that is being destroyed, the saved selection included.
    void forget(const Object* object);
    /// The selection that took the object in last, null when none did (or it is gone): the one
    /// that may hold it.
    static Selection* holding(const Object& object) { return object.heldBy_; }

    std::vector<Object*>::const_iterator begin() const { return selected_.begin(); }
    std::vector<Object*>::const_iterator end() const { return selected_.end(); }
    const std::vector<Object*>& objects() const { return selected_; }
    const std::vector<Object*>& pickedObjects() const { return picked_; }
    const std::vector<TableEntry>& selectionTable() const { return table_; }
    const std::vector<Object*>& savedSelection() const { return saved_; }
    /// The sum of the counts of the table entries.
    int size() const;
    bool isEmpty() const { return selected_.empty(); }
    bool contains(const Object* object) const;
    /// Id::any: the whole selection. Otherwise the objects of the first table entry of the same
    /// class and identity name; null when there is none.
    const std::vector<Object*>* selectedOfType(const Id& identity) const;
    /// Exactly one object is selected and it is a project.
    bool isProjectSelected() const;

    int level() const { return level_; }
    /// Clears the selection, then stores the level.
    void setLevel(int level);

    bool allTypes() const { return allTypes_; }
    void setAllTypes(bool all) { allTypes_ = all; }
    const std::vector<TypeFilter>& typeFilter() const { return typeFilter_; }
    void addType(const TypeFilter& filter) { typeFilter_.push_back(filter); }
    /// Removes the first equal entry; an entry not in the filter changes nothing.
    void removeType(const TypeFilter& filter);
    /// An index outside the filter changes nothing.
    void setTypeEnabled(int index, bool enabled);
    /// Admits every class again: allTypes true and no entries.
    void clearTypes();
    /// Keeps the filter aside and admits nothing until classes are added.
    void suspendTypes();
    /// Puts the kept filter back with allTypes true and answers it.
    const std::vector<TypeFilter>& restoreTypes();

    bool changePending() const { return pending_; }
    void setChangePending(bool pending) { pending_ = pending; }
    /// Takes the way of selecting of another selection: level, type filter (and the kept one),
    /// tracking. What is selected stays as it is.
    void takeModeOf(const Selection& other);
    bool track() const { return track_; }
    void setTrack(bool track) { track_ = track; }
    /// Set when the user declined a lengthy calculation that selecting an object offered during
    /// the selection event being handled, so that the event asks no more; the viewer clears it
    /// before and after every selection event.
    bool declinedDuringEvent() const { return declinedDuringEvent_; }
    void setDeclinedDuringEvent(bool declined) { declinedDuringEvent_ = declined; }
    /// Whether the window shows this selection: only then does clearing it clear the viewer's
    /// highlights too. Set by the window's ShownProject.
    bool isShown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

    /// Back to its start: nothing selected or saved, level 0, every class admitted, no change
    /// pending, nothing declined.
    void reset();

signals:
    void changed();

public slots:
    /// Emits changed() and clears changePending.
    void hasChanged();
    /// Emits changed() unless a change is pending.
    void update();
    /// Deselects every picked object and empties the table (and, for the selection the window
    /// shows, whatever else the viewer highlights); emits changed() even while a change is pending.
    void clear();
    void saveSelection();
    /// Selects the saved objects again, in order, through their own select operation. Saved
    /// objects deleted since are no longer in the list.
    void loadSelection();

private:
    /// The object `level` parent steps above, or null when the chain is too short.
    Object* ancestor(Object* object) const;
    bool admits(Object& object) const;
    bool addPrivate(Object* object, Object* picked);
    bool removePrivate(Object* object, Object* picked);
    TableEntry* entryOf(const Object& object);
    void announce();
    /// Marks the object as taken in by this selection; another that took it before forgets it.
    void hold(Object* object);

    bool allTypes_ = true;
    int level_ = 0;
    std::vector<Object*> selected_;
    std::vector<Object*> picked_;
    std::vector<TableEntry> table_;
    std::vector<TypeFilter> typeFilter_;
    std::vector<Object*> saved_;
    std::vector<TypeFilter> savedTypeFilter_;
    bool track_ = true;
    bool declinedDuringEvent_ = false;
    bool pending_ = false;
    bool shown_ = false;
    /// Every object marked as taken in by this selection and not yet forgotten: their marks are
    /// cleared when the selection goes first.
    std::unordered_set<Object*> held_;
};

} // namespace kfx
