/*
 * Supplies the default answers of a solve's feedback: dialogs are accepted without asking, the
 * relay first turning their warnings into plain-text lines for its target.
 */
#include "ult/SolveFeedback.h"

#include "kfx/app/Console.h"
#include "ult/DiagnosticMessages.h"

#include <QCoreApplication>

namespace ult {

bool SolveFeedback::showDiagnosticDialog(const DiagnosticMessages&, bool) { return true; }

bool RelayFeedback::showDiagnosticDialog(const DiagnosticMessages& messages, bool) {
    for (const QString& text : messages.texts(DiagnosticMessages::Warning))
        target_.pushInfo(QCoreApplication::translate("ult::SolveFeedback", "Warning: %1")
                             .arg(kfx::removeHtml(text).simplified()));
    return true;
}

int SolveFeedback::addFullMessage(const QString& text) {
    fullMessages_ << text;
    // The first text kept gets number 0, matching its place in fullMessages().
    return static_cast<int>(fullMessages_.size()) - 1;
}

} // namespace ult
