#pragma once

#include "kfx/object/Base.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/Variant.h"
#include "kfx/object/XmlAttrib.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kfx {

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

/// Marks the project that holds the object modified; nothing for an object in no project.
void markOwningProjectModified(Base* object);

/// Sets a value edited in the interface through access, marks the project modified and, with
/// notify, has the descriptor update the object. A setter that is missing or fails (reported)
/// changes nothing else. An edit that leaves a value of the object outside the range its file
/// attribute takes (XmlAttrib::rangeFault) is undone and reported: the file would not open again.
template <class D, class C, class T>
bool applyEdit(D& descriptor, const AttributeAccess<C, T>& access, Base* object, const Variant& value,
               const QString& what, bool notify) {
    const std::optional<T> before = access.peek(object);
    if (!access.write(object, value, what, false))
        return false;
    if (const QString fault = XmlAttrib::rangeFault(object); !fault.isEmpty()) {
        if (before)
            access.write(object, convert::toVariant<T>(*before), what, false);
        XmlAttrib::reportFailure(what + QStringLiteral(": ") + fault, object);
        return false;
    }
    // The object's own project is modified, unless a project file is being read.
    if (!ReadingState::isReading())
        markOwningProjectModified(object);
    if (notify)
        descriptor.notify(object);
    return true;
}

/// The choices of an enumeration descriptor of owner class C, their stored values, and the
/// member function of C that names the choices to hide for an object.
template <class C> class EnumChoices {
public:
    EnumChoices(const QStringList& choices, std::vector<Variant> values)
        : choices_(choices), values_(std::move(values)) {}

    template <class F> void exclude(F function) {
        exclude_ = [function](const C& c) { return static_cast<QStringList>((c.*function)()); };
    }
    /// The choices less those hidden for the object; all of them without an exclusion function
    /// or for an object of another class.
    QStringList shownFor(const Base* object) const {
        const C* c = dynamic_cast<const C*>(object);
        if (!c || !exclude_)
            return choices_;
        const QStringList hidden = exclude_(*c);
        QStringList shown;
        for (const QString& choice : choices_)
            if (!hidden.contains(choice))
                shown << choice;
        return shown;
    }
    const QStringList& all() const { return choices_; }
    const std::vector<Variant>& values() const { return values_; }

private:
    QStringList choices_;
    std::vector<Variant> values_;
    std::function<QStringList(const C&)> exclude_;
};

} // namespace kfx
