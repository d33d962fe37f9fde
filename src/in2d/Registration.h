#pragma once

#include <QStringList>

namespace in2d {

/// Registers the prototypes of the plane model's classes once (before main as well), and the
/// command-line key "drained" of the scenario's "isLongTerm".
void registerMaterialClasses();
/// The class names registered, in order.
const QStringList& materialClassNames();

} // namespace in2d
