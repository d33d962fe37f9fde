#include "kfx/object/ApplicationServices.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/String.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>

#include <optional>

namespace kfx {

namespace {
constexpr int largestFileKey = 1000000000;

std::vector<XmlAttrib*> toVector(const XmlAttributes& list) { return {list.begin(), list.end()}; }

// Calls f on each of the level's descriptors: those of the running read's cache, appending the
// level on first use; outside a read (a save) those of the level's own list.
template <class F> void forEachLevelAttribute(const QString& className, const XmlAttributes& own, F f) {
    ReadContext* read = ReadContext::current();
    if (!read) {
        for (XmlAttrib* attribute : own)
            f(attribute);
        return;
    }
    SearchAttributeList& cache = read->searchAttributeList();
    int index = cache.indexOf(className);
    if (index < 0) {
        cache.appendClassName(className);
        cache.appendAttributeNames(toVector(own));
        index = cache.indexOf(className);
    }
    for (XmlAttrib* attribute : cache.attributeNames(index))
        f(attribute);
}

// Calls f(attribute, name) for each cached descriptor of the class but the key; nothing for a
// class not read yet.
template <class F> void forEachReadAttribute(ReadContext& read, const QString& className, F f) {
    SearchAttributeList& cache = read.searchAttributeList();
    const int index = cache.indexOf(className);
    if (index < 0)
        return;
    for (XmlAttrib* attribute : cache.attributeNames(index)) {
        const QString name = attribute->name().toQString();
        if (name != QLatin1String("k"))
            f(*attribute, name);
    }
}
} // namespace

void Object::describeAttributes(AttributeSet& lists) {
    const String tag("kfx_Object");
    auto* name = XmlAttribute<Object, QString>::make(&Object::name, &Object::setName, "C", tag);
    name->setDefaultFunction(&Object::displayClassName);
    lists.xml.push_back(name);
    auto* shown = XmlAttribute<Object, bool>::make(&Object::shownInFile, &Object::setShown, "S", tag);
    shown->setDefaultFunction(&Object::defaultShown);
    lists.xml.push_back(shown);
    auto* key = XmlAttribute<Object, int>::make(&Object::key, &Object::recordFileKey, "k", tag);
    key->setRange(ranges::key());
    lists.xml.push_back(key);
    auto* parentKey =
        XmlAttribute<Object, int>::make(&Object::parentKeyValue, &Object::setParentKey, "P", tag);
    parentKey->setDefault(Variant(0));
    parentKey->setRange(ranges::key());
    lists.xml.push_back(parentKey);
    describeInterfaceAttributes(lists);
}

String Object::tagName() const {
    QString tag = className().toQString();
    tag.replace(QStringLiteral("::"), QStringLiteral("_"));
    return String(tag);
}

int Object::parentKeyValue() const {
    const Parent* up = parent();
    const Object* owner = up ? up->asObject() : nullptr;
    return owner ? owner->key() : 0;
}

void Object::armZeroKeyWarning(bool armed) {
    if (ReadContext* read = ReadContext::current())
        read->armZeroKeyWarning(armed);
}

void Object::recordFileKey(int fileKey) {
    if (fileKey < 0 || fileKey > largestFileKey) {
        XmlAttrib::reportFailure(QString("Attribute \"k\" of %1: key %2 is out of range, a new key was given")
                                     .arg(className().toQString())
                                     .arg(fileKey),
                                 this);
        return;
    }
    ReadContext* read = ReadContext::current();
    if (!read)
        return;
    if (fileKey == 0 && read->zeroKeyWarningArmed()) {
        read->armZeroKeyWarning(false);
        if (ApplicationServices* services = read->messages())
            services->messageBox(
                QCoreApplication::translate("QObject",
                                            "Reading corrupted file with zero keys! \nThis can lead to "
                                            "unpredicted behaviour, it is recommended to close this file."),
                1, 1024);
    }
    SearchKey& keys = read->searchKey();
    if (fileKey != 0) {
        // A second object with the key must not be taken for the first one: references by the key
        // keep naming the first, and this one is numbered afresh when the read ends.
        const Object* first = keys.object(fileKey);
        if (first && first != this) {
            XmlAttrib::reportFailure(
                QString("Duplicate key %1: the key of %2 is refused, it names %3 in this "
                        "file; the object gets a new key")
                    .arg(fileKey)
                    .arg(className().toQString())
                    .arg(first ? first->className().toQString() : QString("another object")),
                this);
        }
    }
    if (key() != 0)
        keys.add(fileKey, this);
    else
        keys.add(fileKey, keyField());
}

void Object::writeAttributes(QDomElement& element, Object& object, const QString& className,
                             const XmlAttributes& own) {
    forEachLevelAttribute(className, own, [&](XmlAttrib* attribute) {
        bool ok = false;
        const Variant value = attribute->xmlValue(&object, &ok);
        if (!ok || !attribute->isSaved())
            return;
        if (attribute->hasDefault()) {
            bool defaultOk = false;
            const Variant fallback = attribute->xmlDefaultValue(&object, &defaultOk);
            if (defaultOk && value.sameText(fallback))
                return;
        }
        element.setAttribute(attribute->name().toQString(), value.toQString());
    });
}

void Object::readAttributes(const QDomElement& element, Object& object, const QString& className,
                            const QString& reportName, const XmlAttributes& own,
                            kfx::XmlValues& values, bool reportUnknown, const QString& aliasTag) {
    values.clear();
    ReadContext* read = ReadContext::current();
    SearchAttributeList scratch;
    SearchAttributeList& cache = read ? read->searchAttributeList() : scratch;
    const bool cached = cache.contains(className);
    // Only the first element of a class in a read is checked for properties its class does not
    // know: the list of all its descriptors is made for that one.
    std::optional<XmlAttributes> all;
    if (!cached && reportUnknown) {
        all.emplace();
        object.xmlAttributes(*all);
    }
    // The names of an element are its own: without aliases to join and nothing to report, the
    // order they are taken in makes no difference to the values.
    const bool aliased = !aliasTag.isEmpty() && XmlIO::hasAliases(aliasTag);
    if (!aliased && !all) {
        values.reserve(static_cast<std::size_t>(element.attributes().count()));
        forEachDomAttributeUnordered(element, [&values](const QDomAttr& attribute) {
            values.emplace(attribute.name(), attribute.value());
        });
    } else {
        for (const QDomAttr& attribute : domAttributes(element)) {
            const QString name = attribute.name();
            const QString value = attribute.value();
            if (!aliased)
                values[name] = value;
            else
                XmlIO::storeWithAlias(values, aliasTag, name, value);
            if (all && !all->find(String(name)))
                XmlIO::reportUnrecognizedProperty(reportName, name, value);
        }
    }
    if (!cached) {
        cache.appendClassName(className);
        cache.appendAttributeNames(toVector(own));
    }
}

void Object::applyAttributes(ReadContext& read, Object& object, const QString& className,
                             const kfx::XmlValues& values) {
    read.levelApplied(object, className, false);
    forEachReadAttribute(read, className, [&](XmlAttrib& attribute, const QString& name) {
        const auto it = values.find(name);
        if (it != values.end())
            attribute.setXmlValue(&object, Variant(it->second), false);
        else
            attribute.setToDefault(&object, false);
    });
}

void Object::overrideAttributes(ReadContext& read, Object& object, const QString& className) {
    read.levelApplied(object, className, true);
    forEachReadAttribute(read, className, [&](XmlAttrib& attribute, const QString& name) {
        SearchKey& keys = read.searchKey();
        XmlIO::PropertyOverride* entry = read.propertyOverrides().propertyOverrideFor(keys, &object, name);
        if (!entry)
            return;
        const auto refuse = [&](const QString& why) {
            if (entry->refusal.isEmpty())
                entry->refusal = why;
        };
        // The object the override names: this one, or its owner when the override gave the
        // owner's key (a material's override given for the key of its physical definition).
        const int ownKey = keys.fileKeyOf(&object);
        QString target = QStringLiteral("%1 (key %2)").arg(object.className().toQString()).arg(ownKey);
        if (entry->key >= 0 && entry->key != ownKey)
            if (const Object* named = keys.object(entry->key))
                target = QStringLiteral("%1 (key %2; its %3, key %4)")
                             .arg(named->className().toQString())
                             .arg(entry->key)
                             .arg(object.className().toQString())
                             .arg(ownKey);
        // A value the command line got wrong must not replace what the file holds.
        if (dynamic_cast<const XmlAttributeObsolete*>(&attribute)) {
            refuse(QStringLiteral("%1 no longer uses the property %2").arg(target, name));
            return;
        }
        if (!attribute.isWellFormed(entry->value)) {
            refuse(QStringLiteral("\"%1\" is not a valid value of %2 for %3, which takes %4")
                       .arg(entry->value, name, target, attribute.wellFormedText()));
            return;
        }
        const RefusedValues refused;
        if (!attribute.setXmlValue(&object, Variant(entry->value), false)) {
            // The setter's reason; the override names the object and the property already, and
            // the fault's own sentence ends the override's, which adds its full stop.
            QString why = refused.isEmpty() ? QString() : refused.entries().front().why;
            while (why.endsWith(QLatin1Char('.')))
                why.chop(1);
            refuse(QStringLiteral("%1 refused the value \"%2\" of %3%4")
                       .arg(target, entry->value, name, why.isEmpty() ? QString() : ": " + why));
            return;
        }
        ++entry->changed;
    });
}

QDomElement Object::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    if (!active_)
        return QDomElement();
    QDomElement element = useGiven ? given.toElement() : document.createElement(QStringLiteral("kfx_Object"));
    writeAttributes(element, *this, QStringLiteral("kfx::Object"), staticXmlAttributes());
    return element;
}

bool Object::readXml(const QDomElement& element, bool reportUnknown) {
    const QString level = QStringLiteral("kfx::Object");
    readAttributes(element, *this, level, Object::buildId().name().toQString(), staticXmlAttributes(),
                   values_, reportUnknown, QString());
    // The key is recorded at once so that references read later can be translated.
    const QString keyName = QStringLiteral("k");
    const QString keyText = element.attribute(keyName);
    if (element.hasAttribute(keyName)) {
        bool ok = false;
        const int fileKey = keyText.trimmed().toInt(&ok);
        if (ok)
            recordFileKey(fileKey);
        else
            XmlAttrib::reportFailure(
                QString("Attribute \"k\" of %1: malformed key \"%2\", a new key was given")
                    .arg(className().toQString(), keyText),
                this);
    }
    return Parent::readXml(element, false);
}

void Object::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        applyAttributes(read, *this, QStringLiteral("kfx::Object"), values_);
        settleParentAfterRead(read);
    } else if (pass == TreePass::Override) {
        overrideAttributes(read, *this, QStringLiteral("kfx::Object"));
    }
}

} // namespace kfx
