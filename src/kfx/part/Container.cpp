#include "kfx/part/Container.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/Id.h"

namespace kfx::detail {

void reportSkippedElement(const QString& containerTag, const QString& elementTag, const QString& reason,
                          const char* function) {
    // The unrecognised-properties table is shown to the user once the file is open; the line on
    // standard output is for the developer.
    XmlIO::reportUnrecognizedProperty(containerTag, elementTag, reason);
    diagnostic(QStringLiteral("%1 in %2: %3").arg(elementTag, containerTag, reason), function, __LINE__,
               __FILE__);
}

QString elementClassName(const std::type_info& type) { return Id::demangle(type); }

} // namespace kfx::detail
