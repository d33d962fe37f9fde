#include "kfxcore/Diagnostic.h"

#include <cstdio>

namespace kfx {

namespace {
int printed = 0;
}

void diagnostic(const QString& message, const char* function, int line, const char* file) {
    ++printed;
    const QByteArray text =
        (QString("kfx::Error: ") + message + " in function " + QString::fromUtf8(function) + " in line " +
         QString::number(line) + " of file " + QString::fromUtf8(file) + "\n")
            .toUtf8();
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

int diagnosticCount() { return printed; }

} // namespace kfx
