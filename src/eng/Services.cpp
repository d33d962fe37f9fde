#include "eng/Services.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/model/LoadCase.h"

#include <utility>

namespace eng::services {

void log(const QString& line) {
    if (kfx::Application::exists())
        kfx::Application::instance()->log(line);
}

std::function<void(const QString&, int)>& statusSink() {
    static std::function<void(const QString&, int)> sink;
    return sink;
}

void showStatusMessage(const QString& text, int milliseconds) {
    if (statusSink())
        statusSink()(text, milliseconds);
}

void reportException(const std::exception& exception) {
    if (kfx::Application::exists())
        kfx::Application::instance()->reportException(exception);
}

void reportCrash(const char* function, int line) {
    if (kfx::Application::exists())
        kfx::Application::instance()->handleCrash(function, line);
}

void unlockCurrentProject() {
    if (kfx::Application::exists())
        if (kfx::Project* project = kfx::Application::instance()->project())
            project->setLocked(false);
}

bool exchangePerCaseDeformationScale(bool value) {
    return std::exchange(kfx::LoadCase::perCaseView(), value);
}

} // namespace eng::services
