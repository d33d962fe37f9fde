/*
 * Turns partial factor sets into a transposed CSV text and back, and moves that text to and from
 * disk. save encodes the result of text as UTF-8 and load hands the decoded bytes to read, so the
 * format and its checks live in text and read. Failures come back as false with the reason in
 * problem, a kfx::Exception from the CSV reader included.
 */
#include "eng/FactorSetFile.h"

#include "eng/CsvFields.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace eng::factorSetFile {

namespace {

QString factorSetFileTr(const char* text) { return QCoreApplication::translate("eng::FactorSetFile", text); }

constexpr int factorCount = 9;
constexpr int lineCount = factorCount + 1;
/// F7 to F9 divide strengths.
constexpr int firstMaterialFactor = 6;

/// The shortest text that reads back as the same double, in the C locale (1.35, 1, 0).
QString factorText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

QString text(const std::vector<FactorSet>& sets) {
    // Row 0 collects the names and row f + 1 collects factor f, one cell per set. Two sets A and B
    // with first factors 1.35 and 1 give A,B and then 1.35,1.
    std::array<QStringList, lineCount> lines;
    for (const FactorSet& set : sets) {
        lines[0] << set.name;
        for (int f = 0; f < factorCount; ++f)
            lines[static_cast<std::size_t>(f + 1)] << factorText(set.factors[static_cast<std::size_t>(f)]);
    }
    QString result;
    for (const QStringList& line : lines)
        result += csv::joinFields(line) + QLatin1Char('\n');
    return result;
}

bool read(const QString& text, std::vector<FactorSet>& sets, QString& problem) {
    sets.clear();
    std::vector<QStringList> lines;
    try {
        lines = csv::records(text);
    } catch (const kfx::Exception& e) {
        problem = QString::fromUtf8(e.message());
        return false;
    }
    if (lines.empty())
        return true;
    if (lines.size() != lineCount) {
        problem = factorSetFileTr("the file holds %1 lines instead of 10 (the names, then nine factors)")
                      .arg(lines.size());
        return false;
    }
    const QStringList& names = lines.front();
    std::vector<FactorSet> result(static_cast<std::size_t>(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty()) {
            problem = factorSetFileTr("set %1 has no name").arg(i + 1);
            return false;
        }
        result[static_cast<std::size_t>(i)].name = names.at(i);
    }
    for (int f = 0; f < factorCount; ++f) {
        const QStringList& cells = lines[static_cast<std::size_t>(f + 1)];
        if (cells.size() != names.size()) {
            problem = factorSetFileTr("line %1 holds %2 values for %3 sets")
                          .arg(f + 2)
                          .arg(cells.size())
                          .arg(names.size());
            return false;
        }
        for (int i = 0; i < cells.size(); ++i) {
            bool ok = false;
            const double value = QLocale::c().toDouble(cells.at(i).trimmed(), &ok);
            const bool material = f >= firstMaterialFactor;
            // ok alone is not enough: Qt reads inf and nan as numbers, and a nan would pass both
            // comparisons. A cell of 0 is refused at f = 6 but accepted at f = 5.
            if (!ok || !std::isfinite(value) || value < 0.0 || (material && value == 0.0)) {
                // Both texts go into one arg call, so a %3 inside a set's name is not taken for a
                // placeholder.
                problem = factorSetFileTr("line %1 of set \"%2\" holds \"%3\", which is no valid factor")
                              .arg(f + 2)
                              .arg(names.at(i), cells.at(i));
                return false;
            }
            result[static_cast<std::size_t>(i)].factors[static_cast<std::size_t>(f)] = value;
        }
    }
    sets = std::move(result);
    return true;
}

bool save(const QString& fileName, const std::vector<FactorSet>& sets, QString& problem) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        problem = file.errorString();
        return false;
    }
    file.write(text(sets).toUtf8());
    // commit also fails after an earlier write error, so the result of write needs no check of its
    // own.
    if (!file.commit()) {
        problem = file.errorString();
        return false;
    }
    return true;
}

bool load(const QString& fileName, std::vector<FactorSet>& sets, QString& problem) {
    // Cleared here too, since a file that cannot be opened returns before read is reached.
    sets.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return false;
    }
    return read(QString::fromUtf8(file.readAll()), sets, problem);
}

} // namespace eng::factorSetFile
