#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace kfx {

/// Watches the key presses that reach the application and calls a function when its keys were
/// typed. Installed by its creator on the toolkit application object; not parented.
class EventFilter : public QObject {
    Q_OBJECT

public:
    explicit EventFilter(std::function<void()> callback);
    /// A spontaneous key press that filterKey takes is consumed; everything else goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// True when the key press is consumed.
    virtual bool filterKey(QKeyEvent* event) = 0;

protected:
    std::function<void()> callback_;
};

/// A sequence of keys typed in order, each with exactly the given modifiers. Every key that
/// continues the sequence is consumed; any other key starts it again (and is not taken as its
/// first key).
class MultiKeyEventFilter : public EventFilter {
    Q_OBJECT

public:
    /// keys must not be empty.
    MultiKeyEventFilter(int modifiers, std::vector<int> keys, std::function<void()> callback);
    bool filterKey(QKeyEvent* event) override;
    int position() const { return position_; }

private:
    std::vector<int> keys_;
    int modifiers_;
    int position_ = 0;
};

/// Any one of several keys, whatever the modifiers; the key still reaches its widget.
class SingleKeyEventFilter : public EventFilter {
    Q_OBJECT

public:
    SingleKeyEventFilter(std::vector<int> keys, std::function<void()> callback);
    bool filterKey(QKeyEvent* event) override;

private:
    std::vector<int> keys_;
};

/// Shift+Delete C R A S H: after the user confirms, a deliberate fault that tests the crash
/// handling of the toolkit application's event delivery.
std::unique_ptr<EventFilter> crashTestKeyFilter();

/// Shift+Insert T E S T: the regression-test information of the current project (a message when
/// there is none), through the main form.
std::unique_ptr<EventFilter> testInformationKeyFilter();

/// Installs the application's key filters on the toolkit application object, most recently
/// installed consulted first: Shift+Delete C R A S H (the crash test), Shift+Insert T E S T (the
/// test information of the current project), Return or Enter and Escape (to the main form). The
/// caller keeps them for as long as they are installed.
std::vector<std::unique_ptr<EventFilter>> installApplicationKeyFilters(QObject* application);

} // namespace kfx
