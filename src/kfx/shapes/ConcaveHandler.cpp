#include "kfx/shapes/ConcaveHandler.h"

namespace kfx {

ConcaveHandler::Factory& ConcaveHandler::factory() {
    static Factory installed;
    return installed;
}

} // namespace kfx
