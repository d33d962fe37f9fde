#pragma once

#include <QStringList>

namespace in2d {

/// Registers the prototypes of the water classes once (before main as well): the pore-water-pressure
/// fields, the water regimes and their entry, and the water table.
void registerWaterClasses();
/// The class names registered, in order.
const QStringList& waterClassNames();

} // namespace in2d
