#pragma once

#include <QStringList>

namespace in2d {

/// Registers the prototypes of the plane model's material classes once (before main as well).
void registerMaterialClasses();
/// The class names registered, in order.
const QStringList& materialClassNames();

} // namespace in2d
