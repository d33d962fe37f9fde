#pragma once

#include "mpl/task/Task.h"

#include <ostream>

namespace mpl::task {

/// Writes a program as a free-format MPS file: minimise, rows "r0", "r1", … and columns "x0",
/// "x1", … by index, the objective row "obj". Every number is written in the shortest form that
/// reads back to the same double. A free row becomes an extra 'N' row; a ranged row a 'G' row
/// with its range; every column appears in the COLUMNS section, an empty one with a cost of 0.
/// False when the stream fails.
bool writeMps(const ProblemData& problem, std::ostream& out);

/// Writes a program as an LP file with the same names and numbers as writeMps. A row without
/// terms is written as "0 x0" so that it stays a row; a ranged row as two rows ("_lo", "_up");
/// a free row is left out with a comment; a column bounded above only as "-inf <= x <= u".
/// False when the stream fails.
bool writeLp(const ProblemData& problem, std::ostream& out);

} // namespace mpl::task
