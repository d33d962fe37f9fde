#pragma once

#include <QByteArray>

class QDomDocument;

namespace kfx {

/// The document as UTF-8 text, laid out as QDomDocument::toByteArray(indent) lays it out, but with
/// the attributes of each element in the order of their names. The toolkit keeps an element's
/// attributes in a hash whose order changes from one process to the next: written through it, the
/// same project would give other bytes on every save.
QByteArray writeXmlDocument(const QDomDocument& document, int indent = 1);

} // namespace kfx
