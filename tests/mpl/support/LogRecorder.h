#pragma once

// Records the lines the solver layer sends to the application's log while it exists.

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"

#include <string>

namespace mpl::test {

class LogRecorder : public kfx::Messenger {
public:
    LogRecorder() { kfx::Application::setMessenger(this); }
    ~LogRecorder() override { kfx::Application::setMessenger(nullptr); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void log(const QString& line) override { text += line.toStdString() + "\n"; }
    bool has(const std::string& part) const { return text.find(part) != std::string::npos; }

    std::string text; ///< every line, each ended by a line end
};

} // namespace mpl::test
