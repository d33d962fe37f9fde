/*
 * Sends console text to standard output with a copy for an echo file, and turns log markup and
 * output-table cells into plain, compact text. Two function-local strings carry the echo state:
 * while text is being held, write adds to the held string, otherwise it appends to the named file.
 * setEchoFile ends the holding and passes on what was gathered. The formatting half keeps no such
 * state: consoleRow joins the results of consoleCell, which gives numbers to formatNumber and
 * strips other text with removeHtml.
 */
#include "kfx/app/Console.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kfx {

namespace {
QString& echoPath() {
    static QString path;
    return path;
}

/// Console text kept for an echo file not yet named; null when nothing is held.
QString& heldEcho() {
    static QString held;
    return held;
}

// Opens the file anew on each call and adds to its end, so earlier content stays. When the file
// cannot be opened, the text is left out of the echo and nothing is reported.
void appendToEcho(const QString& text) {
    QFile file(echoPath());
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        // Declared after the file, so it is destroyed first and flushes its buffer while the file
        // is still open.
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text;
    }
}

const QHash<QString, QString>& shortTitles() {
    static const QHash<QString, QString> table = {{"Scenario", "Scen."},
                                                  {"Partial factors", "P.F."},
                                                  {"Iteration", "It#"},
                                                  {"Variables", "Var."},
                                                  {"Constraints", "Con."},
                                                  {"Adequacy on load", "A.L."},
                                                  {"Adequacy on strength", "A.S."},
                                                  {"Solution", "Sol."},
                                                  {"Violation%", "Viol%"},
                                                  {"Vars added", "Var add"},
                                                  {"Cons added", "Con add"},
                                                  {"Time(secs)", "Time"}};
    return table;
}

QString formatNumber(double value) {
    const double size = std::fabs(value);
    QString text;
    // The unrounded magnitude picks the band: 1234.5 becomes "1234.50" and 250000 becomes
    // "2.5e+05". NaN and infinity fail each comparison and end in the last branch.
    if (size < 10)
        text = QString::number(value, 'f', 5);
    else if (size < 100)
        text = QString::number(value, 'f', 4);
    else if (size < 1000)
        text = QString::number(value, 'f', 3);
    else if (size < 10000)
        text = QString::number(value, 'f', 2);
    else if (size < 100000)
        text = QString::number(value, 'f', 1);
    else
        text = QString::number(value, 'e', 1);
    // Scientific text is left alone because its last zeros can belong to the exponent, as in
    // "1.0e+10".
    if (text.contains('.') && !text.contains('e', Qt::CaseInsensitive)) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A tiny negative value rounds to this: -0.000001 gives "-0.00000", then "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
} // namespace

void Console::write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    // Holding goes before a path already set, so text written meanwhile reaches that file only if
    // setEchoFile names it again.
    if (!heldEcho().isNull())
        heldEcho() += text;
    else if (!echoPath().isEmpty())
        appendToEcho(text);
}

QString Console::echoFile() { return echoPath(); }

void Console::setEchoFile(const QString& path) {
    // Set before the append below, which reads the path from here.
    echoPath() = path;
    const QString held = std::exchange(heldEcho(), QString());
    if (!path.isEmpty() && !held.isEmpty())
        appendToEcho(held);
}

void Console::holdEcho() {
    // Holding starts with an empty but non-null string, since null means not holding. A repeated
    // call keeps the text gathered so far.
    if (heldEcho().isNull())
        heldEcho() = QStringLiteral("");
}

namespace {
/// Whether the text from `open` (a "<") to `close` (the ">" after it) is a tag of the markup the
/// program's messages use: a known element name, perhaps closing, followed by attributes or the
/// end. Anything else between "<" and ">" (a file name such as "a<1>.vireo") is text.
bool isMarkupTag(const QString& text, int open, int close) {
    static const QSet<QString> names{
        QStringLiteral("a"),      QStringLiteral("b"),      QStringLiteral("i"),     QStringLiteral("u"),
        QStringLiteral("s"),      QStringLiteral("br"),     QStringLiteral("p"),     QStringLiteral("font"),
        QStringLiteral("html"),   QStringLiteral("body"),   QStringLiteral("head"),  QStringLiteral("pre"),
        QStringLiteral("span"),   QStringLiteral("div"),    QStringLiteral("table"), QStringLiteral("tr"),
        QStringLiteral("td"),     QStringLiteral("th"),     QStringLiteral("sub"),   QStringLiteral("sup"),
        QStringLiteral("hr"),     QStringLiteral("h1"),     QStringLiteral("h2"),    QStringLiteral("h3"),
        QStringLiteral("h4"),     QStringLiteral("ul"),     QStringLiteral("ol"),    QStringLiteral("li"),
        QStringLiteral("em"),     QStringLiteral("strong"), QStringLiteral("small"), QStringLiteral("big"),
        QStringLiteral("center"), QStringLiteral("nobr"),   QStringLiteral("tt"),    QStringLiteral("code"),
        QStringLiteral("img"),    QStringLiteral("qt")};
    int i = open + 1;
    if (i < close && text[i] == QLatin1Char('/'))
        ++i;
    const int start = i;
    // Digits count as part of the name, for "h1" to "h4".
    while (i < close && text[i].isLetterOrNumber())
        ++i;
    if (!names.contains(text.mid(start, i - start).toLower()))
        return false;
    // The name must end here: "<b>" and "<a href=...>" pass, "<b.txt>" does not.
    return i == close || text[i].isSpace() || text[i] == QLatin1Char('/');
}
} // namespace

QString removeHtml(const QString& text) {
    QString result = text;
    // Must precede the loop, which would remove the tag without leaving a line break. Other
    // spellings, such as "<br/>", are simply removed there.
    result.replace(QLatin1String("<br>"), QLatin1String("\n"));
    int from = 0;
    for (;;) {
        const int open = result.indexOf('<', from);
        if (open < 0)
            break;
        const int close = result.indexOf('>', open + 1);
        if (close < 0)
            break;
        if (isMarkupTag(result, open, close)) {
            result.remove(open, close - open + 1);
            from = open;
        } else {
            // Steps past this "<" only, so a tag before the same ">" is still found: "a<1<b>"
            // becomes "a<1".
            from = open + 1;
        }
    }
    // The characters that a message escapes to show them in the window.
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
    if (result.contains(QLatin1Char('&'))) {
        // Decoded after the tags are gone, so "&lt;b&gt;" survives as a visible "<b>".
        for (const auto& [entity, character] : entities)
            result.replace(QLatin1String(entity), QLatin1String(character));
        // Comes last so that "&amp;lt;" ends as "&lt;" and is not decoded twice.
        result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    return result;
}

QString consoleCell(const QString& cell, ConsoleRowKind kind) {
    bool number = false;
    const double value = cell.trimmed().toDouble(&number);
    if (number && !cell.trimmed().isEmpty())
        return formatNumber(value);
    // A cell may carry a link for the output pane; the console shows its words.
    QString text = removeHtml(cell);
    // Looks up the raw cell, whatever its kind, so only an exact match is shortened.
    if (const auto it = shortTitles().constFind(cell); it != shortTitles().constEnd())
        text = it.value();
    else if (text.contains(QLatin1String("(filter)")))
        text.replace(QLatin1String(" (filter)"), QLatin1String(" fltr"));
    // Applies after the replacements above: "Length (filter)" becomes "Length fltr", then
    // "Length.".
    if (kind == ConsoleRowKind::Titles && text.size() > 7)
        text = text.left(6) + '.';
    return text;
}

QString consoleRow(const QStringList& cells, ConsoleRowKind kind) {
    QString row;
    for (const QString& cell : cells)
        row += consoleCell(cell, kind) + '\t';
    return row;
}

} // namespace kfx
