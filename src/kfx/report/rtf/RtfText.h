#pragma once

#include <QString>

namespace kfx {

/// Text as RTF body text: backslashes and braces escaped, characters beyond ASCII as Unicode
/// escapes ("\u8364?"), line breaks and tabs as their control words, other control characters
/// dropped. So no name or text can turn into RTF commands or groups.
QString rtfText(const QString& text);

/// The control word of a font size in points (RTF counts half points), with its closing blank:
/// "\fs16 " for 8 points.
QString rtfFontSize(double points);

} // namespace kfx
