/*
 * Makes, removes and looks up the variables and equality rows of a member. Slot i of either array
 * belongs to component i of the layout, so each function must be given the layout used at
 * creation; the lookups turn a component code into its slot through position.
 */
#include "lo/ConnectionLPBlock.h"

#include "kfxcore/Exception.h"
#include "mpl/Matrix.h"

namespace lo {

void createConnectionLPBlock(mpl::Matrix* program, ConnectionLPBlock& block, const VariableLayout& layout,
                             int mode) {
    // Tested before the program, so an unknown mode returns quietly even when there is no program
    // to throw about.
    if (mode < 1 || mode > 3)
        return;
    if (!program)
        throw kfx::Exception("No linear program for the variables of a member");
    const int n = layout.count();
    mpl::Matrix& m = *program;
    if (mode == 1 || mode == 3) {
        block.variables = std::make_unique<mpl::Variable*[]>(n);
        for (int i = 0; i < n; ++i)
            block.variables[i] = m.addVariable(-1e30, 1e30, 0, true);
    }
    if (mode == 2 || mode == 3) {
        block.rows = std::make_unique<mpl::Constraint*[]>(n);
        for (int i = 0; i < n; ++i)
            block.rows[i] = m.addConstraint('E', 0.0, 0, true);
    }
    // Until other terms join it, row i reads: variable i = 0.
    if (mode == 3)
        for (int i = 0; i < n; ++i)
            m.addCoefficient(block.variables[i], block.rows[i], 1.0);
}

void removeConnectionLPBlock(ConnectionLPBlock& block, const VariableLayout& layout, int flags) {
    const int n = layout.count();
    // Each row and column is removed from the program that holds it.
    if ((flags & 1) && block.variables)
        for (int i = 0; i < n; ++i)
            if (mpl::Variable* v = block.variables[i]; v && v->matrix())
                v->matrix()->removeVariable(v);
    if ((flags & 2) && block.rows)
        for (int i = 0; i < n; ++i)
            if (mpl::Constraint* row = block.rows[i]; row && row->matrix())
                row->matrix()->removeConstraint(row);
}

mpl::Variable* connectionVariable(const ConnectionLPBlock& block, const VariableLayout& layout, int code) {
    // A code the layout lacks has a negative position and gives null, as does a block whose
    // variables were not made.
    const int i = layout.position(code);
    return block.variables && i >= 0 ? block.variables[i] : nullptr;
}

mpl::Constraint* connectionConstraint(const ConnectionLPBlock& block, const VariableLayout& layout,
                                      int code) {
    const int i = layout.position(code);
    return block.rows && i >= 0 ? block.rows[i] : nullptr;
}

} // namespace lo
