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
class RefusedValues;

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
    /// After a file was read: every object read from the file gets its file key back, the others
    /// get keys above the largest file key in ascending order of their current keys. Keeps one
    /// object per key: an object whose file key is already taken is given a new key and reported
    /// in duplicateReport.
    void renumber();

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

/// File key to current key and back while a project file is read.
class SearchKey {
public:
    virtual ~SearchKey() = default;
    static SearchKey& instance();

    /// Records (file key, current key); answers the file key. A file key already recorded for
    /// another object keeps its first object (the duplicate is counted).
    int add(int oldKey, int newKey);
    /// The current key of a file key; 0 for 0 (recorded), -1 when the file never defined it.
    int newKey(int oldKey);
    /// The file key of a current key, -1 when none.
    int oldKey(int newKey) const;
    int maxOldKey() const { return maxOldKey_; }
    void setIgnoreMissing(bool ignore) { ignoreMissing_ = ignore; }
    bool ignoreMissing() const { return ignoreMissing_; }
    /// Number of current keys recorded for each file key seen more than once.
    int duplicateCount() const { return duplicateCount_; }
    void clear();
    /// Where the messages of the file being read go: the services of whoever reads it (see
    /// ReadMessages); null outside a read, and then nothing is logged or asked.
    ApplicationServices* messages() const { return messages_; }

private:
    friend class ReadMessages;
    friend class RefusedValues;
    ApplicationServices* messages_ = nullptr;
    /// The innermost RefusedValues living: the refused values of the read that made it.
    RefusedValues* refusals_ = nullptr;
    std::map<int, int> oldToNew_;
    std::map<int, int> newToOld_;
    int maxOldKey_ = 0;
    bool ignoreMissing_ = false;
    int duplicateCount_ = 0;
};

/// While it lives, the messages of the file being read (values that could not be read, a missing
/// object, keys given twice) go to the services given: those of the project read into, or of the
/// application that reads. The one before is back when it goes.
class ReadMessages {
public:
    explicit ReadMessages(ApplicationServices* services)
        : previous_(std::exchange(SearchKey::instance().messages_, services)) {}
    ~ReadMessages() { SearchKey::instance().messages_ = previous_; }
    ReadMessages(const ReadMessages&) = delete;
    ReadMessages& operator=(const ReadMessages&) = delete;

private:
    ApplicationServices* previous_;
};

/// Numbers keys 1, 2, 3 ... in the order an export asks for them.
class KeyReorder {
public:
    virtual ~KeyReorder() = default;
    static KeyReorder& instance();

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
