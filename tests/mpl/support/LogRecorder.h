#pragma once

// A feedback for the solves of a test: records the lines the solver layer reports, and processes
// pending toolkit events when the solve keeps its caller alive (as the window's feedback does).

#include "kfxcore/Feedback.h"

#include <QCoreApplication>

#include <string>

namespace mpl::test {

class LogRecorder : public kfx::Feedback {
public:
    void pushInfo(const QString& line) override { text += line.toStdString() + "\n"; }
    void keepAlive() override {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    bool has(const std::string& part) const { return text.find(part) != std::string::npos; }

    std::string text; ///< every line, each ended by a line end
};

} // namespace mpl::test
