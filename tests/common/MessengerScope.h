#pragma once

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"

namespace vireo::test {

/// Installs a messenger (what a window would answer) for a scope, and the one installed before
/// it again after it, also when a test's assertion leaves the scope early.
class MessengerScope {
public:
    explicit MessengerScope(kfx::Messenger& messenger) : before_(&kfx::Application::messenger()) {
        kfx::Application::setMessenger(&messenger);
    }
    ~MessengerScope() { kfx::Application::setMessenger(before_); }
    MessengerScope(const MessengerScope&) = delete;
    MessengerScope& operator=(const MessengerScope&) = delete;

private:
    kfx::Messenger* before_;
};

} // namespace vireo::test
