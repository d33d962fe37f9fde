#pragma once

#include "kfx/app/Application.h"

#include <utility>

namespace eng {

/// The application object of the engineering layer: the framework's application with the
/// engineering classes registered and the settings level "eng".
class Application : public kfx::Application {
public:
    template <class... Args>
    explicit Application(Args&&... args) : kfx::Application(std::forward<Args>(args)...) {
        started();
    }
    ~Application() override = default;

private:
    /// Registers the engineering classes and selects the "eng" settings level.
    void started();
};

} // namespace eng
