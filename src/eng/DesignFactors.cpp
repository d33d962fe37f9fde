#include "eng/DesignFactors.h"

namespace eng {

KFX_DEFINE_OBJECT(DesignFactors, kfx::Object)
ENG_DEFINE_XML_LEVEL(DesignFactors, kfx::Object, "eng::DesignFactors", levelValues_)

void DesignFactors::describeAttributes(kfx::AttributeSet&) {}

} // namespace eng
