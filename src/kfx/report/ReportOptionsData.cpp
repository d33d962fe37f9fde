/*
 * Defines the options base's destructor, which has nothing of its own to release.
 */
#include "kfx/report/ReportOptionsData.h"

namespace kfx {

ReportOptionsData::~ReportOptionsData() = default;

} // namespace kfx
