#pragma once

#include "kfx/object/Base.h"
#include "kfx/object/Id.h"

#include <QString>
#include <typeinfo>

namespace kfx {

/// What every typed descriptor of owner class C and value type T adds to its kind B (file,
/// property editor, explorer or internal): the type names and the update asked for after a
/// change.
template <class C, class T, class B> class TypedAttrib : public B {
public:
    using B::B;
    QString valueTypeName() const override { return Id::demangle(typeid(T)); }
    QString ownerTypeName() const override { return Id::demangle(typeid(C)); }
    /// Asks the object to update.
    virtual void notify(Base* object) {
        if (object)
            object->update();
    }
};

} // namespace kfx
