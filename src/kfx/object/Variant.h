#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace kfx {

class BaseBase;
class Object;
class String;

/// The typed value exchanged between model objects and whatever reads or writes them generically
/// (attribute descriptors, property editor, explorers, settings, the XML reader). Conversions out
/// of it never fail: an unreadable value gives the fixed fallback of the conversion.
class Variant {
public:
    /// Type codes, decided in the order pointer, bool, text, int, number, long.
    enum Type { Unknown = 0, Bool = 1, LongLong = 2, Text = 3, Int = 4, Number = 5, Pointer = 6 };
    /// Bits of the flag word.
    enum Flag : std::uint32_t { Defined = 1, ValueConstructed = 2, IsPointer = 4 };

    /// An undefined value.
    Variant();
    Variant(const bool& value);
    Variant(const int& value);
    Variant(const unsigned int& value);
    /// Stored widened to a 64-bit signed integer.
    Variant(const long& value);
    /// A plain unsigned 64-bit number (type code 0), not a pointer.
    Variant(const unsigned long long& value);
    Variant(const double& value);
    Variant(const QString& value);
    Variant(const String& value);
    /// UTF-8 text.
    Variant(const char* value);
    Variant(const QVariant& value);
    /// The address of an object (for display, the address of the Base part of a model object).
    Variant(void* address);
    Variant(const void* address);
    /// Copies flags, value and observer (not source or mirrors); notifies the observer once.
    Variant(const Variant& other);
    /// Unlinks from the source and from the mirrors; the observer is not notified.
    ~Variant();

    /// Copies the other's value and flags, keeps this observer, source and mirrors, then notifies.
    Variant& operator=(const Variant& other);

    /// Copies the value to every mirror (depth first), then notifies the observer.
    void changed() {
        // Most values (every one a read or a write makes and lets go) have neither.
        if (!mirrors_.empty() || observer_)
            tell();
    }
    /// The object told after every change; not owned.
    void setObserver(BaseBase* observer) { observer_ = observer; }
    BaseBase* observer() const { return observer_; }
    /// Makes mirror follow every later change of this value. The mirror must outlive neither
    /// this value's use of it: either side's destruction unlinks the pair. A mirror that already
    /// has a source, or that this value follows (directly or through others), is not taken.
    void addMirror(Variant* mirror);

    bool isDefined() const { return (flags_ & Defined) != 0; }
    std::uint32_t flags() const { return flags_; }
    int type() const;
    /// True for long, int and number values (not bool, not pointers).
    bool isNumber() const;

    /// Integer reading; pointer values give 0; unreadable text gives the smallest int.
    int toInt() const;
    long toLong() const { return toInt(); }
    operator int() const { return toInt(); }
    /// Unsigned reading; unreadable text gives 0.
    unsigned int toUInt() const;
    operator unsigned int() const { return toUInt(); }
    /// Number reading; unreadable text gives the undefined sentinel 1e30.
    double toDouble() const;
    /// Number reading; unreadable text gives 0.
    operator double() const;
    /// Unsigned 64-bit reading (the address of a pointer value); unreadable text gives 2^63.
    unsigned long long toULongLong() const;
    /// The stored address when this is a pointer value, else null.
    void* toPointer() const;
    bool toBool() const;
    /// The toolkit's text form (a pointer value gives the address in decimal).
    QString toQString() const;
    operator QString() const { return toQString(); }
    String toString() const;
    /// Pointer values as an unsigned 64-bit number; otherwise a copy of the stored value.
    QVariant toQVariant() const;
    QVariant qVariant() const { return toQVariant(); }
    /// The text shown to the user. A pointer shows the class name and key of the object only when
    /// a key list holds an object at that address (the list of the object given, whose value this
    /// is, that of the read running, or that of the objects in no project); any other address
    /// shows "Base...".
    String toDisplayString(const Object* beside = nullptr) const;

    bool operator==(const Variant& other) const;
    /// Whether toQString of the two gives the same text; values of one type are compared without
    /// writing them.
    bool sameText(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    template <typename T> T readNumber(T fallback, bool pointerIsZero) const;
    void tell();

    std::uint32_t flags_ = ValueConstructed;
    QVariant value_;
    Variant* source_ = nullptr;
    BaseBase* observer_ = nullptr;
    std::vector<Variant*> mirrors_;
};

/// Developer diagnostics: the type name, the value and an end of line.
std::ostream& operator<<(std::ostream& stream, const Variant& value);

} // namespace kfx
