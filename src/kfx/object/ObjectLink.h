#pragma once

#include <QString>

namespace kfx {

class Object;

/// The target prefix of a message link to an object: "zone:".
inline QString objectLinkScheme() { return QStringLiteral("zone:"); }
/// A message link to an object: its key as the target (the scheme and the key) and the text
/// escaped, so that no name can change the message's markup.
QString objectLink(const Object& object, const QString& text);

} // namespace kfx
