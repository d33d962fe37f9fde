#pragma once

#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfxcore/String.h"
#include "kfx/object/Base.h"
#include "kfx/object/Id.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/TypedAttrib.h"
#include "kfx/object/ValueRange.h"
#include "kfx/object/Variant.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kfx {

class Object;

/// Conversions between Variant and the value types of descriptors.
namespace convert {
template <class T> T fromVariant(const Variant& v);
template <> inline bool fromVariant<bool>(const Variant& v) { return v.toBool(); }
template <> inline int fromVariant<int>(const Variant& v) { return v.toInt(); }
template <> inline unsigned int fromVariant<unsigned int>(const Variant& v) { return v.toUInt(); }
template <> inline long fromVariant<long>(const Variant& v) { return v.toLong(); }
template <> inline double fromVariant<double>(const Variant& v) { return v.toDouble(); }
template <> inline QString fromVariant<QString>(const Variant& v) { return v.toQString(); }
template <> inline String fromVariant<String>(const Variant& v) { return v.toString(); }
template <class T> Variant toVariant(const T& value) { return Variant(value); }

/// Whether a text read from a file is a well-formed value of T (numbers in the C locale and in
/// range; bools as "true", "false", "1" or "0" in any case; every text is a valid text).
template <class T> bool isWellFormed(const QString& text) {
    if constexpr (std::is_same_v<T, bool>) {
        const QString word = text.trimmed().toLower();
        return word == QLatin1String("true") || word == QLatin1String("false") ||
               word == QLatin1String("1") || word == QLatin1String("0");
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>) {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        bool ok = false;
        const qulonglong v = text.trimmed().toULongLong(&ok);
        return ok && v <= std::numeric_limits<unsigned int>::max();
    } else if constexpr (std::is_same_v<T, double>) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(v);
    } else {
        return true;
    }
}

/// Whether T is a number type whose values a range can hold (bool is not).
template <class T> constexpr bool isNumber() { return std::is_arithmetic_v<T> && !std::is_same_v<T, bool>; }

/// The number a well-formed text of the number type T stands for.
template <class T> double numberOf(const QString& text) {
    if constexpr (std::is_same_v<T, unsigned int>)
        return static_cast<double>(text.trimmed().toULongLong());
    else if constexpr (std::is_integral_v<T>)
        return static_cast<double>(text.trimmed().toLongLong());
    else
        return text.trimmed().toDouble();
}

/// The number a text of the number type T stands for when the text is well-formed (isWellFormed),
/// read once; none when it is not.
template <class T> std::optional<double> wellFormedNumber(const QString& text) {
    bool ok = false;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>) {
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (ok && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())
            return static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        const qulonglong v = text.trimmed().toULongLong(&ok);
        if (ok && v <= std::numeric_limits<unsigned int>::max())
            return static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, double>) {
        const double v = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
    } else {
        if (isWellFormed<T>(text))
            return numberOf<T>(text);
    }
    return std::nullopt;
}

/// What isWellFormed<T> accepts, as a message names it.
template <class T> QString wellFormedText() {
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("true, false, 1 or 0");
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>)
        return QStringLiteral("a whole number");
    else if constexpr (std::is_same_v<T, unsigned int>)
        return QStringLiteral("a whole number, 0 or more");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("a finite number written with a decimal point");
    else
        return QStringLiteral("any text");
}
} // namespace convert

/// XML attribute descriptor: how one property of a class is written to and read from the project
/// file. Shared by every object of the class. Failures of getters and setters never leave a
/// descriptor: they are reported (see failures()) and nothing is written or set.
class XmlAttrib {
public:
    /// name is made a valid XML name; ownerTag is the owner class's element tag.
    XmlAttrib(const String& name, const String& ownerTag) : xmlName_(name.xmlName()), ownerTag_(ownerTag) {}
    XmlAttrib(const XmlAttrib&) = default;
    XmlAttrib& operator=(const XmlAttrib&) = default;
    virtual ~XmlAttrib() = default;

    /// Sets the value; answers false when there is no object or setter or the setter failed.
    virtual bool setValue(Base* object, const Variant& value, bool notify) = 0;
    /// The value; ok (when given) is false when it could not be read (the number 0 is answered).
    virtual Variant value(const Base* object, bool* ok = nullptr) const = 0;
    /// Object defaults are not supported by these kinds: diagnostic only.
    virtual void setDefaultVal();
    /// Diagnostic; answers -1.
    virtual Variant getDefaultVal() const;
    /// Sets the object's value to its default; a default that could not be computed (reported)
    /// sets nothing.
    virtual bool setToDefault(Base* object, bool notify) {
        bool ok = false;
        const Variant fallback = defaultValue(object, &ok);
        return ok && setValue(object, fallback, notify);
    }
    /// The default for the object (the default function's answer when there is one).
    virtual Variant defaultValue(const Base* object, bool* ok = nullptr) const = 0;
    virtual void setDefault(const Variant& value) = 0;
    String name() const { return xmlName_; }
    String ownerTag() const { return ownerTag_; }
    /// The value as written to a file.
    virtual Variant xmlValue(const Base* object, bool* ok = nullptr) { return value(object, ok); }
    virtual Variant xmlDefaultValue(const Base* object, bool* ok = nullptr) const {
        return defaultValue(object, ok);
    }
    virtual bool resetToDefault(Base* object, bool notify) { return setToDefault(object, notify); }
    /// Sets the value read from a file.
    virtual bool setXmlValue(Base* object, const Variant& value, bool notify) {
        return setValue(object, value, notify);
    }
    virtual bool isList() const { return false; }
    /// Whether a text read from a file or the command line is a well-formed value of this
    /// attribute (any text here).
    virtual bool isWellFormed(const QString& text) const {
        (void)text;
        return true;
    }
    /// What isWellFormed accepts, as a message names it.
    virtual QString wellFormedText() const { return QStringLiteral("any text"); }
    virtual QString valueTypeName() const { return QString(); }
    virtual QString ownerTypeName() const { return QString(); }
    /// Whether the attribute holds a number (and so has a range).
    virtual bool isNumber() const { return false; }
    /// The values a number attribute takes; none set, any finite number of its type.
    const std::optional<ValueRange>& range() const { return range_; }
    void setRange(const ValueRange& range) { range_ = range; }
    /// Sets the range and answers the descriptor, to be listed at once.
    XmlAttrib* ranged(const ValueRange& range) {
        range_ = range;
        return this;
    }
    /// Whether the object's value lies in the attribute's range (true for a text, a reference,
    /// an attribute without range and a value that cannot be read).
    bool holdsValueInRange(const Base* object) const;
    /// Why the object cannot be saved as it is: the first of its file attributes whose value lies
    /// outside its range, the value and the range; empty when every value lies in its range.
    static QString rangeFault(const Base* object);

    bool isSaved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }
    bool hasDefault() const { return hasDefault_; }
    int quantityId() const { return quantityId_; }
    void setQuantityId(int quantityId) { quantityId_ = quantityId; }

    /// Reports a descriptor failure (a getter, setter or default function that threw, a malformed
    /// value or a reference to a missing object) of the object about: logged through the running
    /// read's messages (ReadMessages), outside a read through the services of the object's own
    /// project, and kept for the open or save that asks for failures(). Outside a read, a failure
    /// of an object in no project (or of none) is only kept.
    static void reportFailure(const QString& text, const Base* about = nullptr);
    /// The failures reported since the last clear, in order.
    static QStringList failures();
    static void clearFailures();
    /// Tells the user that the file refers to an object that does not exist, unless they chose
    /// "Ignore All" during this read.
    static void askAboutMissingObject(const String& attributeName, int fileKey);

    /// "Attribute "name" of class (key n)": how a failure names the attribute of the object.
    QString describe(const Base* object) const;
    /// A value read for the object (its text) that the object cannot take, malformed, out of
    /// range or refused by the setter, and why: kept by the innermost RefusedValues that lives
    /// (a project file being read, which is then refused), else reported at once.
    void refuseValue(const Base* object, const QString& text, const QString& why) const;
    /// Why a text that is not well-formed is refused: "it takes" and wellFormedText.
    QString takesText() const { return QStringLiteral("it takes ") + wellFormedText(); }

protected:
    void setHasDefault(bool has) { hasDefault_ = has; }

private:
    std::optional<ValueRange> range_;
    bool saved_ = true;
    bool hasDefault_ = false;
    String xmlName_;
    String ownerTag_;
    int quantityId_ = -1;
};

/// While it lives, the values refused by XmlAttrib::refuseValue are kept here instead of being
/// reported: the read that made it judges them. They nest; the innermost one keeps.
class RefusedValues {
public:
    /// One refused value: the object (its current key, class and key in the file), the
    /// attribute, the text read and why.
    struct Entry {
        int key = 0;
        QString className;
        int fileKey = 0;
        QString attribute;
        QString text;
        QString why;
        /// "class "name" (key n): the value "text" of attribute is refused: why." The name is
        /// the object's as it is now, when the object still lives under its key.
        QString message() const;
    };

    RefusedValues();
    ~RefusedValues();
    RefusedValues(const RefusedValues&) = delete;
    RefusedValues& operator=(const RefusedValues&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    /// The innermost one living, null when none.
    static RefusedValues* current();
    void add(Entry entry) { entries_.push_back(std::move(entry)); }

private:
    /// The read it keeps the refusals of; null outside one (then nothing is kept here).
    ReadContext* read_;
    RefusedValues* previous_;
    std::vector<Entry> entries_;
};

namespace detail {
/// Finds an object as a C, null when it is none, for one descriptor: a descriptor passes each
/// object of a file through the cast of its class, and a search of the object's class tree each
/// time costs more than the rest of reading the value. The object level's own descriptors take
/// the object as it is. For the others the cast remembers the last few most derived classes
/// found to be a C whose C is where a static cast from the object puts it; an object of one of
/// those is taken by that cast, any other is searched for. What it remembers are facts about
/// classes, the same for every thread.
template <class C> class CastMemo {
public:
    CastMemo() = default;
    // A copied descriptor starts afresh.
    CastMemo(const CastMemo&) {}
    CastMemo& operator=(const CastMemo&) { return *this; }

    template <class B> C* operator()(B* object) const {
        using Plain = std::remove_const_t<C>;
        if constexpr (std::is_same_v<Plain, Object>) {
            return object ? object->asObject() : nullptr;
        } else if constexpr (!std::is_base_of_v<Object, Plain>) {
            return dynamic_cast<C*>(object);
        } else {
            if (!object)
                return nullptr;
            const std::type_info* type = &typeid(*object);
            for (const auto& slot : slots_)
                if (slot.load(std::memory_order_relaxed) == type)
                    return static_cast<C*>(object->asObject());
            C* found = dynamic_cast<C*>(object);
            if (found && found == static_cast<C*>(object->asObject()))
                slots_[next_.fetch_add(1, std::memory_order_relaxed) % slotCount].store(
                    type, std::memory_order_relaxed);
            return found;
        }
    }

private:
    static constexpr unsigned slotCount = 4;
    mutable std::atomic<const std::type_info*> slots_[slotCount] = {};
    mutable std::atomic<unsigned> next_{0};
};
} // namespace detail

/// Getter and setters of one property of class C with value type T, as the file, editor, explorer
/// and internal descriptors use them. Failures are reported, never passed off as values.
template <class C, class T> struct AttributeAccess {
    using Getter = std::function<T(const C&)>;
    using Setter = std::function<void(C&, const T&)>;

    Getter get;
    Setter set;
    Setter setSilently;

    /// The getter (or setter) of a member function; empty for nullptr.
    template <class G> static Getter getter(G g) {
        if constexpr (std::is_null_pointer_v<G>)
            return nullptr;
        else
            return [g](const C& c) -> T { return static_cast<T>((c.*g)()); };
    }
    template <class S> static Setter setter(S s) {
        if constexpr (std::is_null_pointer_v<S>)
            return nullptr;
        else
            return [s](C& c, const T& v) { (c.*s)(v); };
    }

    const C* cast(const Base* object) const { return constCast_(object); }
    C* cast(Base* object) const { return cast_(object); }
    detail::CastMemo<C> cast_;
    detail::CastMemo<const C> constCast_;

    /// The text that names the property in a failure report: what itself, or its answer when
    /// what is a function (asked only when a failure is reported).
    template <class D> static QString describe(const D& what) {
        if constexpr (std::is_invocable_v<const D&>)
            return what();
        else
            return QString(what);
    }

    /// The value as a Variant; the number 0 (ok false) without object or getter or on failure.
    template <class D> Variant read(const Base* object, const D& what, bool* ok = nullptr) const {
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
            XmlAttrib::reportFailure(describe(what) + ": " + QString::fromUtf8(e.what()), object);
        } catch (...) {
            XmlAttrib::reportFailure(describe(what) + ": the value could not be read", object);
        }
        return Variant(0);
    }

    /// The value, or none without object or getter or when the getter fails (not reported).
    std::optional<T> peek(const Base* object) const {
        const C* source = cast(object);
        if (!source || !get)
            return std::nullopt;
        try {
            return get(*source);
        } catch (...) {
            return std::nullopt;
        }
    }

    /// Sets the value through the setter (or the silent setter); false without object or setter
    /// and when the setter failed (reported). With refusal given, the reason a setter gives for
    /// refusing the value (a kfx::Exception) is put there instead of being reported.
    template <class D>
    bool write(Base* object, const Variant& value, const D& what, bool silently,
               QString* refusal = nullptr) const {
        return writeValue(object, [&] { return convert::fromVariant<T>(value); }, what, silently, refusal);
    }
    /// As write, with the value already of the attribute's type.
    template <class D>
    bool writeTyped(Base* object, const T& value, const D& what, bool silently,
                    QString* refusal = nullptr) const {
        return writeValue(object, [&]() -> const T& { return value; }, what, silently, refusal);
    }

private:
    template <class V, class D>
    bool writeValue(Base* object, const V& valueOf, const D& what, bool silently, QString* refusal) const {
        C* target = cast(object);
        const auto& setFunction = silently ? setSilently : set;
        if (!target || !setFunction)
            return false;
        try {
            setFunction(*target, valueOf());
            return true;
        } catch (const Exception& e) {
            // A setter refuses a value it cannot take (out of range, say): the value's fault, not
            // the program's, so its reason alone is reported.
            if (refusal) {
                *refusal = QString::fromUtf8(e.message());
                return false;
            }
            XmlAttrib::reportFailure(describe(what) + ": " + QString::fromUtf8(e.message()), object);
        } catch (const std::exception& e) {
            XmlAttrib::reportFailure(describe(what) + ": " + QString::fromUtf8(e.what()), object);
        } catch (...) {
            XmlAttrib::reportFailure(describe(what) + ": the value could not be set", object);
        }
        return false;
    }
};

/// Shared part of the typed descriptors of owner class C and value type T.
template <class C, class T> class XmlAttribBase : public TypedAttrib<C, T, XmlAttrib> {
public:
    using TypedAttrib<C, T, XmlAttrib>::TypedAttrib;

protected:
    C* cast(Base* object) const { return cast_(object); }
    const C* cast(const Base* object) const { return constCast_(object); }

private:
    detail::CastMemo<C> cast_;
    detail::CastMemo<const C> constCast_;
};

/// A property read through a getter and written through a setter of C, with an optional default
/// value or default function.
template <class C, class T> class XmlAttribute : public XmlAttribBase<C, T> {
public:
    using Getter = std::function<T(const C&)>;
    using Setter = std::function<void(C&, const T&)>;

    XmlAttribute(Getter getter, Setter setter, const String& name, const String& ownerTag,
                 int quantityId = -1)
        : XmlAttribBase<C, T>(name, ownerTag) {
        access_.get = std::move(getter);
        access_.set = std::move(setter);
        this->setQuantityId(quantityId);
    }

    /// Member-function form: getter `T (C::*)() const`, setter taking T (or null).
    template <class G, class S>
    static XmlAttribute* make(G getter, S setter, const String& name, const String& ownerTag,
                              int quantityId = -1) {
        return new XmlAttribute(AttributeAccess<C, T>::getter(getter), AttributeAccess<C, T>::setter(setter),
                                name, ownerTag, quantityId);
    }

    bool setValue(Base* object, const Variant& value, bool notify) override {
        const auto what = [&] { return this->describe(object); };
        if (!access_.write(object, value, what, false))
            return false;
        if (notify)
            this->notify(object);
        return true;
    }

    bool isNumber() const override { return convert::isNumber<T>(); }
    /// A text of the value type, and for a number one in the attribute's range.
    bool isWellFormed(const QString& text) const override {
        if constexpr (convert::isNumber<T>()) {
            const std::optional<double> number = convert::wellFormedNumber<T>(text);
            return number && (!this->range() || this->range()->contains(*number));
        }
        return convert::isWellFormed<T>(text);
    }
    QString wellFormedText() const override {
        if constexpr (convert::isNumber<T>()) {
            if (const auto& range = this->range(); range && range->isEnumeration())
                return range->text();
            else if (range && range->text() != QLatin1String("any finite number"))
                return (std::is_integral_v<T> ? QStringLiteral("a whole number ")
                                              : QStringLiteral("a number ")) +
                       range->text();
        }
        return convert::wellFormedText<T>();
    }

    /// A value read from a file or given on the command line: a text that is not a value of the
    /// attribute (malformed, or a number outside its range) and a value the setter refuses are
    /// refused (see refuseValue), and the object keeps the value it had.
    bool setXmlValue(Base* object, const Variant& value, bool notify) override {
        const QString text = value.toQString();
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, double>) {
            // A number's text is read once: the number its check reads is the one set (every
            // value of these types is a double exactly).
            if (value.type() == Variant::Text) {
                const std::optional<double> number = convert::wellFormedNumber<T>(text);
                if (!number || (this->range() && !this->range()->contains(*number))) {
                    this->refuseValue(object, text, this->takesText());
                    return false;
                }
                return setTyped(object, static_cast<T>(*number), text, notify);
            }
        }
        if (value.type() == Variant::Text && !isWellFormed(text)) {
            this->refuseValue(object, text, this->takesText());
            return false;
        }
        if constexpr (convert::isNumber<T>()) {
            if (value.type() != Variant::Text && this->range() &&
                !this->range()->contains(value.toDouble())) {
                this->refuseValue(object, text, this->takesText());
                return false;
            }
        }
        return store(object, text, notify, [&](const auto& what, QString* refusal) {
            return access_.write(object, value, what, false, refusal);
        });
    }

private:
    bool setTyped(Base* object, const T& typed, const QString& text, bool notify) {
        return store(object, text, notify, [&](const auto& what, QString* refusal) {
            return access_.writeTyped(object, typed, what, false, refusal);
        });
    }
    /// Sets through write(what, refusal); a value the setter refuses is refused as the text read.
    template <class W> bool store(Base* object, const QString& text, bool notify, const W& write) {
        const auto what = [&] { return this->describe(object); };
        QString refusal;
        if (!write(what, &refusal)) {
            if (!refusal.isEmpty())
                this->refuseValue(object, text, refusal);
            return false;
        }
        if (notify)
            this->notify(object);
        return true;
    }

public:

    Variant value(const Base* object, bool* ok = nullptr) const override {
        const auto what = [&] { return this->describe(object); };
        return access_.read(object, what, ok);
    }

    Variant defaultValue(const Base* object, bool* ok = nullptr) const override {
        if (ok)
            *ok = false;
        const C* source = this->cast(object);
        if (!source)
            return Variant(0);
        // A computed default is the object's own: it is kept in no member, since every project
        // shares the descriptor, the solve's copy among them.
        if (defaultFunction_) {
            try {
                const T computed = defaultFunction_(*source);
                if (ok)
                    *ok = true;
                return convert::toVariant<T>(computed);
            } catch (...) {
                XmlAttrib::reportFailure(this->describe(object) + ": the default could not be computed",
                                         object);
                return Variant(0);
            }
        }
        if (ok)
            *ok = true;
        return convert::toVariant<T>(default_);
    }

    void setDefault(const Variant& value) override {
        default_ = convert::fromVariant<T>(value);
        this->setHasDefault(true);
    }
    /// The default comes from a member function of C, asked for each object.
    template <class F> void setDefaultFunction(F function) {
        defaultFunction_ = [function](const C& c) -> T { return static_cast<T>((c.*function)()); };
        this->setHasDefault(true);
    }

private:
    AttributeAccess<C, T> access_;
    T default_{};
    std::function<T(const C&)> defaultFunction_;
};

/// A property kept in a data member of C, read and written directly.
template <class C, class T> class XmlAttributeDirect : public XmlAttribute<C, T> {
public:
    XmlAttributeDirect(T C::*member, const String& name, const String& ownerTag, int quantityId = -1)
        : XmlAttribute<C, T>([member](const C& c) { return c.*member; },
                             [member](C& c, const T& v) { c.*member = v; }, name, ownerTag, quantityId) {}
};

/// A reference to another object, written as its key.
template <class C, class T> class XmlAttributePointer : public XmlAttribBase<C, T> {
public:
    using Getter = std::function<T*(const C&)>;
    using Setter = std::function<void(C&, T*)>;

    XmlAttributePointer(Getter getter, Setter setter, const String& name, const String& ownerTag)
        : XmlAttribBase<C, T>(name, ownerTag), getter_(std::move(getter)), setter_(std::move(setter)) {}

    template <class G, class S>
    static XmlAttributePointer* make(G getter, S setter, const String& name, const String& ownerTag) {
        Getter g = [getter](const C& c) -> T* { return (c.*getter)(); };
        Setter s;
        if constexpr (!std::is_null_pointer_v<S>)
            s = [setter](C& c, T* v) { (c.*setter)(v); };
        return new XmlAttributePointer(std::move(g), std::move(s), name, ownerTag);
    }

    /// value is a pointer Variant or a key; null or unknown sets null.
    bool setValue(Base* object, const Variant& value, bool notify) override {
        C* target = this->cast(object);
        if (!target || !setter_)
            return false;
        T* referenced = nullptr;
        if (value.type() == Variant::Pointer)
            referenced = dynamic_cast<T*>(static_cast<Base*>(value.toPointer()));
        else
            referenced = dynamic_cast<T*>(static_cast<Base*>(objectOfKeyBeside(object, value.toInt())));
        if (!set(target, referenced, object))
            return false;
        if (notify)
            this->notify(object);
        return true;
    }

    bool isWellFormed(const QString& text) const override { return convert::isWellFormed<int>(text); }
    QString wellFormedText() const override { return QStringLiteral("the key of an object"); }

    /// The text is a file key, translated to the current numbering.
    bool setXmlValue(Base* object, const Variant& value, bool notify) override {
        (void)notify;
        C* target = this->cast(object);
        if (!target || !setter_)
            return false;
        if (value.type() == Variant::Text && !isWellFormed(value.toQString())) {
            XmlAttrib::reportFailure(this->describe(object) + ": malformed key \"" + value.toQString() +
                                         "\", the reference was left empty",
                                     object);
            set(target, nullptr, object);
            return false;
        }
        const int fileKey = value.toInt();
        T* referenced = resolve(fileKey, object);
        return set(target, referenced, object);
    }

    /// The key of the referenced object; with none, 0 and the attribute is not saved.
    Variant xmlValue(const Base* object, bool* ok = nullptr) override {
        const Variant v = keyOf(object, ok);
        this->setSaved(v.toInt() != 0);
        return v;
    }

    Variant value(const Base* object, bool* ok = nullptr) const override {
        T* target = referenced(object, ok);
        return target ? Variant(static_cast<const void*>(static_cast<const Base*>(target))) : Variant(0);
    }

    Variant defaultValue(const Base* object, bool* ok = nullptr) const override {
        (void)object;
        if (ok)
            *ok = true;
        return default_ ? Variant(static_cast<const void*>(static_cast<const Base*>(default_))) : Variant(0);
    }
    /// The default is the object registered under the key (in the list of the read running, else
    /// of the objects in no project).
    void setDefault(const Variant& key) override {
        default_ = dynamic_cast<T*>(static_cast<Base*>(objectOfKeyBeside(nullptr, key.toInt())));
        this->setHasDefault(true);
    }
    bool setToDefault(Base* object, bool notify) override {
        C* target = this->cast(object);
        if (!target || !setter_)
            return false;
        const bool done = set(target, default_, object);
        if (done && notify)
            this->notify(object);
        return done;
    }

protected:
    /// The referenced object through the getter; null (ok false) without object or getter, or when
    /// the getter failed (reported).
    T* referenced(const Base* object, bool* ok) const {
        if (ok)
            *ok = false;
        const C* source = this->cast(object);
        if (!source || !getter_)
            return nullptr;
        try {
            T* target = getter_(*source);
            if (ok)
                *ok = true;
            return target;
        } catch (...) {
            XmlAttrib::reportFailure(this->describe(object) + ": the reference could not be read", object);
            return nullptr;
        }
    }

    Variant keyOf(const Base* object, bool* ok) const {
        T* target = referenced(object, ok);
        return Variant(target ? static_cast<const Base*>(target)->key() : 0);
    }

    /// The object of a file key; a key the file never defined is reported and gives null.
    T* resolve(int fileKey, const Base* owner) {
        if (fileKey == 0)
            return nullptr;
        ReadContext* read = ReadContext::current();
        Object* found = read ? read->searchKey().object(fileKey) : nullptr;
        T* referenced = found ? dynamic_cast<T*>(static_cast<Base*>(found)) : nullptr;
        if (!referenced)
            missing(fileKey, owner, found != nullptr);
        return referenced;
    }

    virtual void missing(int fileKey, const Base* owner, bool wrongClass) {
        XmlAttrib::reportFailure(this->describe(owner) +
                                     (wrongClass ? QString(": the object with key %1 is of the wrong class")
                                                 : QString(": refers to key %1, which names no object"))
                                         .arg(fileKey),
                                 owner);
    }

    bool set(C* target, T* referenced, const Base* object) {
        try {
            setter_(*target, referenced);
            return true;
        } catch (...) {
            XmlAttrib::reportFailure(this->describe(object) + ": the reference could not be set", object);
            return false;
        }
    }

    Getter getter_;
    Setter setter_;
    T* default_ = nullptr;
};

/// A reference kept in a data member; only a file read sets it. A key the file never defined asks
/// the user (Ignore / Ignore All) and leaves the member null.
template <class C, class T> class XmlAttributePointerDirect : public XmlAttributePointer<C, T> {
public:
    XmlAttributePointerDirect(T* C::*member, const String& name, const String& ownerTag)
        : XmlAttributePointer<C, T>([member](const C& c) { return c.*member; },
                                    [member](C& c, T* v) { c.*member = v; }, name, ownerTag) {}

    bool setValue(Base*, const Variant&, bool) override { return false; }

protected:
    void missing(int fileKey, const Base* owner, bool wrongClass) override {
        XmlAttributePointer<C, T>::missing(fileKey, owner, wrongClass);
        XmlAttrib::askAboutMissingObject(this->name(), fileKey);
    }
};

/// A list of references, written as the elements' keys joined by ",". A missing element is
/// written as "0" so that the elements after it keep their positions.
template <class C, class T> class XmlAttribList : public XmlAttributePointer<C, T> {
public:
    using Count = std::function<int(const C&)>;
    using Element = std::function<T*(const C&, int)>;
    using SetAt = std::function<void(C&, T*, int)>;

    XmlAttribList(Count count, Element element, SetAt setAt, const String& name, const String& ownerTag)
        : XmlAttributePointer<C, T>(nullptr, nullptr, name, ownerTag), count_(std::move(count)),
          element_(std::move(element)), setAt_(std::move(setAt)) {}

    template <class N, class E, class S>
    static XmlAttribList* make(N count, E element, S setAt, const String& name, const String& ownerTag) {
        return new XmlAttribList([count](const C& c) { return static_cast<int>((c.*count)()); },
                                 [element](const C& c, int i) -> T* { return (c.*element)(i); },
                                 [setAt](C& c, T* v, int i) { (c.*setAt)(v, i); }, name, ownerTag);
    }

    bool isList() const override { return true; }
    /// Keys separated by ",", empty parts allowed.
    bool isWellFormed(const QString& text) const override {
        for (const QString& part : text.split(',', Qt::SkipEmptyParts))
            if (!convert::isWellFormed<int>(part))
                return false;
        return true;
    }
    QString wellFormedText() const override { return QStringLiteral("keys of objects separated by commas"); }
    bool keepEmpty() const { return keepEmpty_; }
    void setKeepEmpty(bool keep) { keepEmpty_ = keep; }

    Variant xmlValue(const Base* object, bool* ok = nullptr) override {
        if (ok)
            *ok = false;
        const C* source = this->cast(object);
        this->setSaved(false);
        if (!source || !count_ || !element_)
            return Variant(QString());
        QStringList parts;
        bool anyExists = false;
        try {
            const int n = count_(*source);
            for (int i = 0; i < n; ++i) {
                T* e = element_(*source, i);
                const int key = e ? static_cast<const Base*>(e)->key() : 0;
                anyExists = anyExists || key != 0;
                parts << QString::number(key);
            }
        } catch (...) {
            XmlAttrib::reportFailure(this->describe(object) + ": the list could not be read", object);
            return Variant(QString());
        }
        this->setSaved(anyExists || (keepEmpty_ && !parts.isEmpty()));
        if (ok)
            *ok = true;
        return Variant(parts.join(","));
    }
    Variant value(const Base* object, bool* ok = nullptr) const override {
        return const_cast<XmlAttribList*>(this)->xmlValue(object, ok);
    }
    /// A list has no default value: asking for one is reported and answers -1.
    Variant defaultValue(const Base* object, bool* ok = nullptr) const override {
        (void)object;
        if (ok)
            *ok = false;
        return getDefaultVal();
    }
    /// The default text of a list, against which writing compares: empty.
    Variant xmlDefaultValue(const Base* object, bool* ok = nullptr) const override {
        (void)object;
        if (ok)
            *ok = true;
        return Variant(QString());
    }
    void setDefault(const Variant&) override {}
    /// A list read without its text keeps what it holds; the missing default is reported.
    bool setToDefault(Base*, bool) override {
        setDefaultVal();
        return true;
    }
    void setDefaultVal() override { reportNoDefault("setDefaultVal"); }
    Variant getDefaultVal() const override {
        reportNoDefault("getDefaultVal");
        return Variant(-1);
    }
    bool setValue(Base* object, const Variant& value, bool notify) override {
        return setXmlValue(object, value, notify);
    }

    /// Reads the keys (empty parts dropped) and sets element i for the i-th key.
    bool setXmlValue(Base* object, const Variant& value, bool notify) override {
        (void)notify;
        C* target = this->cast(object);
        if (!target || !setAt_)
            return false;
        const QStringList parts = value.toQString().split(',', Qt::SkipEmptyParts);
        bool all = true;
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            const int fileKey = parts[i].trimmed().toInt(&ok);
            if (!ok) {
                XmlAttrib::reportFailure(this->describe(object) + ": malformed key \"" + parts[i] + "\"",
                                         object);
                all = false;
                continue;
            }
            T* referenced = this->resolve(fileKey, object);
            try {
                setAt_(*target, referenced, i);
            } catch (...) {
                XmlAttrib::reportFailure(
                    this->describe(object) + QString(": element %1 could not be set").arg(i), object);
                all = false;
            }
        }
        return all;
    }

private:
    void reportNoDefault(const char* function) const {
        const QString where = QStringLiteral("kfx::XmlAttribList<class %1,class %2>::%3")
                                  .arg(C::buildId().name().toQString(), T::buildId().name().toQString(),
                                       QString::fromLatin1(function));
        diagnostic(QStringLiteral("No default value for XmlAttribList"), where.toUtf8().constData(), __LINE__,
                   __FILE__);
    }

    Count count_;
    Element element_;
    SetAt setAt_;
    bool keepEmpty_ = false;
};

/// An old attribute name still known to the reader: always -1, never set.
class XmlAttributeObsolete : public XmlAttrib {
public:
    XmlAttributeObsolete(const String& name, const String& ownerTag) : XmlAttrib(name, ownerTag) {}
    bool setValue(Base*, const Variant&, bool) override { return true; }
    Variant value(const Base*, bool* ok = nullptr) const override {
        if (ok)
            *ok = true;
        return Variant(-1);
    }
    Variant defaultValue(const Base*, bool* ok = nullptr) const override {
        if (ok)
            *ok = true;
        return Variant(-1);
    }
    void setDefault(const Variant&) override {}
};

} // namespace kfx
