/*
 * Builds message links to objects; the text is substituted last, so "%1" in it stays literal.
 */
#include "kfx/object/ObjectLink.h"

#include "kfx/object/Object.h"

namespace kfx {

QString objectLink(const Object& object, const QString& text) {
    return QStringLiteral("<a href=\"%1%2\">%3</a>")
        .arg(objectLinkScheme())
        .arg(object.key())
        .arg(text.toHtmlEscaped());
}

} // namespace kfx
