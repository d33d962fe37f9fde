#pragma once

#include <QString>
#include <ostream>

namespace kfx {
class Project;
}

namespace lo {

/// Writes the LP-variable export of the project's boundary and solid zones: three header lines,
/// one section per zone, "//End of file". The file name is used as the file system names it.
/// Throws kfx::Exception (code 1025) when the file cannot be opened and when it cannot be
/// completed; a failed export never leaves a file that looks complete.
void exportLPVariables(const kfx::Project& project, const QString& fileName);
/// The export's text, written to a stream.
void writeLPVariables(const kfx::Project& project, std::ostream& out);
/// Writes the zone dump: each zone with its dimension word and the end points of its members.
/// Throws kfx::Exception when the file cannot be opened or completed.
void printZones(const kfx::Project& project, const QString& fileName);
/// The dump's text, written to a stream.
void writeZones(const kfx::Project& project, std::ostream& out);

} // namespace lo
