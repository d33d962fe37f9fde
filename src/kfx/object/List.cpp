/*
 * Hands out integer keys to objects, resolves them in both directions and gives a file's own keys
 * back after a read. forNewObject picks the list for a new object, add gives it a key there, and
 * moveTo carries it to another list together with its handle. During a read SearchKey records what
 * each file key names, and renumber rebuilds the maps from those records. ObjectRef shares an
 * atomic handle with the list, which remove and clear set to null. Where two list locks are held
 * at once, the unplaced list's is taken last.
 */
#include "kfx/object/List.h"

#include "kfx/object/ApplicationServices.h"
#include "kfx/object/Object.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/object/ReadContext.h"

#include <QCoreApplication>
#include <algorithm>

namespace kfx {

namespace {
QString listTr(const char* text) { return QCoreApplication::translate("QObject", text); }
} // namespace

const std::shared_ptr<List>& List::unplaced() {
    // Never destroyed: objects in no project may outlive every other static.
    static auto* list = new std::shared_ptr<List>([] {
        auto loose = std::make_shared<List>();
        // Objects built before the application exists (the prototypes of the class registrations)
        // take no key.
        loose->setStartUpPause(true);
        return loose;
    }());
    return *list;
}

std::shared_ptr<List> List::forNewObject() {
    if (const ReadContext* read = ReadContext::current())
        return read->keys();
    return unplaced();
}

// Takes the object out of this list under this lock, then enters it in the other under that one's.
// The object must stay alive throughout, as it is held by neither map in between.
int List::moveTo(const Object* object, List& to) {
    if (&to == this)
        return key(object);
    int before = 0;
    std::shared_ptr<std::atomic<Object*>> handle;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = objectToKey_.find(object);
        if (it == objectToKey_.end())
            return 0;
        before = it->second;
        keyToObject_.erase(it->second);
        objectToKey_.erase(it);
        baseToObject_.erase(static_cast<const Base*>(object));
        // An object registered twice leaves no second key naming it here.
        if (keyToObject_.size() != objectToKey_.size())
            for (auto k = keyToObject_.begin(); k != keyToObject_.end();)
                k = (k->second == object) ? keyToObject_.erase(k) : std::next(k);
        if (const auto h = handles_.find(object); h != handles_.end()) {
            // The handle travels with the object and keeps its value, so existing references stay
            // valid; remove, by contrast, sets it to null.
            handle = std::move(h->second);
            handles_.erase(h);
        }
    }
    auto* moved = const_cast<Object*>(object);
    // This list's lock has been released by now. nextKeyLocked may lock the unplaced list, which
    // is often this very list, and a std::mutex must not be locked twice by one thread.
    const std::lock_guard<std::mutex> lock(to.mutex_);
    // Key 7 stays 7 when the target has no key 7; otherwise the object gets the target's next key.
    const int given = before > 0 && to.keyToObject_.count(before) == 0 ? before : to.nextKeyLocked();
    // A key that was kept may lie above the target's last one: with last key 4 and kept key 7 the
    // next key must start from 7, or 7 would be handed out again later.
    to.lastKey_ = std::max(to.lastKey_, given);
    // Keys are handed out in ascending order: the new one is nearly always the last.
    to.keyToObject_.emplace_hint(to.keyToObject_.end(), given, moved);
    to.objectToKey_.emplace(object, given);
    to.baseToObject_.emplace(static_cast<const Base*>(object), object);
    if (handle)
        to.handles_.emplace(object, std::move(handle));
    return given;
}

int List::nextKeyLocked() {
    // A key is handed out above every key handed out before in any list: an object made outside a
    // project keeps its key when it joins one, and records of it still name it.
    List& loose = *unplaced();
    // The caller already holds this list's lock, so the unplaced list must not take it again
    // below.
    if (this == &loose)
        return ++lastKey_;
    const std::lock_guard<std::mutex> lock(loose.mutex_);
    // With 4 as the last key here and 9 in the unplaced list, both move to 10. Raising both
    // counters is what keeps a later key from either list above this one.
    loose.lastKey_ = std::max(loose.lastKey_, lastKey_) + 1;
    lastKey_ = loose.lastKey_;
    return lastKey_;
}

void List::keepKeysAbove(int key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    lastKey_ = std::max(lastKey_, key);
}

std::shared_ptr<const std::atomic<Object*>> List::handleOf(const Object* object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = objectToKey_.find(object);
    if (it == objectToKey_.end())
        return nullptr;
    // The lookup creates an empty slot on first use. Later references find it filled and share the
    // same handle, so a single store reaches them all.
    std::shared_ptr<std::atomic<Object*>>& handle = handles_[object];
    if (!handle)
        handle = std::make_shared<std::atomic<Object*>>(const_cast<Object*>(object));
    return handle;
}

Object* objectOfKeyBeside(const Base* beside, int key) {
    if (key == 0)
        return nullptr;
    if (const auto* object = dynamic_cast<const Object*>(beside))
        return object->objectOfKey(key);
    if (const ReadContext* read = ReadContext::current())
        return read->keys()->object(key);
    return List::unplaced()->object(key);
}

// The unplaced list is counted once even when it is the object's own. With 10 unplaced objects and
// 20 in the project's list the bound is 2 * 30 + 16 = 76.
std::size_t parentChainBound(const Object* object) {
    std::size_t held = static_cast<std::size_t>(List::unplaced()->size());
    if (const List* list = object ? object->keyList() : nullptr; list && list != List::unplaced().get())
        held += static_cast<std::size_t>(list->size());
    return 2 * held + 16;
}

ObjectRef::ObjectRef(const Object* object) {
    if (List* list = object ? object->keyList() : nullptr) {
        handle_ = list->handleOf(object);
        // The key is a snapshot and stays as it was after a renumbering; only the handle follows
        // the object.
        key_ = handle_ ? list->key(object) : 0;
    }
}

// Reads the atomic without any list lock, so it may be called while one is held.
Object* ObjectRef::get() const { return handle_ ? handle_->load() : nullptr; }

int List::add(Object* object) {
    int given = 0;
    bool corrupted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        given = nextKeyLocked();
        keyToObject_.emplace_hint(keyToObject_.end(), given, object);
        // emplace leaves an existing entry alone. An object added under 5 and again under 9 still
        // answers 5 from key, while both 5 and 9 lead to it in keyToObject_. The maps then differ
        // in size, which is the test for corruption below.
        objectToKey_.emplace(object, given);
        if (object)
            baseToObject_.emplace(static_cast<const Base*>(object), object);
        corrupted = !reported_ && keyToObject_.size() != objectToKey_.size();
        if (corrupted)
            reported_ = true;
    }
    // The message box runs the event loop, which may make objects of its own.
    if (corrupted)
        reportCorruption(object);
    return given;
}

void List::reportCorruption(const Object* object) {
    // Shown to whoever reads the file being read, else through the project of the object given a
    // second key; an object in no project has nobody to tell.
    const ReadContext* read = ReadContext::current();
    ApplicationServices* services = read ? read->messages() : nullptr;
    if (!services && object)
        services = object->services();
    if (!services)
        return;
    const QString subject = listTr("%1 file with corrupted keys").arg(services->productName());
    const QString link =
        QString("<a href=\"mailto:support@corvane.com?subject=%1\">support@corvane.com</a>").arg(subject);
    const QString text =
        listTr("Object keys used in this file have become corrupted.%1This affects command-line usage "
               "only, other modes of use will still function correctly. If you wish to use this file "
               "with the command-line interface, please save it and email to %2 for checking.")
            .arg("<br><br>", link);
    services->messageBox(text, 0, 1024);
}

int List::key(const Object* object) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = objectToKey_.find(object);
    return it == objectToKey_.end() ? 0 : it->second;
}

Object* List::object(int key) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = keyToObject_.find(key);
    return it == keyToObject_.end() ? nullptr : it->second;
}

// The vector is a copy taken under the lock, so the caller may add or remove objects while walking
// it. It does not keep the objects alive.
std::vector<Object*> List::objects() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Object*> all;
    all.reserve(keyToObject_.size());
    for (const auto& [key, object] : keyToObject_)
        all.push_back(object);
    return all;
}

void List::remove(const Object* object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = objectToKey_.find(object);
    if (it == objectToKey_.end())
        return;
    keyToObject_.erase(it->second);
    objectToKey_.erase(it);
    baseToObject_.erase(static_cast<const Base*>(object));
    if (const auto h = handles_.find(object); h != handles_.end()) {
        // References hold the handle by shared pointer and outlive this entry, so it has to be
        // nulled before the list lets go of it.
        h->second->store(nullptr);
        handles_.erase(h);
    }
    // An object registered twice would leave a second key naming it after its destruction.
    if (keyToObject_.size() != objectToKey_.size()) {
        for (auto k = keyToObject_.begin(); k != keyToObject_.end();)
            k = (k->second == object) ? keyToObject_.erase(k) : std::next(k);
    }
}

void List::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    keyToObject_.clear();
    objectToKey_.clear();
    baseToObject_.clear();
    // Every reference taken through this list must read null from now on, since the list will no
    // longer hear when the objects go.
    for (auto& [object, handle] : handles_)
        handle->store(nullptr);
    handles_.clear();
    lastKey_ = 0;
    reported_ = false;
}

// Rebuilds both maps in two passes, first the objects with an undisputed file key or none, then
// the displaced ones. Say the file's largest key is 5 and current keys 10, 11, 12 and 13 have file
// keys 3, none, 5 and 3, the key 3 recorded first for the object at 10. They become 3, 6, 5 and 7,
// and the last is reported.
void List::renumber(SearchKey& search, ApplicationServices* services) {
    // Held by unique_lock so that it can be dropped before the log call. While it is held, only
    // the Locked functions of the search may be called, as the others would lock this list again.
    std::unique_lock<std::mutex> lock(mutex_);
    const int handedOut = lastKey_;
    // New keys start above the largest file key, so none can collide with a file key that is still
    // to be assigned.
    lastKey_ = search.maxOldKey();
    duplicates_.clear();
    std::map<int, Object*> newKeyToObject;
    std::unordered_map<const Object*, int> newObjectToKey;
    newObjectToKey.reserve(objectToKey_.size());
    // Objects whose file key is taken by an earlier object are renumbered after all others, so
    // that every key names exactly one object.
    std::vector<std::pair<int, Object*>> displaced;
    for (const auto& [key, object] : keyToObject_) {
        // An object registered twice is met once per key. Only its lowest key counts, which leaves
        // it a single key afterwards.
        if (newObjectToKey.count(object))
            continue;
        const int old = search.fileKeyOfLocked(object, key);
        int assigned = 0;
        if (old <= 0) {
            assigned = ++lastKey_;
        } else if (!search.namesLocked(old, object, key) || newKeyToObject.count(old)) {
            displaced.emplace_back(old, object);
            continue;
        } else {
            assigned = old;
        }
        newKeyToObject.emplace(assigned, object);
        newObjectToKey.emplace(object, assigned);
    }
    for (const auto& [fileKey, object] : displaced) {
        const int assigned = ++lastKey_;
        newKeyToObject.emplace(assigned, object);
        newObjectToKey.emplace(object, assigned);
        duplicates_ << QString("file key %1: object given key %2").arg(fileKey).arg(assigned);
    }
    keyToObject_.swap(newKeyToObject);
    objectToKey_.swap(newObjectToKey);
    baseToObject_.clear();
    for (const auto& [object, key] : objectToKey_)
        baseToObject_.emplace(static_cast<const Base*>(object), object);
    // Copied while the lock is held, because the members may change as soon as it is released.
    const QStringList moved = duplicates_;
    const int last = lastKey_;
    // The keys of the objects in no project are handed out to every list: those handed out from
    // now on stay above every key handed out before.
    if (this == unplaced().get())
        lastKey_ = std::max(lastKey_, handedOut);
    lock.unlock();
    // The file's keys are this list's alone; keys handed out from now on stay above them.
    if (this != unplaced().get())
        unplaced()->keepKeysAbove(last);
    if (!moved.isEmpty() && services)
        services->log(
            listTr(
                "The file gives the same key to more than one object; later objects were given new keys: %1")
                .arg(moved.join("; ")));
}

// The address serves only as a hash key, so a dangling pointer may be asked about. The pointer
// returned comes from the stored object.
const Base* List::objectAtBase(const void* address) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = baseToObject_.find(address);
    return it == baseToObject_.end() ? nullptr : static_cast<const Base*>(it->second);
}

bool List::isConsistent() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Equal sizes matter as much as the walk below, which checks one direction only and would miss
    // an extra entry in objectToKey_.
    if (keyToObject_.size() != objectToKey_.size())
        return false;
    for (const auto& [key, object] : keyToObject_) {
        const auto it = objectToKey_.find(object);
        if (it == objectToKey_.end() || it->second != key)
            return false;
    }
    return true;
}

int SearchKey::record(int oldKey, Named named) {
    // A file key given to a second object keeps naming the first: that object keeps the key when
    // the list is renumbered, so references by the key and the key itself agree.
    const auto previous = oldToNew_.find(oldKey);
    // Recording the same pair again is no duplicate; only a different object or key under a known
    // file key counts.
    if (previous != oldToNew_.end() &&
        (previous->second.object != named.object || previous->second.key != named.key))
        ++duplicateCount_;
    else
        oldToNew_[oldKey] = named;
    // The reverse entry is written for a duplicate too. That is how renumber learns which file key
    // the later object wanted and can displace and report it.
    if (named.object)
        objectToOld_[named.object] = oldKey;
    else
        newToOld_[named.key] = oldKey;
    maxOldKey_ = std::max(maxOldKey_, oldKey);
    return oldKey;
}

int SearchKey::add(int oldKey, int newKey) { return record(oldKey, Named{newKey, nullptr, ObjectRef()}); }

int SearchKey::add(int oldKey, const Object* object) {
    // A null object makes a new file key known but naming nothing, so newKey answers 0 for it and
    // not -1.
    if (!object)
        return record(oldKey, Named{});
    Named named{0, object, ObjectRef()};
    // Key 0 means that the read's list does not hold the object. If another list does, the
    // reference follows it; if none does, the reference stays empty and lookups go to the read's
    // list.
    if (list().key(object) == 0)
        named.elsewhere = ObjectRef(object);
    return record(oldKey, named);
}

int SearchKey::currentKey(const Named& named) const {
    if (!named.object)
        return named.key;
    // A nonzero key in the reference marks an object held elsewhere. That key may be outdated, so
    // the current one is asked of the object itself, and 0 is the answer once it has gone.
    if (named.elsewhere.key() != 0) {
        const Object* object = named.elsewhere.get();
        return object ? object->key() : 0;
    }
    return list().key(named.object);
}

int SearchKey::newKey(int oldKey) {
    const auto it = oldToNew_.find(oldKey);
    if (it != oldToNew_.end())
        return currentKey(it->second);
    // File key 0 stands for no object, so it resolves to 0 and is recorded, while any other
    // unknown key gives -1.
    if (oldKey == 0) {
        oldToNew_[0] = Named{};
        return 0;
    }
    return -1;
}

int SearchKey::oldKey(int newKey) const {
    // Objects are tried before bare keys, because an object's current key can change after it was
    // recorded.
    if (!objectToOld_.empty())
        if (const Object* object = list().object(newKey))
            if (const auto it = objectToOld_.find(object); it != objectToOld_.end())
                return it->second;
    const auto it = newToOld_.find(newKey);
    return it == newToOld_.end() ? -1 : it->second;
}

Object* SearchKey::object(int oldKey) const {
    const auto it = oldToNew_.find(oldKey);
    if (it == oldToNew_.end())
        return nullptr;
    if (it->second.object) {
        // Still registered: an object that went is no longer named.
        if (it->second.elsewhere.key() != 0)
            return it->second.elsewhere.get();
        // The recorded address is only compared here. It is handed out only if the list still has
        // a key for it.
        const int key = list().key(it->second.object);
        return key > 0 ? const_cast<Object*>(it->second.object) : nullptr;
    }
    return it->second.key > 0 ? list().object(it->second.key) : nullptr;
}

int SearchKey::fileKeyOf(const Object* object) const {
    if (!object)
        return -1;
    if (const auto it = objectToOld_.find(object); it != objectToOld_.end())
        return it->second;
    if (newToOld_.empty())
        return -1;
    return oldKey(list().key(object));
}

// Takes the current key from the caller, since asking the list for it would lock a mutex that
// renumber already holds.
int SearchKey::fileKeyOfLocked(const Object* object, int key) const {
    if (const auto it = objectToOld_.find(object); it != objectToOld_.end())
        return it->second;
    const auto it = newToOld_.find(key);
    return it == newToOld_.end() ? -1 : it->second;
}

bool SearchKey::namesLocked(int oldKey, const Object* object, int key) const {
    const auto it = oldToNew_.find(oldKey);
    if (it == oldToNew_.end())
        return false;
    // A record with an object is matched by address, a bare one by current key.
    return it->second.object ? it->second.object == object : it->second.key == key;
}

void SearchKey::forget(const Object* object) {
    const auto it = objectToOld_.find(object);
    if (it == objectToOld_.end())
        return;
    const auto named = oldToNew_.find(it->second);
    // If objects A and D were both recorded under file key 3, the key names A. Forgetting D must
    // drop only D's reverse entry and leave A reachable.
    if (named != oldToNew_.end() && named->second.object == object)
        oldToNew_.erase(named);
    objectToOld_.erase(it);
}

// The list given by setList stays in place; only the records and counters of the read go.
void SearchKey::clear() {
    ignoreMissing_ = false;
    oldToNew_.clear();
    newToOld_.clear();
    objectToOld_.clear();
    maxOldKey_ = 0;
    duplicateCount_ = 0;
}

// Every call uses up a number: asking for 7, 4 and 7 again gives 1, 2 and 3, after which find(7)
// answers 3 and 1 belongs to no key. Call find first to reuse a number.
int KeyReorder::newKey(int key) {
    renumbered_[key] = next_;
    return next_++;
}

int KeyReorder::find(int key) const {
    const auto it = renumbered_.find(key);
    return it == renumbered_.end() ? -1 : it->second;
}

void KeyReorder::reset() {
    renumbered_.clear();
    next_ = 1;
}

} // namespace kfx
