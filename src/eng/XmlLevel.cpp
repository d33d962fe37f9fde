#include "eng/XmlLevel.h"

#include "kfx/model/ClassLevel.h"
#include "kfx/object/XmlAttrib.h"

namespace eng::xml {

QString tagOf(const QString& className) {
    QString tag = className;
    return tag.replace(QStringLiteral("::"), QStringLiteral("_"));
}

QDomElement wrap(QDomDocument& document, const QDomElement& base, kfx::Object& object,
                 const QString& className, const kfx::XmlAttributes& own) {
    return kfx::level::write(object, document, tagOf(className), className, own, base, {});
}

QDomElement read(const QDomElement& given, kfx::Object& object, const QString& className,
                 const kfx::XmlAttributes& own, std::map<QString, QString>& values, bool reportUnknown) {
    return kfx::level::readOwn(object, given, reportUnknown, tagOf(className), className, own, values);
}

void applyPresent(kfx::Object& object, const kfx::XmlAttributes& own,
                  const std::map<QString, QString>& values) {
    kfx::level::apply(object, own, values, kfx::level::Missing::Keep);
}

void applyWellFormed(kfx::Object& object, const kfx::XmlAttributes& own,
                     const std::map<QString, QString>& values) {
    for (kfx::XmlAttrib* attribute : own) {
        const auto it = values.find(attribute->name().toQString());
        if (it == values.end() || it->second.isEmpty())
            continue;
        if (!attribute->isWellFormed(it->second)) {
            kfx::XmlAttrib::reportFailure(
                QStringLiteral("%1 of %2 (key %3): \"%4\" is not a valid value; the value "
                               "was kept")
                    .arg(attribute->name().toQString(), object.className().toQString())
                    .arg(object.key())
                    .arg(it->second),
                &object);
            continue;
        }
        attribute->setXmlValue(&object, kfx::Variant(it->second), false);
    }
}
} // namespace eng::xml
