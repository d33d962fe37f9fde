#include "kfx/object/Object.h"

namespace kfx {

void Object::describeInterfaceAttributes(AttributeSet& lists) { (void)lists; }

} // namespace kfx
