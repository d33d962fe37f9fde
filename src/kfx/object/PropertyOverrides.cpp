/*
 * Stores property overrides with their attribute names lower-cased, picks the one that applies to
 * an object's attribute, and afterwards explains each one that had no effect. Overrides are added
 * first and those without key are bound to file keys. Lookups then translate an object's current
 * keys back to file keys, because the entries hold file keys. Lookups that take notes record which
 * attributes were met and which override displaced another, and the judgement builds its reasons
 * from these notes and from what callers recorded on the entries.
 */
#include "kfx/object/PropertyOverrides.h"

#include "kfx/object/Id.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>
#include <algorithm>

namespace kfx {

namespace {
QString overridesTr(const char* text) { return QCoreApplication::translate("QObject", text); }

/// Notes on an override that another took its place, unless one did already.
void overrule(PropertyOverrides::Entry* loser, const PropertyOverrides::Entry* winner) {
    // Owner and object can both resolve to one entry, for instance when both their file keys are
    // bound to the same override without key; it must not be noted as displaced by itself. The
    // first winner noted is kept.
    if (loser && winner && loser != winner && loser->overruledBy.isEmpty())
        loser->overruledBy = winner->text();
}
} // namespace

QString XmlIO::PropertyOverride::text() const {
    // Key -2 means no key and is left out: property color with value red gives "color=red", and
    // with key 5 "color:5=red".
    return property + (key == -2 ? QString() : QStringLiteral(":%1").arg(key)) + '=' + value;
}

void PropertyOverrides::addPropertyOverride(int key, const QString& name, const QString& value) {
    // The short-name table is consulted only here and in hasPropertyOverride. Lookups for objects
    // just lower-case the name, so the stored attribute must already be the resolved one.
    const QString attribute = CaseInsensitiveHash::propertyAliases().lookup(name).toLower();
    for (Entry& entry : entries_)
        if (entry.key == key && entry.attribute == attribute) {
            // Replacing in place keeps at most one entry per key and attribute, which
            // overrideForKey relies on.
            entry.property = name;
            entry.value = value;
            return;
        }
    Entry entry;
    entry.key = key;
    entry.property = name;
    entry.attribute = attribute;
    entry.value = value;
    entries_.push_back(entry);
}

bool PropertyOverrides::hasPropertyOverride(int key, const QString& name) const {
    const QString attribute = CaseInsensitiveHash::propertyAliases().lookup(name).toLower();
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key && e.attribute == attribute; });
}

void PropertyOverrides::applyGlobalOverrides(int key) { globalKeys_.insert(key); }

/// The override of an attribute that applies to a file key: one given for that key, else one
/// without key bound to it; null when none. With note, one without key that the keyed one
/// shadows is told so.
PropertyOverrides::Entry* PropertyOverrides::overrideForKey(int fileKey, const QString& attribute,
                                                            bool note) {
    // This also keeps a file key of -2 from matching an entry without key as if it were a keyed
    // one.
    if (fileKey < 0)
        return nullptr;
    Entry* keyed = nullptr;
    Entry* global = nullptr;
    for (Entry& entry : entries_) {
        if (entry.attribute != attribute)
            continue;
        if (entry.key == fileKey)
            keyed = &entry;
        else if (entry.key == -2 && globalKeys_.count(fileKey) != 0)
            global = &entry;
    }
    if (!keyed)
        return global;
    if (note)
        overrule(global, keyed);
    return keyed;
}

PropertyOverrides::Entry* PropertyOverrides::findOverride(const SearchKey& keys, const Object* object,
                                                          const QString& name, bool note) {
    if (!object)
        return nullptr;
    const QString attribute = name.toLower();
    // Leaves before any key is translated when no override names the attribute. Such an attribute
    // isn't noted as seen either, which is enough because the judgement asks only about attributes
    // of stored entries.
    if (std::none_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.attribute == attribute; }))
        return nullptr;
    if (note)
        seenAttributes_.insert(attribute);
    // The owner's override wins even when it is one without key and the object's own is keyed.
    // With overrides for object 7 and its owner 3, the one for 3 is returned and the one for 7 is
    // noted as overruled.
    Entry* own = overrideForKey(keys.oldKey(object->key()), attribute, note);
    Entry* owner = overrideForKey(keys.oldKey(const_cast<Object*>(object)->ownerKey()), attribute, note);
    if (!owner)
        return own;
    if (note)
        overrule(own, owner);
    return owner;
}

QString PropertyOverrides::overrideValue(const SearchKey& keys, const Object* object,
                                         const QString& name) const {
    // Without note nothing is changed.
    const Entry* entry = const_cast<PropertyOverrides*>(this)->findOverride(keys, object, name, false);
    return entry ? entry->value : QString();
}

PropertyOverrides::Entry* PropertyOverrides::propertyOverrideFor(const SearchKey& keys, const Object* object,
                                                                 const QString& name) {
    return findOverride(keys, object, name, true);
}

// The order of the tests decides the reason given. A refusal comes before the count of changes, so
// an override that changed one object but was refused by another is still a fault. The later tests
// are reached only when nothing was changed.
void PropertyOverrides::judgePropertyOverrides(SearchKey& keys) {
    faults_.clear();
    for (const Entry& entry : entries_) {
        QString why;
        if (!entry.refusal.isEmpty()) {
            why = entry.refusal;
        } else if (entry.changed > 0) {
            continue;
        } else if (!entry.overruledBy.isEmpty()) {
            why = overridesTr("the override %1 takes its place").arg(entry.overruledBy);
        } else if (entry.key != -2 && keys.newKey(entry.key) <= 0) {
            why = overridesTr("no object has the key %1").arg(entry.key);
        } else if (seenAttributes_.count(entry.attribute) == 0) {
            why = overridesTr("no object in the file has a property \"%1\"").arg(entry.property);
        } else {
            // An override without key is described by the lowest key bound, since the set is
            // ordered: bound to 4 and 9, it names object 4. With none bound, -1 leads to "the
            // project".
            const int fileKey =
                entry.key != -2 ? entry.key : (globalKeys_.empty() ? -1 : *globalKeys_.begin());
            const Object* target = fileKey >= 0 ? keys.list().object(keys.newKey(fileKey)) : nullptr;
            const QString who =
                target ? QStringLiteral("%1 (key %2)").arg(target->className().toQString()).arg(fileKey)
                       : overridesTr("the project");
            why = overridesTr("%1 has no property \"%2\"").arg(who, entry.property);
            if (entry.key == -2)
                why += overridesTr("; name the object to change by its key: -p:%1:key=%2")
                           .arg(entry.property, entry.value);
        }
        faults_ << overridesTr("Property override %1: %2.").arg(entry.text(), why);
        XmlAttrib::reportFailure(faults_.last());
    }
}

} // namespace kfx
