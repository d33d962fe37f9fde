/*
 * Answers which class derives from which without needing an object, by walking a table from each
 * class to its direct base. The buildId functions fill the table through registerBase, so a class
 * counts as derived from another only once its own entry and those of the bases between are
 * recorded. Identities compare by type; names and aliases play no part in it.
 */
#include "kfx/object/Id.h"

#include "kfxcore/Diagnostic.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeindex>

namespace kfx {

namespace {
// Class -> direct base (null for the root). Filled by buildId, never emptied.
std::map<std::type_index, const std::type_info*>& classBases() {
    // Allocated and never deleted, so the table outlives other statics that may still ask for
    // identities at exit.
    static auto* table = new std::map<std::type_index, const std::type_info*>();
    return *table;
}
} // namespace

Id::Id(const std::type_info* type, const String& name)
    : type_(type), name_(name), typeName_(type ? demangle(*type) : QString()) {}

QString Id::demangle(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc buffer, hence std::free as the deleter; on failure the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString text = QString::fromUtf8(status == 0 && readable ? readable.get() : type.name());
    if (text.startsWith(QLatin1String("class ")))
        text = text.mid(6);
    return text;
}

String Id::typeName() const {
    if (!type_)
        return String("unknown type");
    return typeName_;
}

String Id::name() const { return name_.isEmpty() ? typeName() : name_; }

void Id::setAlias(const String& name) {
    name_ = name;
    // typeName rather than name is stored, as name() already answers the new alias here.
    CaseInsensitiveHash::classAliases().insert(name.toQString(), typeName().toQString());
}

bool Id::inherits(const std::type_info* type, const std::type_info* base) {
    // Walk up the recorded chain; bounded by the table size against a corrupted cycle.
    std::size_t steps = classBases().size() + 1;
    while (true) {
        // Tested first, so even a null type inherits from the null base.
        if (!base)
            return true;
        if (type && *type == *base)
            return true;
        // With 3 recorded classes steps starts at 4, while a sound chain needs at most 3 moves, so
        // only a cycle uses it up.
        if (!type || steps-- == 0)
            return false;
        const auto it = classBases().find(std::type_index(*type));
        if (it == classBases().end() || !it->second)
            return false;
        type = it->second;
    }
}

bool Id::registerBase(const std::type_info* type, const std::type_info* base, const char* function) {
    if (!type)
        return false;
    const auto inserted = classBases().emplace(std::type_index(*type), base);
    if (!inserted.second) {
        diagnostic(QString("ERROR: This Id already exists %1 \n").arg(demangle(*type)), function, __LINE__,
                   __FILE__);
        return false;
    }
    return true;
}

const std::type_info* Id::baseOf(const std::type_info* type) {
    if (!type)
        return nullptr;
    const auto it = classBases().find(std::type_index(*type));
    return it == classBases().end() ? nullptr : it->second;
}

bool Id::isRecorded(const std::type_info* type) {
    return type && classBases().count(std::type_index(*type)) != 0;
}

const Id& Id::null() {
    static const Id* id = new Id();
    return *id;
}

const Id& Id::any() {
    static const Id* id = new Id(&typeid(Type));
    return *id;
}

// Without case sensitivity the value is lowered as well as the key, so "W" mapped to "Width" later
// reads back as "width".
void CaseInsensitiveHash::insert(const QString& key, const QString& value) {
    if (caseSensitive_)
        entries_.insert(key, value);
    else
        entries_.insert(key.toLower(), value.toLower());
}

QString CaseInsensitiveHash::lookup(const QString& key) const {
    const QString k = caseSensitive_ ? key : key.toLower();
    const auto it = entries_.constFind(k);
    return it == entries_.constEnd() ? k : it.value();
}

CaseInsensitiveHash& CaseInsensitiveHash::classAliases() {
    static auto* table = new CaseInsensitiveHash(true);
    return *table;
}

CaseInsensitiveHash& CaseInsensitiveHash::propertyAliases() {
    static auto* table = new CaseInsensitiveHash(false);
    return *table;
}

} // namespace kfx
