/*
 * Keeps one prototype object per class name and makes new objects by asking the matching prototype
 * to create one. Both create and prototype go through find, so they accept the same names and
 * aliases.
 */
#include "kfx/object/Prototype.h"

#include "kfx/object/Id.h"
#include "kfx/object/Object.h"

namespace kfx {

Prototype& Prototype::instance() {
    // Allocated on first use and never deleted, so the registry stays usable while other static
    // objects are destroyed at exit.
    static Prototype* registry = new Prototype();
    return *registry;
}

void Prototype::insert(const String& className, Object* prototype) {
    prototypes_[className.toQString()] = prototype;
}

const Object* Prototype::find(const QString& className) const {
    if (prototypes_.empty())
        return nullptr;
    auto it = prototypes_.find(className);
    // The alias table is tried only after the exact name fails, so a registered name takes
    // precedence over an alias spelled the same.
    if (it == prototypes_.end())
        it = prototypes_.find(CaseInsensitiveHash::classAliases().lookup(className));
    return it == prototypes_.end() ? nullptr : it->second;
}

Object* Prototype::create(const QString& className) const {
    const Object* prototype = find(className);
    if (!prototype)
        return nullptr;
    Object* made = prototype->create();
    if (made && !made->isRegistered()) {
        // Classes switched off cannot be made by name; the object would only hold a key.
        delete made;
        return nullptr;
    }
    return made;
}

Object* Prototype::create(const Id& id) const { return create(id.typeName().toQString()); }

Object* Prototype::prototype(const QString& className) const { return const_cast<Object*>(find(className)); }

Object* Prototype::prototype(const Id& id) const { return prototype(id.typeName().toQString()); }

QStringList Prototype::classNames() const {
    QStringList names;
    // The map is ordered by name, which gives the ascending order without a sort.
    for (const auto& entry : prototypes_)
        names << entry.first;
    return names;
}

int SearchAttributeList::indexOf(const QString& name) const { return firstIndex_.value(name, -1); }

} // namespace kfx
