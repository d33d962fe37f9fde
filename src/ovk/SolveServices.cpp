/*
 * Offers the application's services to a solve and passes most calls to the window's thread
 * through a ViewThreadRelay. Calls without an answer are mostly handed over with run() and carry
 * copies of their arguments, since the caller may have moved on when they execute. Calls that
 * return something from the window, or that hold the solve until they are dealt with, use
 * runAndWait() and can capture locals by reference. Other queries go straight to the application
 * on the calling thread. The nested Relay applies the same split to the application's messenger.
 */
#include "ovk/SolveServices.h"

#include "kfx/object/ViewThread.h"

namespace ovk {

// relay_ shares the same view thread relay, so its calls and the ones made here go through one
// queue and keep their order.
SolveServices::SolveServices(kfx::ApplicationServices& application, kfx::ViewThreadRelay& viewThread)
    : application_(application), viewThread_(viewThread), relay_(application, viewThread) {}

SolveServices::~SolveServices() = default;

void SolveServices::log(const QString& text) {
    // The call captures the application and a copy of the text, not this object, so it does not
    // depend on this object when it runs. The application must outlive the calls still waiting.
    viewThread_.run([&application = application_, text] { application.log(text); });
}

int SolveServices::messageBox(const QString& text, int kind, int buttons, int defaultButton,
                              int resultWithoutBox) {
    // The caller's own fallback is the answer until the window's call writes another.
    int answer = resultWithoutBox;
    viewThread_.runAndWait(
        [&] { answer = application_.messageBox(text, kind, buttons, defaultButton, resultWithoutBox); });
    return answer;
}

int SolveServices::twoButtonBox(const QString& text, const QString& first, const QString& second) {
    int answer = 0;
    viewThread_.runAndWait([&] { answer = application_.twoButtonBox(text, first, second); });
    return answer;
}

int SolveServices::messageBoxWithButtons(const QString& text, int kind, const QString& first,
                                         const QString& second, const QString& third, int defaultButton,
                                         int escapeButton) {
    int answer = 0;
    viewThread_.runAndWait([&] {
        answer =
            application_.messageBoxWithButtons(text, kind, first, second, third, defaultButton, escapeButton);
    });
    return answer;
}

void SolveServices::informationWithDetails(const QString& text, const QString& plainDetails) {
    // There is no answer to fetch, yet the solve waits until the application's call returns.
    viewThread_.runAndWait([&] { application_.informationWithDetails(text, plainDetails); });
}

// Gives the relay, not the application's own messenger, so boxes asked for through it also reach
// the window's thread.
kfx::Messenger& SolveServices::dialogs() { return relay_; }

QSize SolveServices::availableScreenSize() const {
    QSize size;
    // The size is written into a local of the waiting caller, which stays alive until the call has
    // run.
    viewThread_.runAndWait([&] { size = application_.availableScreenSize(); });
    return size;
}

QString SolveServices::currentStyleName() const {
    QString name;
    viewThread_.runAndWait([&] { name = application_.currentStyleName(); });
    return name;
}

// Read directly on the calling thread, without passing through the window's.
QString SolveServices::productName() const { return application_.productName(); }

void SolveServices::reportException(const std::exception& exception) {
    // Waiting keeps the exception, which is captured by reference, alive while the application
    // reports it.
    viewThread_.runAndWait([&] { application_.reportException(exception); });
}

void SolveServices::handleCrash(const char* function, int line) {
    viewThread_.runAndWait([&] { application_.handleCrash(function, line); });
}

void SolveServices::showWarning(const QString& text) {
    viewThread_.runAndWait([&] { application_.showWarning(text); });
}

QString SolveServices::userDataPath() const { return application_.userDataPath(); }

// The caller gets the application's own settings object and uses it on its own thread.
kfx::Settings* SolveServices::settings() const { return application_.settings(); }

void SolveServices::startOutputTable(const QStringList& titles) {
    // The titles are copied into the call, as the caller's list may be gone when the table is
    // started.
    viewThread_.run([&application = application_, titles] { application.startOutputTable(titles); });
}

void SolveServices::addOutputTableRow(const QStringList& cells) {
    viewThread_.run([&application = application_, cells] { application.addOutputTableRow(cells); });
}

const kfx::PropertyOverrides* SolveServices::propertyOverridesFor(const QString& fileName) const {
    return application_.propertyOverridesFor(fileName);
}

bool SolveServices::isShown(const kfx::ProjectContext& project) const {
    return application_.isShown(project);
}

// The window brings its explorers up to date once the solve is back.
void SolveServices::updateExplorers() {}

// Null for every project, so callers must manage without a camera.
kfx::ViewerCamera* SolveServices::cameraShowing(const kfx::ProjectContext&) const { return nullptr; }

// These four flags are also read on the calling thread, so asking them does not hold the solve up.
bool SolveServices::isExecuteMode() const { return application_.isExecuteMode(); }
bool SolveServices::isTestRun() const { return application_.isTestRun(); }
bool SolveServices::hasExpectedAnswer() const { return application_.hasExpectedAnswer(); }
bool SolveServices::isTestOrBatchRun() const { return application_.isTestOrBatchRun(); }

// ---- the window's messenger ----

int SolveServices::Relay::messageBox(const QString& title, const QString& text, int kind, int buttons,
                                     int defaultButton) {
    int answer = 0;
    // window() is called inside the lambda and so on the window's thread. Capturing the relay and
    // the arguments by reference works because the caller is blocked meanwhile.
    viewThread_.runAndWait([&] { answer = window().messageBox(title, text, kind, buttons, defaultButton); });
    return answer;
}

int SolveServices::Relay::twoButtonBox(const QString& title, const QString& text, const QString& first,
                                       const QString& second) {
    int answer = 0;
    viewThread_.runAndWait([&] { answer = window().twoButtonBox(title, text, first, second); });
    return answer;
}

int SolveServices::Relay::messageBoxWithButtons(const QString& title, const QString& text, int kind,
                                                const QStringList& buttons, int defaultButton,
                                                int escapeButton) {
    int answer = 0;
    viewThread_.runAndWait([&] {
        answer = window().messageBoxWithButtons(title, text, kind, buttons, defaultButton, escapeButton);
    });
    return answer;
}

void SolveServices::Relay::log(const QString& line) {
    // Calls that do not wait look up dialogs() when they run and capture the application instead
    // of this relay, so they do not need the relay by then.
    viewThread_.run([&application = application_, line] { application.dialogs().log(line); });
}

bool SolveServices::Relay::hasOutputPane() const {
    bool has = false;
    // Even this yes or no question makes the solve wait for the window's thread; asking it for
    // each line of output would be costly.
    viewThread_.runAndWait([&] { has = window().hasOutputPane(); });
    return has;
}

void SolveServices::Relay::startTable(int columns) {
    viewThread_.run([&application = application_, columns] { application.dialogs().startTable(columns); });
}

void SolveServices::Relay::addTableRow(const QStringList& cells) {
    viewThread_.run([&application = application_, cells] { application.dialogs().addTableRow(cells); });
}

void SolveServices::Relay::setTableCells(const QStringList& cells, int firstColumn) {
    // Cells and column are copied together, so the call writes the values as they were when it was
    // made.
    viewThread_.run([&application = application_, cells, firstColumn] {
        application.dialogs().setTableCells(cells, firstColumn);
    });
}

void SolveServices::Relay::clearOutput() {
    viewThread_.run([&application = application_] { application.dialogs().clearOutput(); });
}

bool SolveServices::Relay::editReportOptions(kfx::ReportOptionsData& options) {
    bool accepted = true;
    // The caller's own options object is passed on, and the wait keeps the solve from touching it
    // while it is being edited.
    viewThread_.runAndWait([&] { accepted = window().editReportOptions(options); });
    return accepted;
}

void SolveServices::Relay::setWaitCursor() {
    // Setting and restoring the cursor go through the same queue, so a pair arrives in the order
    // it was made.
    viewThread_.run([&application = application_] { application.dialogs().setWaitCursor(); });
}

void SolveServices::Relay::restoreOverrideCursor() {
    viewThread_.run([&application = application_] { application.dialogs().restoreOverrideCursor(); });
}

void SolveServices::Relay::repaintWindow() {
    viewThread_.run([&application = application_] { application.dialogs().repaintWindow(); });
}

void SolveServices::Relay::informationWithDetails(const QString& title, const QString& text,
                                                  const QString& plainDetails) {
    viewThread_.runAndWait([&] { window().informationWithDetails(title, text, plainDetails); });
}

std::optional<kfx::Color> SolveServices::Relay::chooseColor(const kfx::Color& initial) {
    // Stays empty unless the window's call returns a colour, so callers must test it before use.
    std::optional<kfx::Color> chosen;
    viewThread_.runAndWait([&] { chosen = window().chooseColor(initial); });
    return chosen;
}

kfx::GridValues* SolveServices::Relay::editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool isNew) {
    // Null until the window's call gives a grid; the pointer is handed back as received, with no
    // copy made here.
    kfx::GridValues* accepted = nullptr;
    viewThread_.runAndWait([&] { accepted = window().editGrid(grid, kind, isNew); });
    return accepted;
}

bool SolveServices::Relay::editTestInformation(kfx::TestInformation& record) {
    bool accepted = true;
    viewThread_.runAndWait([&] { accepted = window().editTestInformation(record); });
    return accepted;
}

QSize SolveServices::Relay::availableScreenSize() const {
    // A default QSize is invalid (-1 by -1), which tells it from a real screen size.
    QSize size;
    viewThread_.runAndWait([&] { size = window().availableScreenSize(); });
    return size;
}

QString SolveServices::Relay::currentStyleName() const {
    QString name;
    viewThread_.runAndWait([&] { name = window().currentStyleName(); });
    return name;
}

} // namespace ovk
