#pragma once

#include "kfx/object/XmlIO.h"

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

namespace kfx {

class Object;
class SearchKey;

/// The command line's property overrides (the -p options) and what one read made of them. The
/// command line keeps the overrides it was given; the read of its file takes a copy into its read
/// context, binds them to the file's keys, applies and judges them there.
class PropertyOverrides {
public:
    using Entry = XmlIO::PropertyOverride;

    /// Stores an override; the name goes through the short-name table, then is lower-cased. Key
    /// -2 means "no key". A later override of the same key and attribute replaces the value.
    void addPropertyOverride(int key, const QString& name, const QString& value);
    /// Whether an override of the same key and attribute (after the short-name table) is stored.
    bool hasPropertyOverride(int key, const QString& name) const;
    /// Binds the overrides without key to the given (file) key.
    void applyGlobalOverrides(int key);
    /// The override text for one attribute of an object (the owner's override wins), empty when
    /// none. The object's keys are taken back to the file's through keys.
    QString overrideValue(const SearchKey& keys, const Object* object, const QString& name) const;
    /// The override that applies to one attribute of an object (the owner's override wins), or
    /// null; the caller records on it whether the object took the value. Also notes that an
    /// object of the file has the attribute.
    Entry* propertyOverrideFor(const SearchKey& keys, const Object* object, const QString& name);
    /// Judges the overrides after a read applied them, while the file's keys are still known:
    /// each must have changed at least one object and been refused by none. The faults, one text
    /// per override naming its property, key, value and why, are reported as read failures and
    /// kept for propertyOverrideFaults.
    void judgePropertyOverrides(SearchKey& keys);
    /// The faults found by the last judgement; empty when every override took effect (or none
    /// was judged).
    QStringList propertyOverrideFaults() const { return faults_; }
    bool hasPropertyOverrides() const { return !entries_.empty(); }
    void clearPropertyOverrides() { *this = PropertyOverrides(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    Entry* overrideForKey(int fileKey, const QString& attribute, bool note);
    Entry* findOverride(const SearchKey& keys, const Object* object, const QString& name, bool note);

    std::vector<Entry> entries_;
    /// The file keys the overrides without key are bound to.
    std::set<int> globalKeys_;
    /// The attributes (lower case) that some object read with overrides has.
    std::set<QString> seenAttributes_;
    QStringList faults_;
};

} // namespace kfx
