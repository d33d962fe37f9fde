#include "in2d/gui/GridDialogs.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "kfx/model/GridValues.h"
#include "ovk/BaseForm.h"
#include "ovk/GridInterpolationDialog.h"

namespace in2d {

namespace {

std::function<kfx::GridValues*(kfx::GridValues&, bool)> gridDialogOfKind(int kind) {
    return [kind](kfx::GridValues& grid, bool isNew) -> kfx::GridValues* {
        // Parented to the main window, which outlives it (an active window may be a dialog going).
        auto* dialog =
            new ovk::GridInterpolationDialog(ovk::BaseForm::mainWindowWidget(), &grid, kind, isNew);
        kfx::GridValues* accepted = nullptr;
        dialog->exec(accepted);
        // The dialog pushes its undo step as it goes, once the caller has taken a new grid in.
        dialog->deleteLater();
        return accepted;
    };
}

} // namespace

void registerGridDialogs() {
    MaterialMohrCoulomb::gridDialog() = gridDialogOfKind(ovk::GridInterpolationDialog::StrengthGrid);
    WaterObjectSpatialFunction::gridDialog() = gridDialogOfKind(ovk::GridInterpolationDialog::PressureGrid);
}

} // namespace in2d
