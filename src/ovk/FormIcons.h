#pragma once

#include <QIcon>
#include <QPixmap>

namespace ovk {

/// The pictures of the window's actions and buttons, drawn by the program.
enum class FormIcon {
    Application,
    NewProject,
    OpenProject,
    Save,
    Print,
    Undo,
    Redo,
    Delete,
    Solve,
    Stop,
    Unlock,
    Lines,
    Notepad,
    Calculator,
    Paint,
    Animation,
    Preferences,
    Help,
    About,
    CalculatorKey,
};

/// The picture at a size in pixels (square).
QPixmap formPixmap(FormIcon icon, int size);
/// The icon at the size its action uses (128 or 32 pixels; the calculator key 12 x 15).
QIcon formIcon(FormIcon icon);

/// The picture of a wizard page named by its picture file (":/icons/vireoProject.png" and the
/// highlighted ":/icons/vireoProjectb.png"; also Geometry, Materials, Loads, Factors, Analysis):
/// the file when it can be read, else one drawn for the page, at the size.
QPixmap wizardPagePicture(const QString& fileName, int width, int height);

} // namespace ovk
