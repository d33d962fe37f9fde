#include "kfxcore/Diagnostic.h"

#include <atomic>
#include <cstdio>

namespace kfx {

namespace {
// Diagnostics may be printed from the solve's worker and the violation search's threads.
std::atomic<int> printed{0};
} // namespace

void diagnostic(const QString& message, const char* function, int line, const char* file) {
    ++printed;
    const QByteArray text =
        (QString("kfx::Error: ") + message + " in function " + QString::fromUtf8(function) + " in line " +
         QString::number(line) + " of file " + QString::fromUtf8(file) + "\n")
            .toUtf8();
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

int diagnosticCount() { return printed.load(); }

} // namespace kfx
