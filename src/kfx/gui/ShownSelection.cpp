#include "kfx/gui/ShownSelection.h"

#include "kfx/app/Application.h"

namespace kfx {

ShownProject& shownProject() {
    if (Application* application = Application::instance())
        return application->shown();
    // Window code run without an application (some widget tests) follows no project.
    static ShownProject withoutApplication;
    return withoutApplication;
}

Selection& shownSelection() { return shownProject().selection(); }

} // namespace kfx
