#pragma once

#include "kfxcore/Exception.h"

#include <string>

namespace valuetest {

/// Runs f and answers the message of the kfx::Exception it throws; "(nothing thrown)" when none.
template <class F> std::string thrownMessage(F&& f) {
    try {
        f();
    } catch (const kfx::Exception& e) {
        return e.message();
    }
    return "(nothing thrown)";
}

} // namespace valuetest
