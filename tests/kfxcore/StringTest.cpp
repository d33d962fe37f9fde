#include "kfxcore/String.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kfx {
// It must stand in the namespace of String for GoogleTest to find it by argument-dependent lookup.
void PrintTo(const String& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
} // namespace kfx

namespace {

/// The German locale as the application installs it: group separators omitted.
QLocale decimalCommaLocale() {
    QLocale locale(QLocale::German, QLocale::Germany);
    // Without this option 1234567 would be written as 1.234.567.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

TEST(String, NumbersFollowTheDefaultLocaleExceptSetNum) {
    {
        vireo::test::ScopedLocale german(decimalCommaLocale());
        EXPECT_EQ(kfx::String(1234567), "1234567");
        EXPECT_EQ(kfx::String(2.5, 6, 'g'), "2,5");
        EXPECT_EQ(kfx::String(2.5, 2, 'f'), "2,50");
        EXPECT_EQ(kfx::String::number(0.126, 'f', 2), "0,13");
        kfx::String s;
        // setNum() writes a point whatever the locale is, and six significant digits for a double,
        // so 1234567.0 becomes 1.23457e+06, while the integer assigned below is written in full.
        EXPECT_EQ(s.setNum(2.5), "2.5");
        EXPECT_EQ(s.setNum(-42), "-42");
        EXPECT_EQ(s.setNum(1234567.0), "1.23457e+06");
        s = 1234567;
        EXPECT_EQ(s, "1234567");
        // Reading numbers ignores the user's locale.
        bool ok = true;
        // A text that is no number gives 0.0, so only the flag tells it from a real zero. Spaces
        // around a number are accepted.
        EXPECT_EQ(kfx::String("1,5").toDouble(&ok), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(kfx::String(" 2.5 ").toDouble(&ok), 2.5);
        EXPECT_TRUE(ok);
        // The comma is already the decimal sign here, so lists need another separator.
        EXPECT_EQ(kfx::listSeparator(), ";");
    }
    EXPECT_EQ(kfx::String(2.5, 6, 'g'), "2.5");
    EXPECT_EQ(kfx::listSeparator(), ",");
    bool ok = true;
    EXPECT_EQ(kfx::String("abc").toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(kfx::String("").toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(String, ComparisonIsExactAndEightBitTextIsUtf8) {
    EXPECT_NE(kfx::String("OK"), "ok");
    EXPECT_TRUE(kfx::String() == "");
    EXPECT_TRUE(kfx::String().isEmpty());
    EXPECT_EQ(kfx::String().size(), 0);
    EXPECT_TRUE(QString("a") == kfx::String("a"));
    EXPECT_TRUE(QString("a") != kfx::String("A"));

    // Six bytes but four characters, as the two signs outside ASCII take two bytes each; size()
    // counts characters.
    const char* utf8 = "m\xc2\xb2 \xc3\xa9";
    const kfx::String s(utf8);
    EXPECT_EQ(s.size(), 4);
    EXPECT_EQ(s.toQString(), QString::fromUtf8(utf8));
    EXPECT_EQ(std::string(s), utf8);
    EXPECT_EQ(kfx::String(std::string(utf8)), s);
    EXPECT_EQ(kfx::String(static_cast<const char*>(nullptr)), "");
}

TEST(String, ConcatenationAndQueries) {
    kfx::String s("Zone");
    EXPECT_EQ(s + " 1", "Zone 1");
    EXPECT_EQ("A " + s, "A Zone");
    EXPECT_EQ(QString("Q") + s, "QZone");
    EXPECT_EQ(s + QString("Q"), "ZoneQ");
    s += "s";
    s += QString("!");
    EXPECT_EQ(s, "Zones!");
    EXPECT_TRUE(s.contains("one"));
    EXPECT_FALSE(s.contains("ONE"));
    EXPECT_TRUE(s.contains("ONE", Qt::CaseInsensitive));
    EXPECT_EQ(s.indexOf("o"), 1);
    EXPECT_EQ(s.indexOf("x"), -1);
    EXPECT_EQ(kfx::String("a.b.c").lastIndexOf("."), 3);
    // The search runs backwards from position 2, so it finds the point at 1 and not the one at 3.
    EXPECT_EQ(kfx::String("a.b.c").lastIndexOf(".", 2), 1);
    EXPECT_EQ(s.left(100), s);
    // A negative count returns the whole text, as does one beyond the length.
    EXPECT_EQ(s.left(-1), s);
    EXPECT_EQ(s.right(2), "s!");
    EXPECT_EQ(s.right(-3), s);
    EXPECT_EQ(s.mid(1, 3), "one");
    EXPECT_EQ(s.mid(2), "nes!");
    EXPECT_EQ(kfx::String("  a \t b\n ").simplified(), "a b");
    EXPECT_EQ(kfx::String("AbC").toLower(), "abc");

    QString out;
    QTextStream stream(&out);
    stream << kfx::String("x=") << 1;
    stream.flush();
    EXPECT_EQ(out, "x=1");
}

TEST(String, ReplaceEachOccurrenceOnce) {
    // The inserted text is not searched again. Otherwise replacing "X" by "XX" would never end.
    struct {
        const char* text;
        const char* before;
        const char* after;
        const char* expected;
    } cases[] = {
        {"abc", "x", "y", "abc"},
        {"aXbX", "X", "XX", "aXXbXX"},
        {"#P/#P", "#P", "kPa", "kPa/kPa"},
        {"Abc", "a", "z", "Abc"},
    };
    for (const auto& c : cases) {
        kfx::String s(c.text);
        EXPECT_EQ(s.replace(c.before, c.after), c.expected) << c.text;
    }
}

TEST(String, XmlName) {
    // Spaces are dropped, while other characters not fit for a name, a tab among them, become an
    // underscore. A name that would start with a digit, or with a number sign such as one half,
    // gets an underscore in front; accented letters stay. One literal is split in two because the
    // "c" of "cup" would otherwise be read as part of the hexadecimal escape.
    struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"max load", "maxload"},
        {"3D view", "_3Dview"},
        {"a-b.c", "a_b_c"},
        {"kfx::Point", "kfx__Point"},
        {"", ""},
        {"3 rd-party", "_3rd_party"},
        {" ", ""},
        {"\xc2\xbd cup", "_\xc2\xbd"
                         "cup"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a\tb", "a_b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfx::String(c.text).xmlName(), c.expected) << c.text;
}

TEST(String, IncrementNumber) {
    // The text from the first digit to the end is taken as the number. Leading zeros are lost, so
    // 007 becomes 8, and a minus belongs to the name, so -5 becomes -6. A rest that is no number
    // counts as 0, which turns "A1B" into "A1" and "2nd" into "1". Without a digit the text stays
    // as it is.
    struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Name1", "Name2"},
        {"Name9", "Name10"},
        {"Block 007", "Block 8"},
        {"Name", "Name"},
        {"A1B", "A1"},
        {"2nd", "1"},
        {"-5", "-6"},
        {"Zone", "Zone"},
        {"Zone 99", "Zone 100"},
        {"", ""},
        // Long runs of digits keep counting rather than wrapping to a negative number.
        {"Part 2147483647", "Part 2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfx::String(c.text).incrementNumber(), c.expected) << c.text;

    // The new number must come out without a group separator in this locale too.
    vireo::test::ScopedLocale german(decimalCommaLocale());
    EXPECT_EQ(kfx::String("Zone 1999").incrementNumber(), "Zone 2000");
}

/// Translates a few standard words as a loaded catalogue would.
class GermanWords : public QTranslator {
public:
    // A translator that has loaded no catalogue reports itself as empty, and installTranslator()
    // would then return false.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) != "QObject")
            return {};
        if (QByteArray(source) == "&Cancel")
            return QStringLiteral("&Abbrechen");
        if (QByteArray(source) == "ID")
            return QStringLiteral("Kennung");
        // A null string tells Qt that there is no translation, so the source text is used.
        return {};
    }
};

TEST(String, StandardTextsFollowTheLoadedTranslationExceptId) {
    EXPECT_EQ(kfx::String::CancelAccel, "&Cancel");
    EXPECT_EQ(kfx::String::ExitAccel, "E&xit");
    EXPECT_EQ(kfx::String::ExportArrow, "<-Export");
    EXPECT_EQ(kfx::String::ID, "ID");

    GermanWords words;
    QCoreApplication::installTranslator(&words);
    // Taken after the translator is installed but before the texts are filled again: installing
    // alone changes nothing, and a copy keeps its old text.
    const kfx::String before = kfx::String::CancelAccel;
    kfx::String::initStandardTexts();
    EXPECT_EQ(kfx::String::CancelAccel, "&Abbrechen");
    // The translator does offer a word for "ID", so this shows that the text is deliberately left
    // untranslated.
    EXPECT_EQ(kfx::String::ID, "ID");
    EXPECT_EQ(before, "&Cancel");

    QCoreApplication::removeTranslator(&words);
    // Filled once more after the translator is gone, or the German texts would stay in the static
    // data for later tests.
    kfx::String::initStandardTexts();
    EXPECT_EQ(kfx::String::CancelAccel, "&Cancel");
}

} // namespace
