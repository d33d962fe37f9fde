#include "eng/LoadInfo.h"

namespace eng {

KFX_DEFINE_OBJECT(LoadInfo, kfx::Object)
ENG_DEFINE_XML_LEVEL(LoadInfo, kfx::Object, "eng::LoadInfo", levelValues_)

void LoadInfo::describeAttributes(kfx::AttributeSet&) {}

} // namespace eng
