#pragma once

#include <QString>

namespace kfx {

/// Where model code sends the messages it would show a user. The interface registers one that
/// opens dialogs; without it (command line, tests) the default writes the text to the log.
class Messenger {
public:
    virtual ~Messenger() = default;

    /// Shows a message. Kind 0 warning, 1 critical, 2 question, other values information.
    /// Answers the button pressed; headless, the default button (or the first button when none).
    virtual int messageBox(const QString& title, const QString& text, int kind, int buttons,
                           int defaultButton);

    /// Shows a text with two button captions; answers 0 for the first, non-zero for the second.
    /// Headless, the first.
    virtual int twoButtonBox(const QString& title, const QString& text, const QString& first,
                             const QString& second);

    /// One line for the log.
    virtual void log(const QString& line);
};

} // namespace kfx
