#include "kfxcore/String.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTextStream>

#include <limits>

namespace kfx {

namespace {
QString stringTr(const char* text) { return QCoreApplication::translate("QObject", text); }
} // namespace

String::String(const char* text) : text_(QString::fromUtf8(text)) {}

String::String(const std::string& text)
    : text_(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) {}

String::String(const QString& text) : text_(text) {}

String::String(const int& value) : text_(QLocale().toString(value)) {}

// Precision comes before the format here, while number takes the format first. Both orders compile
// because char and int convert into each other: passing 'f', 2 to this constructor would mean
// precision 102.
String::String(const double& value, int precision, char format)
    : text_(QLocale().toString(value, format, precision)) {}

// The int constructor is explicit, so text = 5 needs this overload. A double assigned the same way
// converts to int first, so 1.9 is stored as 1.
String& String::operator=(int value) {
    text_ = QLocale().toString(value);
    return *this;
}

String& String::setNum(int value) {
    text_.setNum(value);
    return *this;
}

String& String::setNum(const double& value) {
    text_ = QString::number(value, 'g', 6);
    return *this;
}

// The C locale decides what is a number: 2.5 with blanks around it is read, 1,5 is refused. Pass
// ok to tell a real 0 from a failure.
double String::toDouble(bool* ok) const {
    bool read = false;
    double value = text_.trimmed().toDouble(&read);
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

// The match must start at or before from: in a.b.c, searching for a dot from 2 gives 1, from the
// end it gives 3.
int String::lastIndexOf(const QString& text, int from, Qt::CaseSensitivity cs) const {
    return text_.lastIndexOf(text, from, cs);
}

String String::left(int count) const { return text_.left(count); }

String String::right(int count) const { return text_.right(count); }

String String::mid(int position, int count) const { return text_.mid(position, count); }

String String::toLower() const { return text_.toLower(); }

String String::simplified() const { return text_.simplified(); }

String& String::replace(const char* before, const char* after) {
    text_.replace(QString::fromUtf8(before), QString::fromUtf8(after), Qt::CaseSensitive);
    return *this;
}

// Distinct texts can end as the same name (a-b and a_b both give a_b), so the result alone cannot
// serve as a unique key. An empty text stays empty.
String String::xmlName() const {
    QString name = text_;
    // Blanks go first so that the number test sees the character that will really lead: a blank
    // followed by 2x becomes _2x. Tabs are not removed here and turn into _ below.
    name.remove(QLatin1Char(' '));
    if (!name.isEmpty() && name.at(0).isNumber())
        name.prepend(QLatin1Char('_'));
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return name;
}

// Everything from the first digit to the end is read as one number in the default locale and
// written back the same way. Zone 007 gives Zone 8, since leading zeros are not kept, and Zone 999
// gives Zone 1,000 where the locale groups digits. A minus sign stays in the untouched left part,
// so x-5 gives x-6.
String String::incrementNumber() const {
    int first = -1;
    for (int i = 0; i < text_.size(); ++i) {
        if (text_.at(i).isDigit()) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return *this;
    const QLocale locale;
    bool ok = false;
    // Read wide so that a long run of digits neither wraps nor overflows when increased.
    qlonglong value = locale.toLongLong(text_.mid(first), &ok);
    // Trailing letters or a number too long for qlonglong fail to read and count as 0, so A7b
    // becomes A1.
    if (!ok)
        value = 0;
    // Signed overflow is undefined, so the largest value is left as it is.
    if (value < std::numeric_limits<qlonglong>::max())
        ++value;
    return text_.left(first) + locale.toString(value);
}

bool operator==(const QString& left, const String& right) { return left == right.qString(); }

bool operator!=(const QString& left, const String& right) { return left != right.qString(); }

// String and QString convert implicitly into each other; an exact overload for each mixed pair
// keeps the compiler from having to choose between two equal conversions.
String operator+(const String& left, const String& right) { return left.qString() + right.qString(); }

String operator+(const String& left, const QString& right) { return left.qString() + right; }

String operator+(const String& left, const char* right) { return left.qString() + QString::fromUtf8(right); }

String operator+(const QString& left, const String& right) { return left + right.qString(); }

String operator+(const char* left, const String& right) { return QString::fromUtf8(left) + right.qString(); }

QTextStream& operator<<(QTextStream& stream, const String& text) { return stream << text.qString(); }

// Hashes the same QString that operator== compares, so equal texts hash equally for the same seed,
// as QHash requires.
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
String String::OK = stringTr("OK");
// In Qt labels the ampersand marks the keyboard mnemonic, so the Accel texts suit menus and
// buttons and the plain twins suit places that would show the sign literally.
String String::OKAccel = stringTr("&OK");
String String::File = stringTr("File");
String String::FileAccel = stringTr("&File");
String String::Open = stringTr("Open");
String String::OpenAccel = stringTr("&Open");
String String::Save = stringTr("Save");
String String::SaveAccel = stringTr("&Save");
String String::Cancel = stringTr("Cancel");
String String::CancelAccel = stringTr("&Cancel");
String String::Close = stringTr("Close");
String String::CloseAccel = stringTr("&Close");
String String::Exit = stringTr("Exit");
String String::ExitAccel = stringTr("E&xit");
String String::Discard = stringTr("Discard");
String String::Apply = stringTr("Apply");
String String::ApplyAccel = stringTr("&Apply");
String String::Reset = stringTr("Reset");
String String::RestoreDefaults = stringTr("Restore defaults");
String String::Help = stringTr("Help");
String String::HelpAccel = stringTr("&Help");
String String::Yes = stringTr("Yes");
String String::YesToAll = stringTr("Yes to all");
String String::No = stringTr("No");
String String::NoToAll = stringTr("No to all");
String String::Abort = stringTr("Abort");
String String::Retry = stringTr("Retry");
String String::Ignore = stringTr("Ignore");
String String::Warning = stringTr("Warning");
String String::Error = stringTr("Error");
String String::Undo = stringTr("Undo");
String String::UndoAccel = stringTr("&Undo");
String String::Redo = stringTr("Redo");
String String::RedoAccel = stringTr("&Redo");
String String::Height = stringTr("Height");
String String::Width = stringTr("Width");
String String::Position = stringTr("Position");
String String::Name = stringTr("Name");
String String::Select = stringTr("Select");
String String::SelectAccel = stringTr("&Select");
String String::Delete = stringTr("Delete");
String String::DeleteAccel = stringTr("&Delete");
String String::Edit = stringTr("Edit");
String String::EditAccel = stringTr("&Edit");
String String::Copy = stringTr("Copy");
String String::CopyAccel = stringTr("&Copy");
String String::Paste = stringTr("Paste");
String String::PasteAccel = stringTr("&Paste");
String String::Cut = stringTr("Cut");
String String::CutAccel = stringTr("&Cut");
String String::View = stringTr("View");
String String::ViewAccel = stringTr("&View");
String String::Point = stringTr("Point");
String String::Materials = stringTr("Materials");
String String::Tools = stringTr("Tools");
String String::ToolsAccel = stringTr("&Tools");
String String::X = stringTr("X");
String String::Y = stringTr("Y");
String String::Z = stringTr("Z");
String String::True = stringTr("true");
String String::False = stringTr("false");
String String::FalseTrue = stringTr("false/true");
String String::Output = stringTr("Output");
String String::Solve = stringTr("Solve");
String String::Hide = stringTr("Hide");
String String::Show = stringTr("Show");
String String::Value = stringTr("Value");
String String::Zoom = stringTr("Zoom");
String String::ZoomIn = stringTr("Zoom In");
String String::ZoomOut = stringTr("Zoom Out");
String String::ZoomAll = stringTr("Zoom All");
String String::Import = stringTr("Import");
String String::ImportArrow = stringTr("Import->");
String String::Export = stringTr("Export");
String String::ExportArrow = stringTr("<-Export");
String String::Degrees = stringTr("Degrees");
String String::Radians = stringTr("Radians");
String String::ID = stringTr("ID");

// Each literal must equal the one in the definition above: it is the lookup key, and a difference
// would change the word once this runs. Assignment happens in place, so references to these
// objects see the new text, while copies made earlier keep the old one.
void String::initStandardTexts() {
    OK = stringTr("OK");
    OKAccel = stringTr("&OK");
    File = stringTr("File");
    FileAccel = stringTr("&File");
    Open = stringTr("Open");
    OpenAccel = stringTr("&Open");
    Save = stringTr("Save");
    SaveAccel = stringTr("&Save");
    Cancel = stringTr("Cancel");
    CancelAccel = stringTr("&Cancel");
    Close = stringTr("Close");
    CloseAccel = stringTr("&Close");
    Exit = stringTr("Exit");
    ExitAccel = stringTr("E&xit");
    Discard = stringTr("Discard");
    Apply = stringTr("Apply");
    ApplyAccel = stringTr("&Apply");
    Reset = stringTr("Reset");
    RestoreDefaults = stringTr("Restore defaults");
    Help = stringTr("Help");
    HelpAccel = stringTr("&Help");
    Yes = stringTr("Yes");
    YesToAll = stringTr("Yes to all");
    No = stringTr("No");
    NoToAll = stringTr("No to all");
    Abort = stringTr("Abort");
    Retry = stringTr("Retry");
    Ignore = stringTr("Ignore");
    Warning = stringTr("Warning");
    Error = stringTr("Error");
    Undo = stringTr("Undo");
    UndoAccel = stringTr("&Undo");
    Redo = stringTr("Redo");
    RedoAccel = stringTr("&Redo");
    Height = stringTr("Height");
    Width = stringTr("Width");
    Position = stringTr("Position");
    Name = stringTr("Name");
    Select = stringTr("Select");
    SelectAccel = stringTr("&Select");
    Delete = stringTr("Delete");
    DeleteAccel = stringTr("&Delete");
    Edit = stringTr("Edit");
    EditAccel = stringTr("&Edit");
    Copy = stringTr("Copy");
    CopyAccel = stringTr("&Copy");
    Paste = stringTr("Paste");
    PasteAccel = stringTr("&Paste");
    Cut = stringTr("Cut");
    CutAccel = stringTr("&Cut");
    View = stringTr("View");
    ViewAccel = stringTr("&View");
    Point = stringTr("Point");
    Materials = stringTr("Materials");
    Tools = stringTr("Tools");
    ToolsAccel = stringTr("&Tools");
    X = stringTr("X");
    Y = stringTr("Y");
    Z = stringTr("Z");
    True = stringTr("true");
    False = stringTr("false");
    FalseTrue = stringTr("false/true");
    Output = stringTr("Output");
    Solve = stringTr("Solve");
    Hide = stringTr("Hide");
    Show = stringTr("Show");
    Value = stringTr("Value");
    Zoom = stringTr("Zoom");
    ZoomIn = stringTr("Zoom In");
    ZoomOut = stringTr("Zoom Out");
    ZoomAll = stringTr("Zoom All");
    Import = stringTr("Import");
    ImportArrow = stringTr("Import->");
    Export = stringTr("Export");
    ExportArrow = stringTr("<-Export");
    Degrees = stringTr("Degrees");
    Radians = stringTr("Radians");
}

} // namespace kfx
