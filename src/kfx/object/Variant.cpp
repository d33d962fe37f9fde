/*
 * Keeps one value of varying type in a QVariant beside a flag word, converts it to numbers, texts
 * and addresses, and passes its changes on. The flag word tells an address from a number, since
 * both are stored as unsigned 64-bit integers; the other types are told apart by the QVariant's
 * own type. Constructors and assignment finish with changed(), which through tell() writes the
 * value into the mirrors and then informs the observer. Source and mirrors point at each other
 * without ownership, so addMirror and the destructor must keep both ends in step.
 */
#include "kfx/object/Variant.h"

#include "kfxcore/Compare.h"
#include "kfxcore/String.h"
#include "kfx/object/Base.h"
#include "kfx/object/BaseBase.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ReadContext.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>

namespace kfx {

namespace {
constexpr std::uint32_t valueFlags = Variant::Defined | Variant::ValueConstructed;
constexpr std::uint32_t pointerFlags = Variant::Defined | Variant::IsPointer;

// The address is kept as a plain integer, so the QVariant alone cannot show that it was a pointer;
// the constructors for addresses must set pointerFlags with it.
qulonglong addressOf(const void* address) {
    return static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(address));
}

// The toolkit's conversion to T with an ok flag.
template <typename T> T convertVariant(const QVariant& v, bool* ok);
template <> int convertVariant<int>(const QVariant& v, bool* ok) { return v.toInt(ok); }
template <> unsigned int convertVariant<unsigned int>(const QVariant& v, bool* ok) { return v.toUInt(ok); }
template <> double convertVariant<double>(const QVariant& v, bool* ok) { return v.toDouble(ok); }
template <> qulonglong convertVariant<qulonglong>(const QVariant& v, bool* ok) { return v.toULongLong(ok); }

// Reading a text with the default locale.
template <typename T> T parseLocale(const QString& text, bool* ok);
template <> int parseLocale<int>(const QString& t, bool* ok) { return QLocale().toInt(t, ok); }
template <> unsigned int parseLocale<unsigned int>(const QString& t, bool* ok) {
    return QLocale().toUInt(t, ok);
}
template <> double parseLocale<double>(const QString& t, bool* ok) { return QLocale().toDouble(t, ok); }
template <> qulonglong parseLocale<qulonglong>(const QString& t, bool* ok) {
    return QLocale().toULongLong(t, ok);
}
} // namespace

// Without the Defined bit isDefined() is false, and the empty QVariant gives type code Unknown.
Variant::Variant() : flags_(ValueConstructed), value_() { changed(); }
Variant::Variant(const bool& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(const int& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(const unsigned int& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(const long& value)
    : flags_(valueFlags), value_(static_cast<qlonglong>(value)) {
    changed();
}
Variant::Variant(const unsigned long long& value)
    : flags_(valueFlags), value_(static_cast<qulonglong>(value)) {
    changed();
}
Variant::Variant(const double& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(const QString& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(const String& value)
    : flags_(valueFlags), value_(value.toQString()) {
    changed();
}
// A null pointer gives a defined, empty text and not an undefined value.
Variant::Variant(const char* value)
    : flags_(valueFlags), value_(QString::fromUtf8(value ? value : "")) {
    changed();
}
Variant::Variant(const QVariant& value) : flags_(valueFlags), value_(value) {
    changed();
}
Variant::Variant(void* address)
    : flags_(pointerFlags), value_(addressOf(address)) {
    changed();
}
Variant::Variant(const void* address)
    : flags_(pointerFlags), value_(addressOf(address)) {
    changed();
}
// The copy starts without source and mirrors, so a change of the original does not reach it. It
// does share the observer, which is told with the copy as its argument.
Variant::Variant(const Variant& other)
    : flags_(other.flags_), value_(other.value_), observer_(other.observer_) {
    changed();
}

Variant::~Variant() {
    // The source would otherwise write into this destroyed value at its next change.
    if (source_) {
        auto& list = source_->mirrors_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        source_ = nullptr;
    }
    // The mirrors live on with their last value; clearing their source keeps their destructors
    // from reaching into this one and lets them be given a new source.
    for (Variant* mirror : mirrors_)
        mirror->source_ = nullptr;
}

// Assigning a value to itself copies nothing but still notifies. The links stay as they are, so
// the mirrors of this value receive what was assigned.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        value_ = other.value_;
        flags_ = other.flags_;
    }
    changed();
    return *this;
}

void Variant::tell() {
    if (!mirrors_.empty()) {
        // Copy the list: an observer may add or drop mirrors while being told.
        const std::vector<Variant*> mirrors = mirrors_;
        // Each mirror passes the value on before its own observer is told. With A mirrored by B
        // and B by C, a change of A informs the observer of C first, then that of B, then that of
        // A.
        for (Variant* mirror : mirrors) {
            mirror->value_ = value_;
            mirror->flags_ = flags_;
            mirror->changed();
        }
    }
    if (observer_)
        observer_->variantChanged(*this);
}

void Variant::addMirror(Variant* mirror) {
    // A value has at most one source, so the links form a tree and the walk up from this value
    // follows a single path to its root.
    if (!mirror || mirror == this || mirror->source_)
        return;
    // A mirror that this value already follows would close a ring, and every change would then
    // run round it without end.
    for (const Variant* up = source_; up; up = up->source_)
        if (up == mirror)
            return;
    // Both ends are set together, as the destructor relies on it. The mirror's value is left alone
    // here and is first overwritten at the next change of this value.
    mirror->source_ = this;
    mirrors_.push_back(mirror);
}

int Variant::type() const {
    // The flag must be tested before the stored type: an address is held as an unsigned 64-bit
    // integer, which the switch below would report as Unknown.
    if (flags_ & IsPointer)
        return Pointer;
    switch (static_cast<QMetaType::Type>(value_.userType())) {
    case QMetaType::Bool:
        return Bool;
    case QMetaType::QString:
        return Text;
    case QMetaType::Int:
    case QMetaType::UInt:
        return Int;
    case QMetaType::Double:
        return Number;
    case QMetaType::LongLong:
        return LongLong;
    default:
        return Unknown;
    }
}

bool Variant::isNumber() const {
    const int t = type();
    return t == LongLong || t == Int || t == Number;
}

// Tries the toolkit's conversion first and the default locale second, and gives the fallback only
// for a text neither can read or a floating-point number outside the integer's range. An empty
// text gives 0 and not the fallback, and so does an undefined value, whose text is empty.
template <typename T> T Variant::readNumber(T fallback, bool pointerIsZero) const {
    if (pointerIsZero && (flags_ & IsPointer))
        return T(0);
    bool ok = false;
    if constexpr (std::is_integral_v<T>) {
        // The toolkit wraps or zeroes a number that the integer cannot hold and still says ok.
        const int held = value_.userType();
        if (held == QMetaType::Double || held == QMetaType::Float) {
            const double d = value_.toDouble();
            // For int, 3e9 and NaN give the fallback. The margin of one half lets through numbers
            // just past a limit, such as 2147483647.4.
            if (!std::isfinite(d) || d < double(std::numeric_limits<T>::min()) - 0.5 ||
                d > double(std::numeric_limits<T>::max()) + 0.5)
                return fallback;
        }
    }
    const T direct = convertVariant<T>(value_, &ok);
    if (ok)
        return direct;
    // The toolkit reads a text in the C locale, so this step serves what that refuses: "1,5"
    // becomes 1.5 where the default locale has a decimal comma. A text both can read, such as
    // "1.000", keeps its C reading.
    const QString text = value_.toString();
    if (text.isEmpty())
        return T(0);
    const T parsed = parseLocale<T>(text, &ok);
    return ok ? parsed : fallback;
}

int Variant::toInt() const { return readNumber<int>(std::numeric_limits<int>::min(), true); }
unsigned int Variant::toUInt() const { return readNumber<unsigned int>(0u, false); }
// This and the conversion operator below differ only for unreadable text: "abc" gives 1e30 here
// and 0 there. Code that must notice a failed reading has to call this one.
double Variant::toDouble() const { return readNumber<double>(1e30, false); }
Variant::operator double() const { return readNumber<double>(0.0, false); }
unsigned long long Variant::toULongLong() const { return readNumber<qulonglong>(qulonglong(1) << 63, false); }

void* Variant::toPointer() const {
    // A plain unsigned 64-bit number has the same stored type as an address, so only the flag
    // decides whether it may be turned into a pointer.
    if (!(flags_ & IsPointer))
        return nullptr;
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value_.toULongLong()));
}

bool Variant::toBool() const { return value_.toBool(); }
namespace {
// The decimal text of a whole number, as QString::number writes it.
template <typename T> QString decimalText(T value) {
    using Magnitude = std::make_unsigned_t<T>;
    const bool negative = value < 0;
    // Negating in the unsigned type avoids the overflow that the smallest value would cause: for
    // int, -2147483648 gives the magnitude 2147483648.
    Magnitude magnitude = negative ? Magnitude(0) - static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
    // Room enough for 64 bits: at most 20 digits unsigned, or 19 digits and a sign.
    QChar digits[24];
    int at = 24;
    // Digits are filled in from the end: -42 writes 2, then 4, then the sign. The loop runs at
    // least once, so 0 gives "0".
    do {
        digits[--at] = QChar(u'0' + static_cast<char16_t>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[--at] = QChar(u'-');
    return QString(digits + at, 24 - at);
}
} // namespace

QString Variant::toQString() const {
    // The toolkit's own texts of the common types, without its conversion tables: a file is
    // written through here value by value.
    switch (static_cast<QMetaType::Type>(value_.userType())) {
    // The casts of constData() are valid only because each case names exactly the type that is
    // stored; a new case must keep the two matched. An address falls under ULongLong and is
    // written in decimal.
    case QMetaType::QString:
        return *static_cast<const QString*>(value_.constData());
    case QMetaType::Int:
        return decimalText(*static_cast<const int*>(value_.constData()));
    case QMetaType::UInt:
        return decimalText(*static_cast<const unsigned int*>(value_.constData()));
    case QMetaType::LongLong:
        return decimalText(*static_cast<const qlonglong*>(value_.constData()));
    case QMetaType::ULongLong:
        return decimalText(*static_cast<const qulonglong*>(value_.constData()));
    // The shortest text that reads back as the same double, so writing and reading a number loses
    // nothing.
    case QMetaType::Double:
        return QString::number(*static_cast<const double*>(value_.constData()), 'g',
                               QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return *static_cast<const bool*>(value_.constData()) ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value_.toString();
    }
}
String Variant::toString() const { return String(value_.toString()); }
QVariant Variant::toQVariant() const {
    if (flags_ & IsPointer)
        return QVariant(static_cast<qulonglong>(value_.toULongLong()));
    return value_;
}

// The address is only handed to the key lists and not dereferenced here; the class name and key
// are asked of the object a list returns. The lists are tried from the nearest outwards, each only
// while nothing has been found.
String Variant::toDisplayString(const Object* beside) const {
    if (flags_ & IsPointer) {
        const void* address = toPointer();
        const Base* object = nullptr;
        if (const List* list = beside ? beside->keyList() : nullptr)
            object = list->objectAtBase(address);
        if (const ReadContext* read = ReadContext::current(); !object && read)
            object = read->keys()->objectAtBase(address);
        if (!object)
            object = List::unplaced()->objectAtBase(address);
        if (!object)
            return String("Base...");
        String text = object->className();
        // Key 0 is left out, so such an object shows its class name alone.
        const int key = object->key();
        if (key != 0)
            text += QString(" (") + QLocale().toString(key) + ")";
        return text;
    }
    switch (static_cast<QMetaType::Type>(value_.userType())) {
    case QMetaType::Bool:
        return String(value_.toBool() ? "True" : "False");
    case QMetaType::QString:
        return String(value_.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
        return String(QLocale().toString(toInt()));
    case QMetaType::Double: {
        const double d = toDouble();
        // What equal() takes for zero is shown as a plain 0. Other numbers are cut to six
        // significant digits, 0.12345678 to 0.123457, so this text is for display and toQString
        // for storage.
        if (equal(d, 0.0))
            return String(QLocale().toString(0));
        return String(QLocale().toString(d, 'g', 6));
    }
    case QMetaType::LongLong:
        return String(QString::number(toLong()));
    default:
        return String("unknown");
    }
}

bool Variant::operator==(const Variant& other) const {
    // Differing type codes are unequal whatever the values: the int 5 does not equal the double
    // 5.0. Int and UInt share a code, and there the type stored on the left decides how both sides
    // are read.
    if (type() != other.type())
        return false;
    if (flags_ & IsPointer) {
        const qulonglong otherAddress = (other.flags_ & IsPointer) ? other.value_.toULongLong() : 0;
        return value_.toULongLong() == otherAddress;
    }
    switch (static_cast<QMetaType::Type>(value_.userType())) {
    case QMetaType::Bool:
        return toBool() == other.toBool();
    case QMetaType::QString:
        return toQString() == other.toQString();
    case QMetaType::UInt:
        return toUInt() == other.toUInt();
    case QMetaType::Int:
        return toInt() == other.toInt();
    case QMetaType::Double:
        return equal(toDouble(), other.toDouble());
    case QMetaType::LongLong:
        return toLong() == other.toLong();
    // Two undefined values, or two plain unsigned 64-bit numbers, end here and do not compare
    // equal.
    default:
        return false;
    }
}

bool Variant::sameText(const Variant& other) const {
    const int held = value_.userType();
    // The shortcut needs the same stored type on both sides and no pointer. Other pairs are
    // written out and compared as texts, so the int 5 and the text "5" are the same.
    if (((flags_ | other.flags_) & IsPointer) == 0 && held == other.value_.userType()) {
        switch (static_cast<QMetaType::Type>(held)) {
        case QMetaType::Bool:
            return value_.toBool() == other.value_.toBool();
        case QMetaType::Int:
            return value_.toInt() == other.value_.toInt();
        case QMetaType::UInt:
            return value_.toUInt() == other.value_.toUInt();
        case QMetaType::LongLong:
            return value_.toLongLong() == other.value_.toLongLong();
        case QMetaType::ULongLong:
            return value_.toULongLong() == other.value_.toULongLong();
        case QMetaType::QString:
            return value_.toString() == other.value_.toString();
        case QMetaType::Double: {
            // The shortest text that reads back as a number is that number's alone; both zeros
            // are written "0" and every NaN "nan".
            const double x = value_.toDouble();
            const double y = other.value_.toDouble();
            // The comparison is exact, with no tolerance: 0.1 + 0.2 is written 0.30000000000000004
            // and so differs from 0.3.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        default:
            break;
        }
    }
    return toQString() == other.toQString();
}

std::ostream& operator<<(std::ostream& stream, const Variant& value) {
    switch (value.type()) {
    case Variant::Pointer:
        stream << "Pointer " << value.toPointer();
        break;
    case Variant::Bool:
        stream << "bool " << value.toBool();
        break;
    case Variant::Text:
        stream << "String " << value.toQString().toStdString();
        break;
    case Variant::Int:
        stream << "int " << value.toInt();
        break;
    case Variant::Number:
        stream << "KFX_NUMBER " << value.toDouble();
        break;
    case Variant::LongLong:
        stream << "long long " << value.toLong();
        break;
    default:
        // Undefined values and plain unsigned 64-bit numbers both come here; a null address is
        // printed in place of the value.
        stream << "Unknown " << static_cast<const void*>(nullptr);
        break;
    }
    return stream << std::endl;
}

} // namespace kfx
