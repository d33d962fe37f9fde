#pragma once

#include "kfxcore/String.h"

#include <QHash>
#include <typeinfo>

namespace kfx {

/// Marker class whose identity (Id::any) stands for every class in selection filters.
class Type {};

/// The identity of a model class: its run-time type and an optional display name (alias).
/// Identities answer derivation tests through the class-base table that buildId fills.
class Id {
public:
    Id() = default;
    Id(const std::type_info* type, const String& name = String());

    /// Compares the types only.
    bool operator==(const Id& other) const { return type_ == other.type_; }
    bool operator!=(const Id& other) const { return type_ != other.type_; }

    const std::type_info* type() const { return type_; }
    /// The qualified class name ("kfx::Point"); "unknown type" for the null identity.
    String typeName() const;
    /// The display name when set, else typeName.
    String name() const;
    /// This class equals or derives from the other's class (always true against the null id).
    bool isA(const Id& other) const { return inherits(type_, other.type_); }
    /// Sets the display name and maps it to this class in the class alias table.
    void setAlias(const String& name);

    /// type equals base or derives from it through the class-base table; a null base is the base
    /// of everything.
    static bool inherits(const std::type_info* type, const std::type_info* base);
    /// Records (type, base) in the class-base table. Answers false, keeps the first entry and
    /// prints a diagnostic when the type was already recorded.
    static bool registerBase(const std::type_info* type, const std::type_info* base, const char* function);
    /// The recorded base of a type, or null.
    static const std::type_info* baseOf(const std::type_info* type);
    /// Whether the type has an entry in the class-base table.
    static bool isRecorded(const std::type_info* type);

    static const Id& null();
    static const Id& any();

    /// The readable qualified name of a run-time type.
    static QString demangle(const std::type_info& type);

private:
    const std::type_info* type_ = nullptr;
    String name_;
    /// The readable name of type_, made once with the identity (names are asked for often).
    String typeName_;
};

/// Text-to-text hash, case-sensitive or not as fixed at construction. Lookup of an absent key
/// answers the (possibly lower-cased) key itself.
class CaseInsensitiveHash {
public:
    explicit CaseInsensitiveHash(bool caseSensitive) : caseSensitive_(caseSensitive) {}
    void insert(const QString& key, const QString& value);
    QString lookup(const QString& key) const;
    bool isCaseSensitive() const { return caseSensitive_; }
    int size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    /// The display-name-to-class-name table filled by Id::setAlias (case-sensitive).
    static CaseInsensitiveHash& classAliases();
    /// The command-line short-name table (case-insensitive), filled by the product at start-up.
    static CaseInsensitiveHash& propertyAliases();

private:
    QHash<QString, QString> entries_;
    bool caseSensitive_;
};

} // namespace kfx
