#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kfx {

class ApplicationServices;
class Base;
class Object;
class SearchKey;

/// The key list: hands out object keys and maps keys to objects and back. One per process; the
/// objects of projects built and solved on different threads register in it at once, so every
/// operation holds its lock.
class List {
public:
    virtual ~List() = default;
    static List& instance();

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

private:
    void reportCorruption(const Object* object);

    mutable std::mutex mutex_;
    bool reported_ = false;
    int lastKey_ = 0;
    std::map<int, Object*> keyToObject_;
    std::map<const Object*, int> objectToKey_;
    std::unordered_map<const void*, const Object*> baseToObject_;
    QStringList duplicates_;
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
    };
    int record(int oldKey, Named named);
    int currentKey(const Named& named) const;

    std::map<int, Named> oldToNew_;
    std::map<int, int> newToOld_;
    std::map<const Object*, int> objectToOld_;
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
