/*
 * Writes one class level of an object as an XML element, finds that element again and moves the
 * texts read into the object's fields. Writing and finding go to kfx::level under the tag that
 * tagOf makes of the class name. The texts found wait in a map the caller holds until one of the
 * three apply functions sets them. These differ in how they treat a text that is no valid value,
 * so the caller picks the one that fits its class.
 */
#include "eng/XmlLevel.h"

#include "eng/PartialSafetyFactors.h"
#include "kfx/model/ClassLevel.h"
#include "kfx/object/XmlAttrib.h"

namespace eng::xml {

QString tagOf(const QString& className) {
    // Each "::" becomes "_"; asked for at every level of every object read or written.
    QString tag(className.size(), Qt::Uninitialized);
    // The result cannot be longer than the name, so a buffer of the name's size is enough and
    // truncate cuts the unused end: "eng::Project" has 12 characters and gives the 11 of
    // "eng_Project".
    QChar* out = tag.data();
    const QChar* in = className.constData();
    const int size = className.size();
    for (int i = 0; i < size; ++i) {
        // The length test comes before in[i + 1] is read, so a single colon at the end of the name
        // is copied as it is.
        if (in[i] == QLatin1Char(':') && i + 1 < size && in[i + 1] == QLatin1Char(':')) {
            *out++ = QLatin1Char('_');
            ++i;
        } else {
            *out++ = in[i];
        }
    }
    tag.truncate(static_cast<int>(out - tag.constData()));
    return tag;
}

QDomElement wrap(QDomDocument& document, const QDomElement& base, kfx::Object& object,
                 const QString& className, const kfx::XmlAttributes& own) {
    return kfx::level::write(object, document, tagOf(className), className, own, base, {});
}

QDomElement read(const QDomElement& given, kfx::Object& object, const QString& className,
                 const kfx::XmlAttributes& own, kfx::XmlValues& values, bool reportUnknown) {
    return kfx::level::readOwn(object, given, reportUnknown, tagOf(className), className, own, values);
}

void applyPresent(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                  const kfx::XmlValues& values) {
    kfx::level::apply(read, object, own, values, kfx::level::Missing::Keep);
}

void applyWellFormed(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                     const kfx::XmlValues& values) {
    kfx::level::noteLevel(read, object, own);
    for (kfx::XmlAttrib* attribute : own) {
        const auto it = values.find(attribute->name().toQString());
        // A text that is absent or empty leaves the field alone and is not refused.
        if (it == values.end() || it->second.isEmpty())
            continue;
        if (!attribute->isWellFormed(it->second)) {
            attribute->refuseValue(&object, it->second, attribute->takesText());
            continue;
        }
        attribute->setXmlValue(&object, kfx::Variant(it->second), false);
    }
}

void applyFactorSet(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                    const kfx::XmlValues& values, const QString& name) {
    if (!PartialSafetyFactors::isCommandText(name) && name != QLatin1String(PartialSafetyFactors::noneText)) {
        applyWellFormed(read, object, own, values);
        return;
    }
    kfx::level::noteLevel(read, object, own);
    for (kfx::XmlAttrib* attribute : own) {
        const auto it = values.find(attribute->name().toQString());
        if (it != values.end() && !it->second.isEmpty())
            attribute->setValue(&object, kfx::Variant(it->second), false);
    }
}
} // namespace eng::xml
