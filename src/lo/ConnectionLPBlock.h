#pragma once

#include "lo/VariableLayout.h"

#include <memory>

namespace mpl {
class Constraint;
class Matrix;
class Variable;
} // namespace mpl

namespace lo {

/// A member's free variables and equality rows, one per component of the layout it was made
/// with, in layout order. The matrix owns the variables and rows; the block only their arrays.
struct ConnectionLPBlock {
    std::unique_ptr<mpl::Variable*[]> variables;
    std::unique_ptr<mpl::Constraint*[]> rows;
};

/// Mode 1 variables, 2 rows, 3 both with coefficient 1 of variable i in row i, in the program;
/// other modes nothing. Variables are bounded by -1e30 and 1e30 (free); rows are equalities with
/// rhs 0. kfx::Exception without a program.
void createConnectionLPBlock(mpl::Matrix* program, ConnectionLPBlock& block, const VariableLayout& layout,
                             int mode);
/// Flag 1 removes the variables from the matrix, flag 2 the rows; the arrays stay.
void removeConnectionLPBlock(ConnectionLPBlock& block, const VariableLayout& layout, int flags);
mpl::Variable* connectionVariable(const ConnectionLPBlock& block, const VariableLayout& layout, int code);
mpl::Constraint* connectionConstraint(const ConnectionLPBlock& block, const VariableLayout& layout, int code);

} // namespace lo
