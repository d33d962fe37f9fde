#pragma once

#include "kfx/object/Base.h"
#include "kfx/object/Id.h"
#include "kfx/object/Variant.h"
#include "kfx/object/XmlAttrib.h"

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

namespace kfx {

/// Getter and setters of one property of class C with value type T, as the editor, explorer and
/// internal descriptors use them. Failures are reported, never passed off as values.
template <class C, class T> struct AttributeAccess {
    std::function<T(const C&)> get;
    std::function<void(C&, const T&)> set;
    std::function<void(C&, const T&)> setSilently;

    template <class G> static std::function<T(const C&)> getter(G g) {
        if constexpr (std::is_null_pointer_v<G>)
            return nullptr;
        else
            return [g](const C& c) -> T { return static_cast<T>((c.*g)()); };
    }
    template <class S> static std::function<void(C&, const T&)> setter(S s) {
        if constexpr (std::is_null_pointer_v<S>)
            return nullptr;
        else
            return [s](C& c, const T& v) { (c.*s)(v); };
    }

    static const C* cast(const Base* object) { return dynamic_cast<const C*>(object); }
    static C* cast(Base* object) { return dynamic_cast<C*>(object); }

    /// The value as a Variant; the number 0 (ok false) without object or getter or on failure.
    Variant read(const Base* object, const QString& what, bool* ok = nullptr) const {
        if (ok)
            *ok = false;
        const C* source = cast(object);
        if (!source || !get)
            return Variant(0);
        try {
            Variant v = convert::toVariant<T>(get(*source));
            if (ok)
                *ok = true;
            return v;
        } catch (const std::exception& e) {
            XmlAttrib::reportFailure(what + ": " + QString::fromUtf8(e.what()));
        } catch (...) {
            XmlAttrib::reportFailure(what + ": the value could not be read");
        }
        return Variant(0);
    }

    /// Sets the value through the setter (or the silent setter); false without object or setter
    /// and when the setter failed (reported).
    bool write(Base* object, const Variant& value, const QString& what, bool silently) const {
        C* target = cast(object);
        const auto& setFunction = silently ? setSilently : set;
        if (!target || !setFunction)
            return false;
        try {
            setFunction(*target, convert::fromVariant<T>(value));
            return true;
        } catch (const std::exception& e) {
            XmlAttrib::reportFailure(what + ": " + QString::fromUtf8(e.what()));
        } catch (...) {
            XmlAttrib::reportFailure(what + ": the value could not be set");
        }
        return false;
    }
};

/// The value type code of T for InterfaceAttrib::type.
template <class T> constexpr int valueTypeCode() {
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_arithmetic_v<T>)
        return 2;
    else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, String>)
        return 4;
    else
        return 0;
}

} // namespace kfx
