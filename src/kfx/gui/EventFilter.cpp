/*
 * Turns key presses of the whole application into callbacks. eventFilter hands key presses that
 * come from the window system to the subclass's filterKey, whose answer decides whether the press
 * stops there or goes on. The sequence filter remembers its progress between presses; the
 * single-key filter remembers nothing. The callbacks look up the application or its current form
 * only when the keys are typed, so the filters can be installed before a form exists.
 */
#include "kfx/gui/EventFilter.h"

#include "kfx/app/Application.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <utility>

namespace kfx {

EventFilter::EventFilter(std::function<void()> callback) : callback_(std::move(callback)) {}

bool EventFilter::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first, as only a KeyPress may be cast to QKeyEvent here. Events that
    // code sends or posts itself are not spontaneous and never move a sequence.
    if (event->type() == QEvent::KeyPress && event->spontaneous() &&
        filterKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

MultiKeyEventFilter::MultiKeyEventFilter(int modifiers, std::vector<int> keys, std::function<void()> callback)
    : EventFilter(std::move(callback)), keys_(std::move(keys)), modifiers_(modifiers) {}

bool MultiKeyEventFilter::filterKey(QKeyEvent* event) {
    if (keys_.empty())
        return false;
    // Pressing or pressing again a modifier (Shift held for the sequence) neither continues nor
    // breaks it.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        break;
    }
    // The modifiers must equal the given ones exactly: Shift+Ctrl+T does not match a T wanted with
    // Shift, and sets the sequence back to its start.
    const bool matched = static_cast<int>(event->modifiers()) == modifiers_ &&
                         event->key() == keys_[static_cast<std::size_t>(position_)];
    if (!matched) {
        position_ = 0;
        return false;
    }
    // With five keys, the fifth match takes the position from 4 to 5. It must be 0 again before
    // the callback runs, since 5 would index past the end of keys_ if the callback let further key
    // presses in, as a message box does.
    if (++position_ == static_cast<int>(keys_.size())) {
        position_ = 0;
        if (callback_)
            callback_();
    }
    return true;
}

SingleKeyEventFilter::SingleKeyEventFilter(std::vector<int> keys, std::function<void()> callback)
    : EventFilter(std::move(callback)), keys_(std::move(keys)) {}

bool SingleKeyEventFilter::filterKey(QKeyEvent* event) {
    for (int key : keys_)
        if (key == event->key() && callback_)
            callback_();
    return false;
}

namespace {
MainForm* form() { return Application::exists() ? Application::instance()->currentForm() : nullptr; }

void openTestInformation() {
    Application* application = Application::instance();
    if (!application)
        return;
    if (!application->project()) {
        application->messageBox(
            QCoreApplication::translate("kfx::KFXApplication", "You need to create a project first!"),
            CriticalMessage, OkButton, NoButton, OkButton);
        return;
    }
    if (MainForm* f = form())
        f->showTestInformation();
}
} // namespace

std::unique_ptr<EventFilter> testInformationKeyFilter() {
    return std::make_unique<MultiKeyEventFilter>(
        Qt::ShiftModifier, std::vector<int>{Qt::Key_Insert, Qt::Key_T, Qt::Key_E, Qt::Key_S, Qt::Key_T},
        openTestInformation);
}

std::unique_ptr<EventFilter> crashTestKeyFilter() {
    return std::make_unique<MultiKeyEventFilter>(
        Qt::ShiftModifier,
        std::vector<int>{Qt::Key_Delete, Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_S, Qt::Key_H}, [] {
            if (Application* application = Application::instance())
                KFXApplication::callCrash(*application);
        });
}

std::vector<std::unique_ptr<EventFilter>> installApplicationKeyFilters(QObject* application) {
    std::vector<std::unique_ptr<EventFilter>> filters;
    filters.push_back(crashTestKeyFilter());
    filters.push_back(testInformationKeyFilter());
    filters.push_back(
        std::make_unique<SingleKeyEventFilter>(std::vector<int>{Qt::Key_Return, Qt::Key_Enter}, [] {
            if (MainForm* f = form())
                f->callEnter();
        }));
    filters.push_back(std::make_unique<SingleKeyEventFilter>(std::vector<int>{Qt::Key_Escape}, [] {
        if (MainForm* f = form()) {
            f->callEsc();
            f->showTestInformationAgain();
        }
    }));
    // The toolkit keeps bare pointers, so the returned vector has to own the filters; moving it
    // leaves their addresses unchanged.
    for (const auto& filter : filters)
        application->installEventFilter(filter.get());
    return filters;
}

} // namespace kfx
