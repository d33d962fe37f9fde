/*
 * Does the descriptor work that needs neither the owner class nor the value type: checking ranges
 * and deciding where a failure or a refused value goes. A refused value goes to the RefusedValues
 * installed in the running ReadContext, or without one becomes a message for reportFailure. That
 * appends to a list shared by all threads, then logs through the read's messages or, failing
 * those, the object's services.
 */
#include "kfx/object/XmlAttrib.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/Object.h"
#include "kfx/object/ReadContext.h"

#include <QCoreApplication>

#include <mutex>
#include <utility>

namespace kfx {

namespace {
// The failures of every read and edit, for the diagnostics that list them; reads on other threads
// add to it at once.
std::mutex failureMutex;
// Allocated once and never freed, so a report made during program exit still finds the list. Use
// it only with failureMutex held.
QStringList& failureList() {
    static auto* list = new QStringList();
    return *list;
}

/// The key the running read's file gives the object, else its current key.
int fileKeyOrKey(const Base* object) {
    const int key = object->key();
    const ReadContext* read = ReadContext::current();
    const int fileKey = read ? read->searchKey().fileKeyOf(dynamic_cast<const Object*>(object)) : -1;
    // A negative file key, as outside a read, falls back to the current key: with current key 57,
    // a file key of 12 gives 12 and -1 gives 57.
    return fileKey >= 0 ? fileKey : key;
}
} // namespace

void XmlAttrib::setDefaultVal() {
    diagnostic("_defaultObject is not a member of XmlAttribBase: must call setDefaultVal(_defaultObject)",
               "kfx::XmlAttrib::setDefaultVal", __LINE__, __FILE__);
}

Variant XmlAttrib::getDefaultVal() const {
    diagnostic("_defaultObject is not a member of XmlAttribBase: must call getDefaultVal(_defaultObject)",
               "kfx::XmlAttrib::getDefaultVal", __LINE__, __FILE__);
    return Variant(-1);
}

QString XmlAttrib::describe(const Base* object) const {
    QString text = QString("Attribute \"%1\"").arg(xmlName_.toQString());
    if (object) {
        // While a file is read, the key the file gives the object: the one its reader can find
        // and the command line names.
        text += QString(" of %1 (key %2)").arg(object->className().toQString()).arg(fileKeyOrKey(object));
    }
    return text;
}

bool XmlAttrib::holdsValueInRange(const Base* object) const {
    if (!range_ || !isNumber())
        return true;
    bool ok = false;
    const Variant held = value(object, &ok);
    // An unreadable value counts as in range. A failed getter answers 0, which a range of 1 to 10
    // would otherwise report as a value the object holds.
    return !ok || range_->contains(held.toDouble());
}

QString XmlAttrib::rangeFault(const Base* object) {
    if (!object)
        return QString();
    XmlAttributes attributes;
    object->xmlAttributes(attributes);
    for (const XmlAttrib* attribute : attributes)
        if (attribute && !attribute->holdsValueInRange(object))
            return QStringLiteral("the value \"%1\" of %2 is refused: %3")
                .arg(attribute->value(object).toQString(), attribute->name().toQString(),
                     attribute->takesText());
    return QString();
}

void XmlAttrib::refuseValue(const Base* object, const QString& text, const QString& why) const {
    RefusedValues::Entry entry;
    if (object) {
        entry.key = object->key();
        entry.className = object->className().toQString();
        // While a file is read, the key the file gives the object (the one the user can find).
        entry.fileKey = fileKeyOrKey(object);
    }
    entry.attribute = xmlName_.toQString();
    entry.text = text;
    entry.why = why;
    // The collector keeps the fields, so the object's name is looked up only when message() is
    // called; without a collector the sentence is built at once.
    if (RefusedValues* refusals = RefusedValues::current())
        refusals->add(std::move(entry));
    else
        reportFailure(entry.message(), object);
}

// The initialisation of previous_ reads read_, so read_ must stay declared before it in the class.
RefusedValues::RefusedValues()
    : read_(ReadContext::current()), previous_(read_ ? std::exchange(read_->refusals_, this) : nullptr) {}
RefusedValues::~RefusedValues() {
    // Puts the outer collector back, which is right only if collectors die in reverse order of
    // their making and before their read does.
    if (read_)
        read_->refusals_ = previous_;
}
RefusedValues* RefusedValues::current() {
    const ReadContext* read = ReadContext::current();
    return read ? read->refusals_ : nullptr;
}

QString RefusedValues::Entry::message() const {
    QString who = className.isEmpty() ? QStringLiteral("An object") : className;
    if (const Object* object = objectOfKeyBeside(nullptr, key))
        if (const QString name = object->name(); !name.isEmpty())
            who += QStringLiteral(" \"%1\"").arg(name);
    if (!className.isEmpty())
        who += QStringLiteral(" (key %1)").arg(fileKey);
    QString reason = why;
    // The sentence below adds its own full stop, so "too large..." becomes "too large" first. An
    // empty reason ends the loop at once.
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return QStringLiteral("%1: the value \"%2\" of %3 is refused: %4.").arg(who, text, attribute, reason);
}

void XmlAttrib::reportFailure(const QString& text, const Base* about) {
    {
        // The lock ends before log() is called: the mutex is not recursive, so a logger that asked
        // for failures() under it would deadlock.
        const std::lock_guard<std::mutex> lock(failureMutex);
        failureList() << text;
    }
    // Outside a read (a property edited, an object written) the object's own project tells its
    // application.
    const ReadContext* read = ReadContext::current();
    ApplicationServices* services = read ? read->messages() : nullptr;
    if (!services)
        if (const auto* object = dynamic_cast<const Object*>(about))
            services = object->services();
    if (services)
        services->log(text);
}

QStringList XmlAttrib::failures() {
    // The copy is made under the lock, so the caller can walk it while other threads report.
    const std::lock_guard<std::mutex> lock(failureMutex);
    return failureList();
}
void XmlAttrib::clearFailures() {
    const std::lock_guard<std::mutex> lock(failureMutex);
    failureList().clear();
}

void XmlAttrib::askAboutMissingObject(const String& attributeName, int fileKey) {
    ReadContext* read = ReadContext::current();
    ApplicationServices* services = read ? read->messages() : nullptr;
    // A non-null services implies a running read, so read can be dereferenced in the second test.
    if (!services || read->searchKey().ignoreMissing())
        return;
    const QString text =
        QCoreApplication::translate("QObject",
                                    "The file being read refers to an object that does not exist (%1, key = "
                                    "%2). If the file exhibits unexpected behaviour, please contact ")
            .arg(attributeName.toQString())
            .arg(fileKey) +
        "<a href=\"mailto:support@corvane.com\">support@corvane.com</a>" +
        QCoreApplication::translate("QObject", " for assistance.");
    const int choice = services->twoButtonBox(text, QCoreApplication::translate("QObject", "Ignore"),
                                              QCoreApplication::translate("QObject", "Ignore All"));
    // After 0 the next missing object asks again; any other answer silences the question through
    // the read's search key.
    if (choice != 0)
        read->searchKey().setIgnoreMissing(true);
}

} // namespace kfx
