/*
 * Builds attribute descriptors in three layers that share one accessor pair. The base tags the
 * attribute as internal, sets its type code from T and refuses writes. The read-only layer fills
 * the getter and answers value through it, and the writable layer adds the setter and lifts the
 * refusal.
 */
#pragma once

#include "kfx/object/AttributeAccess.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/TypedAttrib.h"

namespace kfx {

/// Internal descriptor of owner class C and value type T: neither written nor shown.
template <class C, class T> class InternalAttribBase : public TypedAttrib<C, T, InternalAttrib> {
public:
    explicit InternalAttribBase(const String& name) : TypedAttrib<C, T, InternalAttrib>(name) {
        this->setType(valueTypeCode<T>());
    }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }
};

template <class C, class T> class InternalAttributeReadOnly : public InternalAttribBase<C, T> {
public:
    template <class G>
    InternalAttributeReadOnly(G getter, const String& name) : InternalAttribBase<C, T>(name) {
        access_.get = AttributeAccess<C, T>::getter(getter);
    }
    // Copies at the full derived type; a further subclass needs its own clone, or its copies would
    // lose whatever it adds.
    InternalAttributeReadOnly* clone() const override { return new InternalAttributeReadOnly(*this); }
    Variant value(const Base* object) const override {
        return access_.read(object, "Internal attribute \"" + this->displayName().toQString() + "\"");
    }

protected:
    AttributeAccess<C, T> access_;
};

template <class C, class T> class InternalAttribute : public InternalAttributeReadOnly<C, T> {
public:
    template <class G, class S>
    InternalAttribute(G getter, S setter, const String& name)
        : InternalAttributeReadOnly<C, T>(getter, name) {
        // The base constructor has already stored the getter, so only the setter is missing here.
        this->access_.set = AttributeAccess<C, T>::setter(setter);
    }
    InternalAttribute* clone() const override { return new InternalAttribute(*this); }
    bool isReadOnly() const override { return false; }
    // Listeners hear only of a write that was accepted: a refused one returns false before notify
    // is reached.
    bool setValue(Base* object, const Variant& value, bool notify) override {
        if (!this->access_.write(object, value,
                                 "Internal attribute \"" + this->displayName().toQString() + "\"", false))
            return false;
        if (notify)
            this->notify(object);
        return true;
    }
};

} // namespace kfx
