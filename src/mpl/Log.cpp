#include "mpl/Log.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"

#include <QString>

namespace mpl {

void logLine(const std::string& line) {
    std::string text = line;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    kfx::Application::messenger().log(QString::fromStdString(text));
}

} // namespace mpl
