/*
 * Strips every line end from the end of a text and passes it on as information.
 */
#include "mpl/Log.h"

#include "kfxcore/Feedback.h"

#include <QString>

namespace mpl {

void logLine(kfx::Feedback& feedback, const std::string& line) {
    std::string text = line;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    feedback.pushInfo(QString::fromStdString(text));
}

} // namespace mpl
