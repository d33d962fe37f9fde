/*
 * Fills the base chooser's list with one item per project row and maps rows to wizard kinds and
 * back. The row number ties everything together: it indexes the texts, the kinds table and the
 * sketches, and it equals the item's place in the list. Rows that start nothing are therefore
 * hidden rather than left out, and they are hidden again whenever the dialog is shown.
 */
#include "product/gui/ProjectSelectorDialog.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace vireo {

namespace {

/// A small sketch of a project kind: ground in brown with the structure of the kind in grey.
/// Rows that share a sketch get the same picture.
QIcon selectorIcon(int row) {
    // The unknown row gets a null icon; it is hidden in the list anyway.
    if (row == ProjectSelectorDialog::UnknownRow)
        return QIcon();
    // Rows 0 to 10 get 64 pixel pictures and rows from 12 on get 50 pixel ones. All drawing below
    // uses a 64 unit grid, which the scale fits to the picture: at size 50, x = 32 lands on pixel
    // 25.
    const int size = row < ProjectSelectorDialog::EccentricFootingRow ? 64 : 50;
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    const QColor soil(172, 115, 65), structure(150, 150, 150), water(0, 128, 255);
    painter.setPen(QPen(Qt::black, 1));
    // Row 17 borrows the sketch of row 13, and row 16 that of row 15. Both switches below test the
    // sketch number, not the row.
    const int sketch = row == 17 ? 13 : row == 16 ? 15 : row;
    painter.setBrush(soil);
    // The first switch paints the ground, the second the structure over it. Sketches 7 and 15 draw
    // their structure here already, and sketch 0 is a dashed grid without ground.
    switch (sketch) {
    case 0:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(structure, 1, Qt::DashLine));
        for (int x = 8; x <= 56; x += 16)
            painter.drawLine(x, 4, x, 60);
        for (int y = 8; y <= 56; y += 16)
            painter.drawLine(4, y, 60, y);
        break;
    case 6:
    case 14:
        painter.drawPolygon(QPolygonF({{2, 60}, {2, 20}, {24, 20}, {44, 44}, {62, 44}, {62, 60}}));
        break;
    case 7:
        painter.drawRect(2, 24, 60, 36);
        painter.setBrush(structure);
        painter.drawEllipse(QPointF(32, 42), 9, 9);
        break;
    case 13:
        painter.drawRect(20, 30, 42, 30);
        painter.setBrush(water);
        painter.drawRect(20, 26, 42, 4);
        break;
    case 15:
        painter.drawRect(2, 10, 60, 50);
        painter.setBrush(structure);
        painter.drawRect(8, 48, 14, 4);
        painter.drawLine(15, 48, 15, 10);
        break;
    default:
        painter.drawRect(2, 34, 60, 26);
        break;
    }
    painter.setBrush(structure);
    switch (sketch) {
    case 1:
    case 2:
    case 3:
    case 12:
        // Sketch 12 puts the footing at x 14 to 34 while its load comes down at x 32, so the load
        // is off centre; the others span 22 to 42, centred on 32. Sketch 3 slants the load by
        // starting it at (18, 22).
        painter.drawRect(sketch == 12 ? 14 : 22, 28, 20, 6);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(sketch == 3 ? 18 : 32, sketch == 3 ? 22 : 14, 32, 27);
        break;
    case 4:
    case 13:
        painter.drawRect(8, 12, 12, 48);
        break;
    case 5:
    case 10:
    case 18:
        // Sketch 5 is a short stem that gets a base plate below it; 10 and 18 are a thin wall 50
        // units long, and 18 adds a line for the prop.
        painter.drawRect(20, sketch == 5 ? 12 : 6, sketch == 5 ? 4 : 3, sketch == 5 ? 22 : 50);
        if (sketch == 5)
            painter.drawRect(12, 34, 22, 5);
        if (sketch == 18)
            painter.drawLine(22, 14, 44, 14);
        break;
    case 8:
        // Three courses, each stepped 3 units right and 6 down, from (12, 16) to (18, 28); the
        // fourth sits straight below the last.
        for (int i = 0; i < 3; ++i)
            painter.drawRect(12 + 3 * i, 16 + 6 * i, 12, 6);
        painter.drawRect(18, 34, 12, 6);
        break;
    case 9:
        painter.drawRect(10, 14, 6, 20);
        painter.setPen(QPen(Qt::darkGray, 1));
        for (int y = 18; y < 34; y += 5)
            painter.drawLine(16, y, 40, y);
        break;
    default:
        break;
    }
    return QIcon(picture);
}

} // namespace

// The position of a text is its row number, so an insertion or a swap here must be matched in the
// Row enum, the kinds table and the sketch numbers.
const QStringList& ProjectSelectorDialog::rowTexts() {
    static const QStringList texts{"Empty",
                                   "Simple Footing",
                                   "Vertically Loaded Footing",
                                   "Laterally Loaded Footing",
                                   "Gravity Wall",
                                   "Stem Wall",
                                   "Slope Stability",
                                   "Pipeline",
                                   "Gabion Wall",
                                   "Reinforced Soil Wall",
                                   "Sheet Pile Wall",
                                   "Unknown vireo wizard",
                                   "Eccentric Footing",
                                   "Simple Gravity Wall",
                                   "Constructed Slope",
                                   "Anchor",
                                   "Double Anchor",
                                   "Trenched Pipe",
                                   "Propped Wall"};
    return texts;
}

int ProjectSelectorDialog::wizardKindOfRow(int row) {
    // The wizard kinds: 0 vertically loaded footing, 1 laterally loaded, 2 simple footing, 3 gravity
    // wall, 4 stem wall, 5 pipe, 6 propped wall, 7 slope, 8 gabion, 9 reinforced soil, 10 sheet pile.
    static const int kinds[RowCount] = {-1, 2, 0, 1, 3, 4, 7, 5, 8, 9, 10, -1, -1, -1, -1, -1, -1, -1, 6};
    // A row outside the table gives -1, the same answer as a row without a wizard.
    return row >= 0 && row < RowCount ? kinds[row] : -1;
}

int ProjectSelectorDialog::rowOfWizardKind(int kind) {
    // Searches the table backwards from kind to row: kind 6 gives row 18. The test for a negative
    // kind matters because -1 stands in the table for rows without a wizard and would otherwise
    // match row 0.
    for (int row = 0; row < RowCount; ++row)
        if (kind >= 0 && wizardKindOfRow(row) == kind)
            return row;
    return -1;
}

ProjectSelectorDialog::ProjectSelectorDialog(QWidget* parent) : lo::ProjectSelectorDialog(parent) {
    // The list takes ownership of the items.
    for (int row = 0; row < RowCount; ++row)
        listWidget()->addItem(new QListWidgetItem(selectorIcon(row), rowTexts().at(row)));
    hideRowsThatStartNothing();
}

void ProjectSelectorDialog::hideRowsThatStartNothing() {
    // They keep their places, so that every other row starts what it always did.
    for (int row = 0; row < listWidget()->count(); ++row)
        listWidget()->setRowHidden(row, !startsSomething(row));
}

void ProjectSelectorDialog::showEvent(QShowEvent* event) {
    // The base handler must run first, since the hiding has to come after the layout it may cause.
    lo::ProjectSelectorDialog::showEvent(event);
    // The list forgets its hidden rows when it is first laid out.
    hideRowsThatStartNothing();
}

bool ProjectSelectorDialog::startsSomething(int row) {
    return row != UnknownRow && row != EccentricFootingRow && row >= 0 && row < RowCount;
}

} // namespace vireo
