// The file of partial factor sets: the lines as written, a round trip of awkward names and
// numbers in any locale, and malformed files refused whole.

#include "eng/FactorSetFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {

using eng::FactorSet;

// Each set holds nine factors, and the file is this table turned on its side: factor i of the sets
// in order makes line i + 1, below the line of names. The second factors 1, 1.5, 1.3 and 1 thus
// become the line "1,1.5,1.3,1".
std::vector<FactorSet> defaultSetsWithUser() {
    return {{"Unity", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
            {"EC7 DA1/1", {1.35, 1.5, 1, 1, 0, 0, 1, 1, 1}},
            {"EC7 DA1/2", {1, 1.3, 1, 1, 0, 0, 1.25, 1.25, 1.4}},
            {"User", {1, 1, 1, 1, 1, 1, 1, 1, 1}}};
}

// Order, names and factors must agree, and the doubles are compared without a tolerance, so a
// round trip has to give back the exact number and not one that is merely close.
bool sameSets(const std::vector<FactorSet>& a, const std::vector<FactorSet>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].factors != b[i].factors)
            return false;
    return true;
}

TEST(FactorSetFile, WritesTheNamesThenOneLinePerFactorInTheShortestCForm) {
    const QStringList lines = eng::factorSetFile::text(defaultSetsWithUser()).split(QLatin1Char('\n'));
    // Splitting at the line feeds leaves an empty piece after the last one: one line of names,
    // nine of factors and that piece make eleven.
    ASSERT_EQ(lines.size(), 11); // ten lines, each ended
    EXPECT_EQ(lines[0], "Unity,EC7 DA1/1,EC7 DA1/2,User");
    EXPECT_EQ(lines[1], "1,1.35,1,1");
    EXPECT_EQ(lines[2], "1,1.5,1.3,1");
    EXPECT_EQ(lines[5], "1,0,0,1");
    EXPECT_EQ(lines[7], "1,1,1.25,1");
    EXPECT_EQ(lines[9], "1,1,1.4,1");
    EXPECT_TRUE(lines[10].isEmpty());
}

TEST(FactorSetFile, AwkwardNamesAndExactNumbersRoundTripUnderAGermanLocale) {
    // A default-constructed QLocale copies the default in force, so it has to be made before the
    // next line changes that default.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library keeps its own decimal mark apart from Qt's, so both are switched. The result
    // is null where the system lacks this locale; then the Qt half alone is tested and there is
    // nothing to set back.
    const char* const numeric = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // A comma, quotes and a leading blank would each be lost or split a cell if written bare, and
    // 1.3333333333333333 comes back equal only if enough digits are written.
    const std::vector<FactorSet> sets{
        {"Soil, wet", {1.35, 0.1, 2, 3, 0, 0, 1.25, 1.3333333333333333, 123456.78}},
        {"say \"firm\"", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {" leading", {1, 1, 1, 1, 1, 1, 1, 1, 1}}};
    const QString text = eng::factorSetFile::text(sets);
    // No cell here begins with 35, so this text could only come from 1.35 written with a decimal
    // comma, which would read as two cells.
    EXPECT_FALSE(text.contains(QLatin1String("1,35")));
    std::vector<FactorSet> read;
    QString problem;
    EXPECT_TRUE(eng::factorSetFile::read(text, read, problem)) << problem.toStdString();
    EXPECT_TRUE(sameSets(read, sets));
    if (numeric)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(FactorSetFile, LineEndsAndBlankLinesDoNotMatter) {
    QString text = eng::factorSetFile::text(defaultSetsWithUser());
    // Each line now ends in CR LF and is followed by a blank line, the one after the names
    // included.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n\r\n"));
    std::vector<FactorSet> read;
    QString problem;
    ASSERT_TRUE(eng::factorSetFile::read(text, read, problem)) << problem.toStdString();
    EXPECT_TRUE(sameSets(read, defaultSetsWithUser()));
    // A file of nothing but blank lines holds no set.
    EXPECT_TRUE(eng::factorSetFile::read(QStringLiteral("\n\r\n\n"), read, problem));
    // The four sets of the read before are gone, so a read replaces what the vector held.
    EXPECT_TRUE(read.empty());
}

TEST(FactorSetFile, AMalformedFileIsRefusedWhole) {
    const QString good = eng::factorSetFile::text(defaultSetsWithUser());
    QStringList lines = good.split(QLatin1Char('\n'));
    // Drops the empty piece after the last line end, which leaves index 0 for the names and 1 to 9
    // for the factors.
    lines.removeLast();
    // Works on a copy at each call, so a case differs from the good lines in one line only.
    const auto with = [&lines](int line, const QString& replacement) {
        QStringList changed = lines;
        changed[line] = replacement;
        return changed.join(QLatin1Char('\n'));
    };
    const struct {
        const char* why;
        QString text;
    } cases[] = {
        {"a word", QStringLiteral("abc")},
        {"nine lines", QStringList(lines.mid(0, 9)).join(QLatin1Char('\n'))},
        {"eleven lines", good + QStringLiteral("1,1,1,1\n")},
        {"a value that is no number", with(1, QStringLiteral("1,abc,1,1"))},
        {"an empty value cell", with(1, QStringLiteral("1,,1,1"))},
        {"a value missing", with(4, QStringLiteral("1,1,1"))},
        {"a value too many", with(4, QStringLiteral("1,1,1,1,1"))},
        {"an empty name", with(0, QStringLiteral("Unity,,EC7 DA1/2,User"))},
        {"a negative factor", with(2, QStringLiteral("1,-1.5,1.3,1"))},
        {"a material factor of 0", with(9, QStringLiteral("1,1,0,1"))},
        {"not a finite number", with(3, QStringLiteral("1,inf,1,1"))},
        {"a decimal comma", with(1, QStringLiteral("1,\"1,35\",1,1"))},
        {"an unclosed quote", with(0, QStringLiteral("\"Unity,EC7 DA1/1,EC7 DA1/2,User"))},
    };
    for (const auto& c : cases) {
        // Starts with a set in it, so the check for an empty vector shows that a refused read
        // clears it.
        std::vector<FactorSet> read{{"stale", {}}};
        QString problem;
        EXPECT_FALSE(eng::factorSetFile::read(c.text, read, problem)) << c.why;
        EXPECT_TRUE(read.empty()) << c.why;
        EXPECT_FALSE(problem.isEmpty()) << c.why;
    }
}

TEST(FactorSetFile, SavesAndLoadsAFileAndReportsOneThatCannotBeOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("sets.csv"));
    QString problem;
    ASSERT_TRUE(eng::factorSetFile::save(path, defaultSetsWithUser(), problem)) << problem.toStdString();
    std::vector<FactorSet> read;
    ASSERT_TRUE(eng::factorSetFile::load(path, read, problem)) << problem.toStdString();
    EXPECT_TRUE(sameSets(read, defaultSetsWithUser()));

    EXPECT_FALSE(
        eng::factorSetFile::load(QDir(folder.path()).filePath(QStringLiteral("none.csv")), read, problem));
    EXPECT_FALSE(problem.isEmpty());
    // Saving does not create the folders on the way to the file; a missing one makes it fail.
    EXPECT_FALSE(
        eng::factorSetFile::save(QDir(folder.path()).filePath(QStringLiteral("no/such/folder/x.csv")),
                                 defaultSetsWithUser(), problem));
}

} // namespace
