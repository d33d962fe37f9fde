#include "ult/SolveFeedback.h"

namespace ult {

bool SolveFeedback::showDiagnosticDialog(const DiagnosticMessages&, bool) { return true; }

int SolveFeedback::addFullMessage(const QString& text) {
    fullMessages_ << text;
    return static_cast<int>(fullMessages_.size()) - 1;
}

} // namespace ult
