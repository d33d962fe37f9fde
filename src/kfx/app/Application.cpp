#include "kfx/app/Application.h"

#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/core/Diagnostic.h"
#include "kfx/core/Exception.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"

#include <QTextStream>
#include <cstdio>

namespace kfx {

namespace {
Application* theApplication = nullptr;
std::atomic<bool> stopRequested{false};
bool silent = false;
QString& displayNameText() {
    static QString name;
    return name;
}
Messenger& defaultMessenger() {
    static Messenger m;
    return m;
}
Messenger* installedMessenger = nullptr;
bool sceneViews = false;
} // namespace

int Messenger::messageBox(const QString& title, const QString& text, int, int buttons, int defaultButton) {
    log(title + text);
    return defaultButton != 0 ? defaultButton : buttons;
}

int Messenger::twoButtonBox(const QString& title, const QString& text, const QString&, const QString&) {
    log(title + text);
    return 0;
}

void Messenger::log(const QString& line) {
    QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

QString& Application::logFileName() {
    static QString text;
    return text;
}
QString& Application::commandLineFileName() {
    static QString text;
    return text;
}
QString& Application::splashVersionText() {
    static QString text;
    return text;
}
Color& Application::splashColor() {
    static Color colour(0, 0, 0, 255);
    return colour;
}
QString& Application::styleName() {
    static QString text;
    return text;
}
QString& Application::projectFileExtension() {
    static QString text;
    return text;
}
QString& Application::regressionTestFolder() {
    static QString text;
    return text;
}
QString& Application::versionText() {
    static QString text = QStringLiteral("0");
    return text;
}
QString& Application::settingsApplicationName() {
    static QString text;
    return text;
}

Application::Application() {
    if (theApplication)
        diagnostic("A second application object was created", "kfx::Application::Application", __LINE__,
                   __FILE__);
    theApplication = this;
    initializeCore();
    Object::setKeyRegistrationSuspended(false);
    Exception::reserveMemory();
    checkClassRegistrations(requiredClasses());
    splashVersionText() = "version: " + versionText() + " (x64)";
    sceneViews = true;
}

Application::~Application() {
    stopRequested = true;
    delete project_;
    project_ = nullptr;
    if (theApplication == this)
        theApplication = nullptr;
}

void Application::setProject(Project* project) {
    if (project == project_)
        return;
    Project* old = project_;
    project_ = project;
    delete old;
}

bool Application::sceneViewsEnabled() { return sceneViews; }
void Application::setSceneViewsEnabled(bool enabled) { sceneViews = enabled; }

QStringList Application::requiredClasses() {
    return {"kfx::Column",       "kfx::MultiArc",      "kfx::SingleArc", "kfx::Point",
            "kfx::StraightLine", "kfx::Quadrilateral", "kfx::Part"};
}

QStringList Application::checkClassRegistrations(const QStringList& required) {
    QStringList missing;
    for (const QString& name : required)
        if (!isClassRegistered(name))
            missing << name;
    if (!missing.isEmpty()) {
        diagnostic("Some classes were not registered", "kfx::Application::Application", __LINE__, __FILE__);
        std::fprintf(stdout, "  missing: %s\n", missing.join(", ").toUtf8().constData());
        std::fflush(stdout);
    }
    return missing;
}

Application* Application::instance() { return theApplication; }
bool Application::exists() { return theApplication != nullptr; }

QString Application::displayName() { return displayNameText(); }
void Application::setDisplayName(const QString& name) { displayNameText() = name; }

int Application::messageBox(const QString& text, int kind, int buttons, int defaultButton) {
    Messenger& m = silent ? defaultMessenger() : messenger();
    return m.messageBox(displayName() + " ", text, kind, buttons, defaultButton);
}

int Application::twoButtonBox(const QString& text, const QString& first, const QString& second) {
    Messenger& m = silent ? defaultMessenger() : messenger();
    return m.twoButtonBox(displayName() + " ", text, first, second);
}

void Application::log(const QString& line) { messenger().log(line); }

QString Application::currentFileName() const { return currentFile_; }
void Application::setCurrentFileName(const QString& path) { currentFile_ = path; }

bool Application::isStopRequested() { return stopRequested.load(); }
void Application::setStopRequested(bool stop) { stopRequested.store(stop); }

bool Application::silentMode() { return silent; }
void Application::setSilentMode(bool s) { silent = s; }

void Application::setMessenger(Messenger* m) { installedMessenger = m; }
Messenger& Application::messenger() { return installedMessenger ? *installedMessenger : defaultMessenger(); }

} // namespace kfx
