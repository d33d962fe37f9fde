#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

class QTextStream;

namespace kfx {

/// The text value of the model: a QString with the framework's conventions. Numbers become text
/// through the toolkit's default locale unless an operation names the C locale; comparisons are
/// exact and case-sensitive; 8-bit text is UTF-8.
class String {
public:
    /// An empty (null) text.
    String() = default;
    /// UTF-8 text; a null pointer gives the empty text.
    String(const char* text);
    /// The UTF-8 text of the string's bytes.
    String(const std::string& text);
    String(const QString& text);
    String(const String& other) = default;
    String(String&& other) noexcept = default;
    /// The integer formatted by the default locale.
    explicit String(const int& value);
    /// The value formatted by the default locale with format character ('g', 'f', 'e' ...) and
    /// precision.
    explicit String(const double& value, int precision = 6, char format = 'g');
    virtual ~String() = default;

    String& operator=(const String& other) = default;
    String& operator=(String&& other) noexcept = default;
    /// Replaces the text by the integer formatted by the default locale.
    String& operator=(int value);

    /// Base-10 digits with a leading "-" for negatives, whatever the locale.
    String& setNum(int value);
    /// The value in the C locale, format 'g', precision 6.
    String& setNum(const double& value);

    operator QString() const { return text_; }
    QString toQString() const { return text_; }
    /// The UTF-8 bytes of the text.
    operator std::string() const { return toStdString(); }
    std::string toStdString() const { return text_.toStdString(); }
    /// Read-only access to the underlying toolkit text, without a copy.
    const QString& qString() const { return text_; }

    /// The text as a number in the C locale, surrounding white space ignored; 0 and ok false
    /// when it is not a number.
    double toDouble(bool* ok = nullptr) const;
    /// The value formatted by the default locale.
    static QString number(double value, char format = 'g', int precision = 6);

    bool operator==(const String& other) const { return text_ == other.text_; }
    bool operator==(const QString& other) const { return text_ == other; }
    bool operator==(const char* other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator!=(const QString& other) const { return !(*this == other); }
    bool operator!=(const char* other) const { return !(*this == other); }
    /// Exact ordering on UTF-16 code units, for ordered containers.
    bool operator<(const String& other) const { return text_ < other.text_; }

    String& operator+=(const String& other);
    String& operator+=(const QString& other);
    String& operator+=(const char* other);

    bool isEmpty() const { return text_.isEmpty(); }
    /// Number of UTF-16 code units.
    int size() const { return text_.size(); }
    int length() const { return text_.size(); }
    bool contains(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    /// First position of the text, case-sensitive; -1 when absent.
    int indexOf(const char* text) const;
    /// Last position at or before from (-1: from the end); -1 when absent.
    int lastIndexOf(const QString& text, int from = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    /// The first / last count characters; the whole text when count is negative or too large.
    String left(int count) const;
    String right(int count) const;
    /// count characters from position (-1: to the end).
    String mid(int position, int count = -1) const;
    String toLower() const;
    /// Trimmed, with every inner run of white space made one space.
    String simplified() const;
    /// Replaces every occurrence of before by after, case-sensitive, in place.
    String& replace(const char* before, const char* after);

    /// The text made usable as an XML name: blanks removed, "_" before a leading number, every
    /// other character that is neither letter nor number made "_" ("kfx::Point" gives
    /// "kfx__Point").
    String xmlName() const;
    /// The text with the number that starts at its first digit increased by one ("Zone 9" gives
    /// "Zone 10"); unchanged when it has no digit; a tail that is not wholly a number reads as 0.
    String incrementNumber() const;

    /// Re-reads the standard texts (all but ID) from the installed translations. Call on the
    /// interface thread after loading a translation.
    static void initStandardTexts();

    /// Standard interface words, translated in the context "QObject". Built before main; do not
    /// read them from other static initialisers.
    static String OK, OKAccel, File, FileAccel, Open, OpenAccel, Save, SaveAccel, Cancel, CancelAccel, Close,
        CloseAccel, Exit, ExitAccel, Discard, Apply, ApplyAccel, Reset, RestoreDefaults, Help, HelpAccel, Yes,
        YesToAll, No, NoToAll, Abort, Retry, Ignore, Warning, Error, Undo, UndoAccel, Redo, RedoAccel, Height,
        Width, Position, Name, Select, SelectAccel, Delete, DeleteAccel, Edit, EditAccel, Copy, CopyAccel,
        Paste, PasteAccel, Cut, CutAccel, View, ViewAccel, Point, Materials, Tools, ToolsAccel, X, Y, Z, True,
        False, FalseTrue, Output, Solve, Hide, Show, Value, Zoom, ZoomIn, ZoomOut, ZoomAll, Import,
        ImportArrow, Export, ExportArrow, Degrees, Radians;
    /// "ID": set once at start-up, not refreshed with the others.
    static String ID;

private:
    QString text_;
};

bool operator==(const QString& left, const String& right);
bool operator!=(const QString& left, const String& right);
String operator+(const String& left, const String& right);
String operator+(const String& left, const QString& right);
String operator+(const String& left, const char* right);
String operator+(const QString& left, const String& right);
String operator+(const char* left, const String& right);
QTextStream& operator<<(QTextStream& stream, const String& text);
/// Hash for QHash and QSet keys.
uint qHash(const String& text, uint seed = 0) noexcept;

/// The list separator of the user's locale, used between the values of a list in report texts:
/// ";" where the decimal mark is a comma, "," otherwise.
QString listSeparator();

} // namespace kfx
