#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kfx {

class ApplicationServices;
class Base;
class Object;
class SearchKey;

/// A key list: hands out object keys and maps keys to objects and back. Each project has its own
/// (ProjectContext::keys()), so the keys a project's file gives back to its objects never take or
/// move the keys of another project's; an object is held by the list of its project once its
/// container takes it in (Object::keyList()). A key handed out (not given back from a file) is
/// above every key handed out before in any list, so an object keeps its key when it joins its
/// project. Objects of the same list may be built on different threads: every operation holds
/// its lock.
class List {
public:
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    virtual ~List() = default;

    /// The list of the objects that are in no project: those built before a container takes them
    /// in, and trees that no project holds. An object leaves it for its project's list when it
    /// joins a project.
    static const std::shared_ptr<List>& unplaced();
    /// The list a new object registers in: that of the read running on the calling thread (its
    /// project's), else the list of objects in no project.
    static std::shared_ptr<List> forNewObject();

    /// Registers the object under the next key and answers that key. An object registered twice
    /// corrupts the list: the first time, the user is told through the read in progress or the
    /// object's own project.
    int add(Object* object);
    /// The object's key, 0 when it is not registered.
    int key(const Object* object) const;
    /// The object of a key, null when none.
    Object* object(int key) const;
    /// Every registered object, in the order of their keys.
    std::vector<Object*> objects() const;
    /// Unregisters the object; nothing when it is not registered.
    void remove(const Object* object);
    /// Moves a registered object to the list given: under its key here when no object there has
    /// it (always, for an object made outside any read), else under the next key there.
    /// References to it follow it. Answers its key there; 0 when this list does not hold it.
    int moveTo(const Object* object, List& to);
    /// The handle that references to the object share (ObjectRef), made on first use; null when
    /// the object is not registered here.
    std::shared_ptr<const std::atomic<Object*>> handleOf(const Object* object);
    /// Forgets every object and restarts the keys at 1.
    void clear();
    /// After a file was read: every object read from the file (keys, the read's file key to
    /// current key map) gets its file key back, the others get keys above the largest file key in
    /// ascending order of their current keys. Keeps one object per key: an object whose file key
    /// is already taken is given a new key and reported in duplicateReport, and to messages when
    /// given.
    void renumber(SearchKey& keys, ApplicationServices* messages = nullptr);

    /// The registered object whose Base part is at this address; null for any other address.
    /// Never dereferences the address.
    const Base* objectAtBase(const void* address) const;

    int lastKey() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lastKey_;
    }
    int size() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(keyToObject_.size());
    }
    /// Whether both maps hold the same pairs.
    bool isConsistent() const;
    /// Lines "file key K: object given key N" for every object that the last renumber moved off
    /// a key it shared with another; empty when none.
    QStringList duplicateReport() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return duplicates_;
    }

    /// Whether objects built for this list take no key (they keep key -1 until registerKey is
    /// called for them once registration runs again): while a RegistrationPause of the list lives,
    /// and for the list of objects in no project from program start until the application exists.
    bool registrationSuspended() const { return pauses_.load() > 0 || startUpPause_.load(); }
    /// The list of objects in no project hands out keys once the application exists; its start-up
    /// pause ends (or starts again) here.
    void setStartUpPause(bool paused) { startUpPause_ = paused; }
    /// Suspends the registration of new objects in one list while it lives; pauses nest, and the
    /// list registers again once the outermost has gone.
    class RegistrationPause {
    public:
        explicit RegistrationPause(List& list) : list_(list) { ++list_.pauses_; }
        ~RegistrationPause() { --list_.pauses_; }
        RegistrationPause(const RegistrationPause&) = delete;
        RegistrationPause& operator=(const RegistrationPause&) = delete;

    private:
        List& list_;
    };

private:
    void reportCorruption(const Object* object);
    /// The next key of this list, above every key handed out in any list; the list's lock held.
    int nextKeyLocked();
    /// Keys handed out from now on are above the key.
    void keepKeysAbove(int key);

    mutable std::mutex mutex_;
    std::atomic<int> pauses_{0};
    std::atomic<bool> startUpPause_{false};
    bool reported_ = false;
    int lastKey_ = 0;
    std::map<int, Object*> keyToObject_;
    // Looked up by address only, never walked in order: hashed, as the members a solve adds and
    // removes go through it twice each (in no project, then in their project's list).
    std::unordered_map<const Object*, int> objectToKey_;
    std::unordered_map<const void*, const Object*> baseToObject_;
    /// The handles of the objects that references were taken to; cleared when the object goes.
    std::unordered_map<const Object*, std::shared_ptr<std::atomic<Object*>>> handles_;
    QStringList duplicates_;
};

/// The object registered under the key in the key list of the object given (its project's); in
/// the list of the read running on the calling thread, else of the objects in no project, when
/// what is given is no object. Null for key 0 and for a key that names nothing.
Object* objectOfKeyBeside(const Base* beside, int key);

/// A bound on the length of a chain of parents that starts at the object: twice the objects of its
/// key list and of the list of objects in no project, and some. A longer chain is a loop.
std::size_t parentChainBound(const Object* object);

/// A reference to a registered object that knows when the object went, for records that may
/// outlive it (undo records, retired shapes, rows of an editor). It follows the object from one key
/// list to another (an object that joins its project's list) and through a renumbering; it never
/// dereferences an object that went, whatever now lives at its address.
class ObjectRef {
public:
    ObjectRef() = default;
    /// Refers to the object; to nothing for null or an object no key list holds.
    explicit ObjectRef(const Object* object);
    /// The object, null once it went (or when none was referred to).
    Object* get() const;
    /// The object's key when it was referred to, 0 when none.
    int key() const { return key_; }

private:
    std::shared_ptr<const std::atomic<Object*>> handle_;
    int key_ = 0;
};

/// File key to current key and back while a project file is read. Each read has its own, in its
/// read context (ReadContext::searchKey).
class SearchKey {
public:
    virtual ~SearchKey() = default;

    /// Records (file key, current key); answers the file key. A file key already recorded for
    /// another object keeps its first object (the duplicate is counted).
    int add(int oldKey, int newKey);
    /// Records (file key, object): the object is followed through a renumbering of the key list
    /// (another read's end) while this read goes on. Answers the file key.
    int add(int oldKey, const Object* object);
    /// The current key of a file key; 0 for 0 (recorded), -1 when the file never defined it.
    int newKey(int oldKey);
    /// The file key of a current key, -1 when none.
    int oldKey(int newKey) const;
    /// The object a file key names; null for 0 and for a key the file never defined.
    Object* object(int oldKey) const;
    /// The file key of an object read, -1 when none.
    int fileKeyOf(const Object* object) const;
    /// Forgets an object that goes while the file is read.
    void forget(const Object* object);
    int maxOldKey() const { return maxOldKey_; }
    void setIgnoreMissing(bool ignore) { ignoreMissing_ = ignore; }
    bool ignoreMissing() const { return ignoreMissing_; }
    /// Number of current keys recorded for each file key seen more than once.
    int duplicateCount() const { return duplicateCount_; }
    void clear();
    /// The key list whose keys the current keys are: the list of the project being read.
    const List& list() const { return list_ ? *list_ : *List::unplaced(); }
    void setList(std::shared_ptr<List> list) { list_ = std::move(list); }

private:
    friend class List;
    /// The file key of an object registered under key, and whether the file key names it; for
    /// the key list's renumbering, which holds the list's lock.
    int fileKeyOfLocked(const Object* object, int key) const;
    bool namesLocked(int oldKey, const Object* object, int key) const;

    /// What a file key names: an object read (followed by address), or a bare current key.
    struct Named {
        int key = 0;
        const Object* object = nullptr;
        /// An object read that another key list holds (one of a project read into by hand):
        /// followed by a reference, since the read's list cannot tell whether it went.
        ObjectRef elsewhere;
    };
    int record(int oldKey, Named named);
    int currentKey(const Named& named) const;

    std::map<int, Named> oldToNew_;
    std::map<int, int> newToOld_;
    std::map<const Object*, int> objectToOld_;
    std::shared_ptr<List> list_;
    int maxOldKey_ = 0;
    bool ignoreMissing_ = false;
    int duplicateCount_ = 0;
};

/// Numbers keys 1, 2, 3 ... in the order an export asks for them. Each export has its own.
class KeyReorder {
public:
    virtual ~KeyReorder() = default;

    /// Hands out the next number for the key (a later call for the same key replaces it).
    int newKey(int key);
    /// The number recorded for the key, -1 when none.
    int find(int key) const;
    void reset();

private:
    std::map<int, int> renumbered_;
    int next_ = 1;
};

} // namespace kfx
