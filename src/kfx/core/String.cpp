#include "kfx/core/String.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTextStream>

#include <limits>

namespace kfx {

namespace {
// Looks the text up in the translation context "QObject", so translations have to be filed there.
// Without a matching translation the source text comes back.
QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }
} // namespace

// A null pointer gives a null QString, which compares equal to an empty one.
String::String(const char* text) : text_(QString::fromUtf8(text)) {}

// The length is passed along, so null characters inside the std::string do not cut the text short.
String::String(const std::string& text)
    : text_(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) {}

String::String(const QString& text) : text_(text) {}

// The locale may insert group separators: 1234 becomes "1,234" in US English, where setNum gives
// "1234".
String::String(const int& value) : text_(QLocale().toString(value)) {}

// Precision comes before format here but after it in number(). Since char and int convert into
// each other, a call with the two swapped still compiles.
String::String(const double& value, int precision, char format)
    : text_(QLocale().toString(value, format, precision)) {}

String& String::operator=(int value) {
    text_ = QLocale().toString(value);
    return *this;
}

// Independent of the locale and without group separators, unlike assignment from an int.
String& String::setNum(int value) {
    text_.setNum(value);
    return *this;
}

// Keeps six significant digits and changes to exponent form for large values: 1234567.0 becomes
// "1.23457e+06".
String& String::setNum(const double& value) {
    text_ = QString::number(value, 'g', 6);
    return *this;
}

double String::toDouble(bool* ok) const {
    bool read = false;
    double value = text_.trimmed().toDouble(&read);
    // Qt returns infinity when a number overflows; this brings that failure to 0.0 as well.
    if (!read)
        value = 0.0;
    if (ok)
        *ok = read;
    return value;
}

QString String::number(double value, char format, int precision) {
    return QLocale().toString(value, format, precision);
}

bool String::operator==(const char* other) const { return text_ == QString::fromUtf8(other); }

String& String::operator+=(const String& other) {
    text_ += other.text_;
    return *this;
}

String& String::operator+=(const QString& other) {
    text_ += other;
    return *this;
}

String& String::operator+=(const char* other) {
    text_ += QString::fromUtf8(other);
    return *this;
}

bool String::contains(const QString& text, Qt::CaseSensitivity cs) const { return text_.contains(text, cs); }

int String::indexOf(const char* text) const { return text_.indexOf(QString::fromUtf8(text)); }

// The search runs backwards from the given position, where -1 stands for the last character; the
// result is -1 when nothing is found.
int String::lastIndexOf(const QString& text, int from, Qt::CaseSensitivity cs) const {
    return text_.lastIndexOf(text, from, cs);
}

String String::left(int count) const { return text_.left(count); }

String String::right(int count) const { return text_.right(count); }

// A count of -1 takes everything from the position on; a position past the end gives a null
// string.
String String::mid(int position, int count) const { return text_.mid(position, count); }

String String::toLower() const { return text_.toLower(); }

// Trims both ends and also shrinks each inner run of whitespace to one space.
String String::simplified() const { return text_.simplified(); }

// Changes this text in place at every occurrence, unlike left(), mid() or toLower(), which return
// a new String.
String& String::replace(const char* before, const char* after) {
    text_.replace(QString::fromUtf8(before), QString::fromUtf8(after), Qt::CaseSensitive);
    return *this;
}

// Turns free text into letters, digits and underscores: "2nd load-case" loses its space, gains a
// leading underscore and ends as "_2ndload_case". Different texts can give the same name ("a-b"
// and "a.b" both give "a_b"), so the result is no unique key. Empty text stays empty.
String String::xmlName() const {
    QString name = text_;
    name.remove(QLatin1Char(' '));
    // Tested after the spaces are gone, since removing them can bring a digit to the front: " 2a"
    // gives "_2a".
    if (!name.isEmpty() && name.at(0).isNumber())
        name.prepend(QLatin1Char('_'));
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return name;
}

// Reads everything from the first digit to the end as one number and writes it back increased by
// one: "Load 9" gives "Load 10", and "P007" gives "P8" because leading zeros are not kept.
String String::incrementNumber() const {
    int first = -1;
    for (int i = 0; i < text_.size(); ++i) {
        if (text_.at(i).isDigit()) {
            first = i;
            break;
        }
    }
    // Text without a digit is returned unchanged; no number is appended.
    if (first < 0)
        return *this;
    // One locale both reads and writes, so a group separator written by one call ("Load 1,000"
    // after "Load 999" in US English) is understood by the next.
    const QLocale locale;
    bool ok = false;
    // Read wide so that a long run of digits neither wraps nor overflows when increased.
    qlonglong value = locale.toLongLong(text_.mid(first), &ok);
    // When the rest does not read as a number, or is too long for 64 bits, counting starts again
    // and the result ends in 1.
    if (!ok)
        value = 0;
    // The largest value stays as it is, because increasing it would be signed overflow.
    if (value < std::numeric_limits<qlonglong>::max())
        ++value;
    return text_.left(first) + locale.toString(value);
}

bool operator==(const QString& left, const String& right) { return left == right.qString(); }

bool operator!=(const QString& left, const String& right) { return left != right.qString(); }

String operator+(const String& left, const String& right) { return left.qString() + right.qString(); }

String operator+(const String& left, const QString& right) { return left.qString() + right; }

String operator+(const String& left, const char* right) { return left.qString() + QString::fromUtf8(right); }

String operator+(const QString& left, const String& right) { return left + right.qString(); }

String operator+(const char* left, const String& right) { return QString::fromUtf8(left) + right.qString(); }

QTextStream& operator<<(QTextStream& stream, const String& text) { return stream << text.qString(); }

// Uses the hash of the wrapped QString, so equal texts hash equally, as QHash requires of its
// keys.
uint qHash(const String& text, uint seed) noexcept { return ::qHash(text.qString(), seed); }

QString listSeparator() {
    // The separator follows the decimal mark so that a list of numbers stays readable:
    // "1,5; 2,5" where numbers use a decimal comma, "1.5, 2.5" elsewhere.
    QString separator = QStringLiteral(",");
    if (QLocale().decimalPoint() == QLatin1Char(','))
        separator = QStringLiteral(";");
    return separator;
}

// Standard texts. No translator is installed while these are built, so each starts as its
// source text; initStandardTexts re-reads them once a translation is loaded.
String String::OK = tr("OK");
// The ampersand marks the shortcut letter in Qt and is part of the lookup key, so the plain and
// the marked form are translated separately.
String String::OKAccel = tr("&OK");
String String::File = tr("File");
String String::FileAccel = tr("&File");
String String::Open = tr("Open");
String String::OpenAccel = tr("&Open");
String String::Save = tr("Save");
String String::SaveAccel = tr("&Save");
String String::Cancel = tr("Cancel");
String String::CancelAccel = tr("&Cancel");
String String::Close = tr("Close");
String String::CloseAccel = tr("&Close");
String String::Exit = tr("Exit");
String String::ExitAccel = tr("E&xit");
String String::Discard = tr("Discard");
String String::Apply = tr("Apply");
String String::ApplyAccel = tr("&Apply");
String String::Reset = tr("Reset");
String String::RestoreDefaults = tr("Restore defaults");
String String::Help = tr("Help");
String String::HelpAccel = tr("&Help");
String String::Yes = tr("Yes");
String String::YesToAll = tr("Yes to all");
String String::No = tr("No");
String String::NoToAll = tr("No to all");
String String::Abort = tr("Abort");
String String::Retry = tr("Retry");
String String::Ignore = tr("Ignore");
String String::Warning = tr("Warning");
String String::Error = tr("Error");
String String::Undo = tr("Undo");
String String::UndoAccel = tr("&Undo");
String String::Redo = tr("Redo");
String String::RedoAccel = tr("&Redo");
String String::Height = tr("Height");
String String::Width = tr("Width");
String String::Position = tr("Position");
String String::Name = tr("Name");
String String::Select = tr("Select");
String String::SelectAccel = tr("&Select");
String String::Delete = tr("Delete");
String String::DeleteAccel = tr("&Delete");
String String::Edit = tr("Edit");
String String::EditAccel = tr("&Edit");
String String::Copy = tr("Copy");
String String::CopyAccel = tr("&Copy");
String String::Paste = tr("Paste");
String String::PasteAccel = tr("&Paste");
String String::Cut = tr("Cut");
String String::CutAccel = tr("&Cut");
String String::View = tr("View");
String String::ViewAccel = tr("&View");
String String::Point = tr("Point");
String String::Materials = tr("Materials");
String String::Tools = tr("Tools");
String String::ToolsAccel = tr("&Tools");
String String::X = tr("X");
String String::Y = tr("Y");
String String::Z = tr("Z");
String String::True = tr("true");
String String::False = tr("false");
String String::FalseTrue = tr("false/true");
String String::Output = tr("Output");
String String::Solve = tr("Solve");
String String::Hide = tr("Hide");
String String::Show = tr("Show");
String String::Value = tr("Value");
String String::Zoom = tr("Zoom");
String String::ZoomIn = tr("Zoom In");
String String::ZoomOut = tr("Zoom Out");
String String::ZoomAll = tr("Zoom All");
String String::Import = tr("Import");
String String::ImportArrow = tr("Import->");
String String::Export = tr("Export");
String String::ExportArrow = tr("<-Export");
String String::Degrees = tr("Degrees");
String String::Radians = tr("Radians");
String String::ID = tr("ID");

// Assigns to the same static objects, so later reads see the translation while copies taken
// earlier keep the old text. The literals must match those in the definitions, since the source
// text is the key of the lookup.
void String::initStandardTexts() {
    OK = tr("OK");
    OKAccel = tr("&OK");
    File = tr("File");
    FileAccel = tr("&File");
    Open = tr("Open");
    OpenAccel = tr("&Open");
    Save = tr("Save");
    SaveAccel = tr("&Save");
    Cancel = tr("Cancel");
    CancelAccel = tr("&Cancel");
    Close = tr("Close");
    CloseAccel = tr("&Close");
    Exit = tr("Exit");
    ExitAccel = tr("E&xit");
    Discard = tr("Discard");
    Apply = tr("Apply");
    ApplyAccel = tr("&Apply");
    Reset = tr("Reset");
    RestoreDefaults = tr("Restore defaults");
    Help = tr("Help");
    HelpAccel = tr("&Help");
    Yes = tr("Yes");
    YesToAll = tr("Yes to all");
    No = tr("No");
    NoToAll = tr("No to all");
    Abort = tr("Abort");
    Retry = tr("Retry");
    Ignore = tr("Ignore");
    Warning = tr("Warning");
    Error = tr("Error");
    Undo = tr("Undo");
    UndoAccel = tr("&Undo");
    Redo = tr("Redo");
    RedoAccel = tr("&Redo");
    Height = tr("Height");
    Width = tr("Width");
    Position = tr("Position");
    Name = tr("Name");
    Select = tr("Select");
    SelectAccel = tr("&Select");
    Delete = tr("Delete");
    DeleteAccel = tr("&Delete");
    Edit = tr("Edit");
    EditAccel = tr("&Edit");
    Copy = tr("Copy");
    CopyAccel = tr("&Copy");
    Paste = tr("Paste");
    PasteAccel = tr("&Paste");
    Cut = tr("Cut");
    CutAccel = tr("&Cut");
    View = tr("View");
    ViewAccel = tr("&View");
    Point = tr("Point");
    Materials = tr("Materials");
    Tools = tr("Tools");
    ToolsAccel = tr("&Tools");
    X = tr("X");
    Y = tr("Y");
    Z = tr("Z");
    True = tr("true");
    False = tr("false");
    FalseTrue = tr("false/true");
    Output = tr("Output");
    Solve = tr("Solve");
    Hide = tr("Hide");
    Show = tr("Show");
    Value = tr("Value");
    Zoom = tr("Zoom");
    ZoomIn = tr("Zoom In");
    ZoomOut = tr("Zoom Out");
    ZoomAll = tr("Zoom All");
    Import = tr("Import");
    ImportArrow = tr("Import->");
    Export = tr("Export");
    ExportArrow = tr("<-Export");
    Degrees = tr("Degrees");
    Radians = tr("Radians");
}

} // namespace kfx
