#include "dlo/image/FreeBodyImage.h"
#include "kfx/app/Application.h"
#include "kfx/app/CommandLineOptions.h"
#include "kfx/app/Console.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/ReportData.h"
#include "kfxcore/Allocator.h"
#include "kfx/report/writers/ReportWriters.h"
#include "product/Application.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#ifdef VIREO_WITH_VIEW
#include "in2d/gui/WaterTableView.h"
#include "ovk/ProjectPictures.h"
#else
#include "dlo/image/ProjectPreview.h"
#endif
#ifdef VIREO_WINDOW_PROGRAM
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#endif
#ifdef VIREO_WITH_WINDOW
#include "kfx/app/Settings.h"
#include "kfx/gui/EventFilter.h"
#include "ovk/StartUp.h"
#include "ovk/TestInformation.h"
#include "product/gui/Form.h"

#include <QApplication>
#include <QSplashScreen>
#endif

namespace {

/// A toolkit application of the program that names the organisation and guards event delivery
/// as the core application of the model does: a GUI application without a window (report
/// pictures draw text), a widget application with one.
template <class Toolkit> class GuardedApplication : public Toolkit {
public:
    GuardedApplication(int& argc, char** argv) : Toolkit(argc, argv) {
        kfx::KFXApplication::nameOrganisation();
    }
    bool notify(QObject* receiver, QEvent* event) override {
        return kfx::Application::deliverGuarded([&] { return Toolkit::notify(receiver, event); },
                                                "kfx::KFXApplication::notify", __LINE__);
    }
};
using GuiApplication = GuardedApplication<QGuiApplication>;

#ifdef VIREO_WITH_WINDOW
/// The toolkit application of the window: a changed language also changes the layout direction.
class WindowApplication : public GuardedApplication<QApplication> {
public:
    using GuardedApplication<QApplication>::GuardedApplication;
    bool event(QEvent* event) override {
        const bool handled = GuardedApplication<QApplication>::event(event);
        if (event->type() == QEvent::LanguageChange)
            ovk::applyLanguageDirection();
        return handled;
    }
};

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

/// What the editing run of a file's test information asks of the interface: the editor's dialog.
class TestInformationEditor : public kfx::Messenger {
public:
    bool editTestInformation(kfx::TestInformation& record) override {
        ovk::TestInformation dialog(nullptr, &record);
        return dialog.exec() == QDialog::Accepted;
    }
};

/// The interactive program: the window, with the file named on the command line open in it.
int runWindow(int& argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr, "vireo: the window needs a display, and none was found (DISPLAY is not set).\n"
                             "Run a project without one from the command line, e.g. vireo -x MyFile.vireo\n");
        return static_cast<int>(kfx::ExitCode::RunFailed);
    }
    kfx::Application::useSystemLocaleAsDefault();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    WindowApplication toolkit(argc, argv);
    kfx::Application::initialize(argc, argv);
    vireo::Application::prepare();
    kfx::registerReportWriters();
    dlo::ReportPictures pictures;
    kfx::ReportData::setPictures(&pictures);
    vireo::Application application(QCoreApplication::arguments());
    if (const std::optional<int> code = application.finishedByCommandLine()) {
        kfx::ReportData::setPictures(nullptr);
        return *code;
    }
    if (application.options().editAndSelftest()) {
        // The editing run opens the test-information dialog and no window.
        TestInformationEditor editor;
        kfx::Application::setMessenger(&editor);
        const int code = application.exec();
        kfx::Application::setMessenger(nullptr);
        kfx::ReportData::setPictures(nullptr);
        return code;
    }
    // The splash screen stays up while the window is built and closes itself two seconds on.
    const std::unique_ptr<QSplashScreen> splash =
        ovk::makeSplash(ovk::splashPicture(), !application.isExecuteMode() && !application.isTestRun() &&
                                                  !kfx::Application::silentMode());
    ovk::applyLanguageDirection();
    std::unique_ptr<vireo::Form> form = vireo::openWindow(application);
    // The application's key filters: the crash-test and test-information sequences, Return or
    // Enter and Escape to the window (Escape also stops a solve, and after the test-information
    // point pick shows that dialog again). They are consulted before any widget sees the key.
    const std::vector<std::unique_ptr<kfx::EventFilter>> keyFilters =
        kfx::installApplicationKeyFilters(&toolkit);
    const int code = form ? application.exec() : static_cast<int>(kfx::ExitCode::RunFailed);
    // The window closed normally: the next start offers no rescued work. The form goes before
    // the application, which then no longer knows it and cannot note this itself.
    if (form)
        if (kfx::Settings* settings = kfx::Settings::instance())
            settings->setIsNormalClose(true);
    form.reset();
    kfx::ReportData::setPictures(nullptr);
    return code;
}
#endif

#ifdef VIREO_WINDOW_PROGRAM
/// The window is a program of its own beside this one, so that a run without it maps none of the
/// interface's libraries (Qt Widgets, Coin3D, SoQt, OpenGL) and starts as fast as the model allows.
/// This process becomes that program with the same arguments; returns only when it could not.
int handOverToWindow(char** argv) {
    // Only the program beside this one, never one found in the working folder or on the path.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    int error = ENOENT;
    std::string window = VIREO_WINDOW_PROGRAM;
    if (length > 0 && length < static_cast<ssize_t>(sizeof self)) {
        std::string folder(self, static_cast<std::size_t>(length));
        folder.erase(folder.find_last_of('/') + 1);
        window = folder + window;
        std::fflush(nullptr);
        execv(window.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr,
                 "vireo: the window's program %s could not be started (%s).\n"
                 "Run a project without the window from the command line, e.g. vireo -x MyFile.vireo\n",
                 window.c_str(), std::strerror(error));
    return static_cast<int>(kfx::ExitCode::RunFailed);
}
#endif

/// Without a display the toolkit draws off screen, so a run on a server needs none.
void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

/// Without a desktop session there is no runtime folder: the toolkit takes a private one of its
/// own and warns on every start, which would mix into what the command line prints. That one
/// warning is dropped while the toolkit application is made; every other message goes on.
class QuietRuntimeFolderWarning {
public:
    QuietRuntimeFolderWarning() { previous() = qInstallMessageHandler(&filter); }
    ~QuietRuntimeFolderWarning() { qInstallMessageHandler(previous()); }
    QuietRuntimeFolderWarning(const QuietRuntimeFolderWarning&) = delete;
    QuietRuntimeFolderWarning& operator=(const QuietRuntimeFolderWarning&) = delete;

private:
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg &&
            message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            return;
        if (previous())
            previous()(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
};

/// The toolkit application, made with the runtime-folder warning held back.
std::unique_ptr<GuiApplication> makeToolkit(int& argc, char** argv) {
    const QuietRuntimeFolderWarning quiet;
    return std::make_unique<GuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    kfx::tuneAllocator();
#if defined(VIREO_WITH_WINDOW) || defined(VIREO_WINDOW_PROGRAM)
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (!kfx::CommandLineOptions::runsWithoutWindow(arguments))
#ifdef VIREO_WITH_WINDOW
            return runWindow(argc, argv);
#else
            return handOverToWindow(argv);
#endif
    }
#endif
    chooseOffscreenWithoutDisplay();
    kfx::Application::useSystemLocaleAsDefault();
    const std::unique_ptr<GuiApplication> toolkit = makeToolkit(argc, argv);
    // The toolkit application sets the C library's locale from the environment, so the numeric
    // part is pinned back to "C" right after it is made.
    kfx::Application::initialize(argc, argv);
    vireo::Application::prepare();
    kfx::registerReportWriters();
    dlo::ReportPictures pictures;
    kfx::ReportData::setPictures(&pictures);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        // This build has no window to open: say how the program is run instead.
        kfx::Console::write(kfx::CommandLineOptions::helpText(QStringLiteral("vireo")));
        kfx::Console::write(QStringLiteral("This build of vireo has no window: run a project from the command "
                                           "line with -x, e.g. vireo -x MyFile.vireo; vireo -h lists the "
                                           "options.\n"));
        return static_cast<int>(kfx::ExitCode::BadCommandLine);
    }
    vireo::Application application(arguments);
#ifdef VIREO_WITH_VIEW
    // No window: the image generator alone, so that saved files get a real preview. The scene
    // views are made only for each picture, and the graphics libraries loaded for the first.
    ovk::installProjectPictures(&in2d::registerViews, ovk::PicturesReady::ForTheFirstPicture);
    kfx::Application::setSceneViewsEnabled(false);
#else
    // No graphics libraries: saved files get a preview drawn with the painter.
    dlo::PaintedProjectPictures previews;
    kfx::Project::setInterface(&previews);
#endif
    const int code = application.exec();
#ifndef VIREO_WITH_VIEW
    kfx::Project::setInterface(nullptr);
#endif
    kfx::ReportData::setPictures(nullptr);
    return code;
}
