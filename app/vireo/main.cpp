#include "kfx/app/CommandLineOptions.h"
#include "kfx/app/Console.h"
#include "product/Application.h"

#include <QCoreApplication>

#ifdef VIREO_WITH_VIEW
#include "in2d/gui/WaterTableView.h"
#include "ovk/ProjectPictures.h"
#endif

int main(int argc, char** argv) {
    // The toolkit application comes first; it sets the C library's locale from the environment,
    // so the numeric part is pinned back to "C" right after it is made.
    kfx::Application::initialize(argc, argv);
    vireo::Application::prepare();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        // There is no window to open: say how the program is run instead.
        kfx::Console::write(kfx::CommandLineOptions::helpText(QStringLiteral("vireo")));
        kfx::Console::write(QStringLiteral("The graphical interface is not built yet: run a project from the "
                                           "command line, e.g. vireo -x MyFile.vireo\n"));
        return static_cast<int>(kfx::ExitCode::BadCommandLine);
    }
    vireo::Application application(arguments);
#ifdef VIREO_WITH_VIEW
    // No window: the image generator alone, so that saved files get a real preview. The scene
    // views are made only for each picture.
    ovk::installProjectPictures(&in2d::registerViews);
    kfx::Application::setSceneViewsEnabled(false);
#endif
    return application.exec();
}
