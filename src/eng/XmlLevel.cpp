#include "eng/XmlLevel.h"

#include "kfx/object/Object.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"

namespace eng::xml {

QString tagOf(const QString& className) {
    QString tag = className;
    return tag.replace(QStringLiteral("::"), QStringLiteral("_"));
}

QDomElement wrap(QDomDocument& document, const QDomElement& base, kfx::Object& object,
                 const QString& className, const kfx::XmlAttributes& own) {
    if (base.isNull() || base.tagName().isEmpty())
        return base;
    QDomElement element = document.createElement(tagOf(className));
    element.appendChild(base);
    kfx::Object::writeAttributes(element, object, className, own);
    return element;
}

QDomElement read(const QDomElement& given, kfx::Object& object, const QString& className,
                 const kfx::XmlAttributes& own, std::map<QString, QString>& values, bool reportUnknown) {
    const QDomElement element = kfx::XmlIO::findElement(tagOf(className), given);
    if (element.isNull())
        return element;
    kfx::Object::readAttributes(element, object, className, className, own, values, reportUnknown, QString());
    return element;
}

} // namespace eng::xml

namespace eng::xml {
void applyPresent(kfx::Object& object, const kfx::XmlAttributes& own,
                  const std::map<QString, QString>& values) {
    for (kfx::XmlAttrib* attribute : own) {
        const auto it = values.find(attribute->name().toQString());
        if (it != values.end())
            attribute->setXmlValue(&object, kfx::Variant(it->second), false);
    }
}
} // namespace eng::xml
