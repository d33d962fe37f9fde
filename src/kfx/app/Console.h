#pragma once

#include <QString>
#include <QStringList>

namespace kfx {

/// The console of a command-line run: the process's standard output, plus an optional echo file
/// that receives every console text as well (the run's ".txt" file).
class Console {
public:
    /// Writes the text as UTF-8 to standard output (flushed at once), then appends it to the echo
    /// file when one is set. Nothing is added: callers pass their own line breaks.
    static void write(const QString& text);
    /// The echo file; empty for none.
    static QString echoFile();
    /// Sets the echo file. Text held since holdEcho is appended to it first (and dropped when the
    /// path is empty); holding ends.
    static void setEchoFile(const QString& path);
    /// From now until the next setEchoFile, console text is kept for the echo file still to be
    /// named rather than written to one.
    static void holdEcho();
};

/// The text of a log line as the console shows it: every "<br>" a line break, then every tag of
/// the messages' markup (a known element name from a "<" to the first ">" after it) removed, and
/// the escaped characters (&lt; &gt; &amp; &quot; &#39; &nbsp;) shown as themselves. Other text
/// between "<" and ">", as in a file name, stays.
QString removeHtml(const QString& text);

/// What an output-table row holds: the column titles, or the values of one row.
enum class ConsoleRowKind { Titles, Values };

/// One output-table cell as the console shows it. A number is written in fixed notation with 5, 4,
/// 3, 2 or 1 decimals below 10, 100, 1000, 10000 and 100000 in magnitude, otherwise in scientific
/// notation with one decimal, trailing zeros and a trailing "." removed; a number is never cut. A
/// column title is replaced by its short form, " (filter)" becomes " fltr", and a title longer
/// than 7 characters is cut to its first 6 followed by ".". A value's text is shown whole: the
/// names of two partial factor sets ("EC7 DA1/1", "EC7 DA1/2") must not read alike.
QString consoleCell(const QString& cell, ConsoleRowKind kind);
/// The cells of a row as the console shows them, each followed by a tab.
QString consoleRow(const QStringList& cells, ConsoleRowKind kind);

} // namespace kfx
