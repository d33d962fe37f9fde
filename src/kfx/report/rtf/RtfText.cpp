#include "kfx/report/rtf/RtfText.h"

namespace kfx {

QString rtfText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20 || u == 0x7f) {
            // Other control characters carry nothing a reader could see.
        } else if (u > 0x7f) {
            // RTF takes a signed 16-bit number; "?" stands in for readers without Unicode.
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        } else {
            out += c;
        }
    }
    return out;
}

QString rtfFontSize(double points) {
    return QStringLiteral("\\fs") + QString::number(2.0 * points, 'g', 6) + QLatin1Char(' ');
}

} // namespace kfx
