#include "eng/XmlLevel.h"

#include "kfx/model/ClassLevel.h"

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

} // namespace eng::xml
