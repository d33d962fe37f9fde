#include "kfx/app/Application.h"

#include "kfx/app/Messenger.h"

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

Application::Application() { theApplication = this; }

Application::~Application() {
    stopRequested = true;
    if (theApplication == this)
        theApplication = nullptr;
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
