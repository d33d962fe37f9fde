#include "kfx/object/ApplicationServices.h"

namespace kfx {

ApplicationServices::~ApplicationServices() { releaseCurrent(); }

} // namespace kfx
