#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    // The toolkit application comes first; it sets the C library's locale from the environment,
    // so the numeric part is pinned back to "C" right after it is made.
    kfx::Application::initialize(argc, argv);
    kfx::Application::versionText() = QStringLiteral(VIREO_VERSION);
    kfx::Application::setApplicationName(QStringLiteral("vireo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIREO_VERSION));
    kfx::Application::setDisplayName(QStringLiteral("Corvane:VIREO"));
    kfx::Application::projectFileExtension() = QStringLiteral("vireo");
    kfx::Settings::storeApplicationName() = QStringLiteral("VIREO3.x");

    // The product keeps no log file of its own beside the run's outputs.
    kfx::Application::loggingEnabled() = false;

    kfx::Application application(QCoreApplication::arguments());
    return application.exec();
}
