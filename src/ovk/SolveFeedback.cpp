#include "ovk/SolveFeedback.h"

#include "kfx/app/Application.h"

namespace ovk {

void SolveFeedback::pushInfo(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->log(text);
}

} // namespace ovk
