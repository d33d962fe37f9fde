#pragma once

#include <QString>
#include <array>
#include <vector>

namespace eng {

/// A named set of partial factors as exchanged between projects: the six load factors
/// (unfavourable permanent, variable, accidental; favourable permanent, variable, accidental) and
/// the material factors on c', tan phi' and cu, in that order.
struct FactorSet {
    QString name;
    std::array<double, 9> factors{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

/// The comma-separated file of partial factor sets. It is transposed: line 1 holds the names,
/// lines 2 to 10 the nine factors, cell i of every line belonging to set i. Names are quoted as
/// CSV does when they hold a comma, a quote or a line break; numbers are written and read in the
/// C locale.
namespace factorSetFile {

/// The ten lines of the sets, each ended by a line feed.
QString text(const std::vector<FactorSet>& sets);

/// The sets of a file's text. Empty lines are skipped; a text without any other line holds no
/// set. A malformed text (not ten lines, lines of different lengths, an empty name, a cell that
/// is no finite number, a negative factor or a material factor of 0) answers false with the
/// reason, and sets is left empty: a file is read whole or not at all.
bool read(const QString& text, std::vector<FactorSet>& sets, QString& problem);

/// Writes the file atomically; false with the reason when it cannot be written.
bool save(const QString& fileName, const std::vector<FactorSet>& sets, QString& problem);
/// Reads a file as read does; false with the reason when it cannot be opened or is malformed.
bool load(const QString& fileName, std::vector<FactorSet>& sets, QString& problem);

} // namespace factorSetFile
} // namespace eng
