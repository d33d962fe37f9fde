/*
 * Shows a grid of strength multipliers or water pressures as an origin, a spacing and a table of
 * node values, and writes them back to the model when the user presses OK. Until then edits go
 * only to a working copy, which the current form draws as a live preview. Each control that is
 * filled keeps its exact value beside its shown text, so untouched numbers return unrounded. OK
 * first compares the controls with the grid, and only a real difference leads to the unlock
 * question and an undo step. That step is started on OK and finished in the destructor, so the
 * dialog has to outlive the call that returns the accepted grid.
 */
#include "ovk/GridInterpolationDialog.h"

#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/model/GridValues.h"
#include "kfx/units/Units.h"
#include "ovk/Form.h"
#include "ovk/NumericEditor.h"
#include "ovk/TableWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cmath>

namespace ovk {

namespace {

// Free functions have no tr() of their own, so the dialog's translation context is named by hand.
// It must stay equal to the qualified class name, or these texts drop out of the dialog's
// translations.
QString gridDialogTr(const char* text) {
    return QCoreApplication::translate("ovk::GridInterpolationDialog", text);
}

// Quantity numbers as kfx::Units takes them. The helpers below read a negative quantity as a value
// without a unit, which is neither scaled nor tied to a unit id.
constexpr int gridLengthQuantity = 0;
constexpr int gridPressureQuantity = 8;
// The exact value a field or cell was filled with, and the text it was shown as.
constexpr int gridFilledValueRole = Qt::UserRole + 1;
constexpr int gridFilledTextRole = Qt::UserRole + 2;
// Line edits have no item roles, so the same pair of value and text is kept on them as dynamic
// properties.
const char* const gridFilledValueProperty = "filledValue";
const char* const gridFilledTextProperty = "filledText";

// Null when there is no application or its current form is not an ovk::Form, so callers test the
// result before drawing.
Form* gridDialogForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

kfx::Project* gridDialogProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->project() : nullptr;
}

QString gridDialogText(double value, int quantity) {
    return NumericEditor::formatValue(value, quantity >= 0 ? kfx::Units::currentId(quantity) : -1, 2);
}

/// A text read with the user's locale and taken from the shown unit to base units; 0 when it is
/// no number.
double gridDialogNumber(const QString& text, int quantity) {
    // QLocale also reads words such as "inf" and "nan" as numbers; the isfinite test turns those
    // into 0 too, so that no such value gets into a grid.
    bool ok = false;
    const double shown = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(shown))
        return 0.0;
    return quantity >= 0 ? kfx::Units::scale(shown, quantity) : shown;
}

} // namespace

// The limits apply to the number as typed, in the shown unit, before any conversion to base units.
// They bind only what is typed in this editor: text set on an item by code does not pass the
// validator.
QWidget* DoubleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(allowNegative_ ? -1000000.0 : 0.0, 1000000.0, 3, editor);
    // Standard notation refuses exponents, so 1500 can be typed but 1.5e3 cannot.
    validator->setNotation(QDoubleValidator::StandardNotation);
    editor->setValidator(validator);
    return editor;
}

// QSpinBox repeats its steps from timer events while an arrow is held down. Taking the event
// without passing it on leaves one step per press, which matters because each step resizes the
// table and may redraw the preview.
void SlowSpinBox::timerEvent(QTimerEvent* event) { event->accept(); }

QString GridInterpolationDialog::waterPressureTitle() {
    static const QString title = kfx::Units::replaceTags(gridDialogTr("WATER, PRESSURE, #P"));
    return title;
}

// The order of the steps matters. The slots that resize the table are connected before the fill,
// so that setting the spin boxes makes room for the cells. The preview slots are connected after
// it, and the working copy is made last, so the preview call at the end of the fill returns at
// once.
GridInterpolationDialog::GridInterpolationDialog(QWidget* parent, kfx::GridValues* grid, int kind, bool isNew)
    : QDialog(parent), grid_(grid), kind_(kind), isNew_(isNew) {
    setObjectName(QStringLiteral("GridInterpolationDialogBase"));
    buildForm();
    setWindowTitle(QStringLiteral("Grid Interpolation"));
    connect(spinBoxYDivs, qOverload<int>(&QSpinBox::valueChanged), this,
            &GridInterpolationDialog::adjustNumRows);
    connect(spinBoxXDivs, qOverload<int>(&QSpinBox::valueChanged), this,
            &GridInterpolationDialog::adjustNumCols);
    for (QLineEdit* field : {lineEditOriginY, lineEditDY})
        connect(field, &QLineEdit::textChanged, tableWidgetGrid, &TableWidget::updateRowHeaders);
    for (QLineEdit* field : {lineEditOriginX, lineEditDX})
        connect(field, &QLineEdit::textChanged, tableWidgetGrid, &TableWidget::updateColHeaders);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &GridInterpolationDialog::callButtonBox);
    connect(checkBoxPreview, &QCheckBox::clicked, this, &GridInterpolationDialog::previewClicked);
    tableWidgetGrid->updateColHeaders();
    tableWidgetGrid->updateRowHeaders();
    if (grid_)
        fill(*grid_);
    // Raised only after the fill. For a grid with a single division, setMinimum moves the spin box
    // from 1 to 2 and emits valueChanged, so the connected slots resize the table to match.
    spinBoxXDivs->setMinimum(2);
    spinBoxYDivs->setMinimum(2);
    tableWidgetGrid->setItemDelegate(new DoubleDelegate(kind_ != StrengthGrid, tableWidgetGrid));
    if (kind_ == StrengthGrid) {
        checkBoxEnableAll->setTitle(gridDialogTr("Override strength?"));
        checkBoxEnableAll->setCheckable(true);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                      QDialogButtonBox::Reset);
        labelUnit->setText(gridDialogTr("Units: None (multiplier on c<sub>u</sub> and c')"));
    } else {
        checkBoxEnableAll->setTitle(QString());
        checkBoxEnableAll->setCheckable(false);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        labelUnit->setText(kfx::Units::replaceTags(gridDialogTr("Units: #P")));
    }
    // setChecked does not emit clicked, so overrideClicked does not run while the dialog is being
    // set up.
    if (grid_ && checkBoxEnableAll->isCheckable())
        checkBoxEnableAll->setChecked(grid_->isEnabled());
    connect(spinBoxXDivs, qOverload<int>(&QSpinBox::valueChanged), this, &GridInterpolationDialog::preview);
    connect(spinBoxYDivs, qOverload<int>(&QSpinBox::valueChanged), this, &GridInterpolationDialog::preview);
    // These fields redraw on editingFinished, not on textChanged, so a half-typed number is not
    // drawn. The table headers do follow each keystroke.
    for (QLineEdit* field : {lineEditOriginX, lineEditOriginY, lineEditDX, lineEditDY})
        connect(field, &QLineEdit::editingFinished, this, &GridInterpolationDialog::preview);
    connect(tableWidgetGrid, &QTableWidget::itemChanged, this, &GridInterpolationDialog::preview);
    connect(tableWidgetGrid, &TableWidget::pasteStarted, this, &GridInterpolationDialog::disablePreview);
    connect(tableWidgetGrid, &TableWidget::pasteFinished, this, &GridInterpolationDialog::enablePreview);
    connect(checkBoxEnableAll, &QGroupBox::clicked, this, &GridInterpolationDialog::overrideClicked);
    if (grid_) {
        // The copy is shown only: it lies under the project in no container, so nothing else
        // ever finds it.
        workingCopy_ = std::make_unique<kfx::GridValues>(*grid_);
        if (kfx::Project* project = gridDialogProject())
            workingCopy_->parent(project);
    }
    // Called directly because preview() redraws only after a difference, and the copy has just
    // been made equal to the grid.
    refreshPreview();
}

// The body runs before the members are destroyed, so the form is told to hide the preview while
// workingCopy_ still exists.
GridInterpolationDialog::~GridInterpolationDialog() {
    // The step is pushed now, after the caller has put a new grid in its place.
    if (pendingAction_)
        kfx::DefaultAction::finish(std::move(pendingAction_));
    if (Form* form = gridDialogForm())
        form->hideSpatialValues();
}

void GridInterpolationDialog::buildForm() {
    resize(508, 502);
    auto* column = new QVBoxLayout(this);
    checkBoxEnableAll = new QGroupBox(gridDialogTr("Override strength?"), this);
    checkBoxEnableAll->setObjectName(QStringLiteral("checkBoxEnableAll"));
    column->addWidget(checkBoxEnableAll);
    auto* inside = new QVBoxLayout(checkBoxEnableAll);

    const auto field = [](QGroupBox* box, QGridLayout* grid, int row, const QString& label, const char* name,
                          const QString& text) {
        grid->addWidget(new QLabel(kfx::Units::replaceTags(label), box), row, 0);
        auto* edit = new QLineEdit(text, box);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(edit, row, 1);
        return edit;
    };
    auto* top = new QHBoxLayout();
    auto* origin = new QGroupBox(gridDialogTr("Origin (top left)"), checkBoxEnableAll);
    origin->setObjectName(QStringLiteral("groupBox"));
    auto* originGrid = new QGridLayout(origin);
    lineEditOriginX =
        field(origin, originGrid, 0, gridDialogTr("x<sub>O</sub> (#L)"), "lineEditOriginX", "0");
    lineEditOriginY =
        field(origin, originGrid, 1, gridDialogTr("y<sub>O</sub> (#L)"), "lineEditOriginY", "0");
    auto* spacing = new QGroupBox(gridDialogTr("Spacing"), checkBoxEnableAll);
    spacing->setObjectName(QStringLiteral("groupBox_2"));
    auto* spacingGrid = new QGridLayout(spacing);
    lineEditDX = field(spacing, spacingGrid, 0, gridDialogTr("dx (#L)"), "lineEditDX", "10");
    // The origin is the top left corner, so the default dy is negative and the rows run downwards
    // from it.
    lineEditDY = field(spacing, spacingGrid, 1, gridDialogTr("dy (#L)"), "lineEditDY", "-10");
    top->addWidget(origin);
    top->addWidget(spacing);
    inside->addLayout(top);

    auto* gridBox = new QGroupBox(gridDialogTr("Grid"), checkBoxEnableAll);
    gridBox->setObjectName(QStringLiteral("groupBox_3"));
    auto* gridColumn = new QVBoxLayout(gridBox);
    auto* divisions = new QHBoxLayout();
    const auto spin = [gridBox, divisions](const QString& label, const char* name) {
        divisions->addWidget(new QLabel(label, gridBox));
        auto* box = new SlowSpinBox(gridBox);
        box->setObjectName(QString::fromLatin1(name));
        // setValue clamps to the maximum, so a larger grid would be shown with 999 divisions, and
        // fill() leaves out values beyond the table.
        box->setMaximum(999);
        box->setValue(1);
        divisions->addWidget(box);
        return box;
    };
    spinBoxXDivs = spin(gridDialogTr("No. of x-divisions"), "spinBoxXDivs");
    spinBoxYDivs = spin(gridDialogTr("No. of y-divisions"), "spinBoxYDivs");
    divisions->addStretch();
    gridColumn->addLayout(divisions);
    auto* xLabel = new QLabel(kfx::Units::replaceTags(gridDialogTr("x (#L)")), gridBox);
    xLabel->setAlignment(Qt::AlignCenter);
    gridColumn->addWidget(xLabel);
    auto* tableRow = new QHBoxLayout();
    tableRow->addWidget(new QLabel(kfx::Units::replaceTags(gridDialogTr("y (#L)")), gridBox));
    tableWidgetGrid = new TableWidget(gridBox);
    tableWidgetGrid->setObjectName(QStringLiteral("tableWidgetGrid"));
    // The table starts at 1 by 1, the same as the spin boxes. A spin box set to the value it
    // already has emits nothing, so a source with one division is right only because the sizes
    // agree from the start.
    tableWidgetGrid->setColumnCount(1);
    tableWidgetGrid->setRowCount(1);
    tableWidgetGrid->setDragDropMode(QAbstractItemView::DropOnly);
    tableWidgetGrid->setDefaultDropAction(Qt::CopyAction);
    tableWidgetGrid->setDragEnabled(false);
    tableWidgetGrid->setAlternatingRowColors(true);
    tableWidgetGrid->setCornerButtonEnabled(true);
    tableWidgetGrid->setAutoScrollMargin(16);
    tableWidgetGrid->horizontalHeader()->setDefaultSectionSize(50);
    tableRow->addWidget(tableWidgetGrid);
    gridColumn->addLayout(tableRow);
    auto* note = new QLabel(
        gridDialogTr("Note that values outside the grid domain boundaries are undefined."), gridBox);
    note->setAlignment(Qt::AlignCenter);
    gridColumn->addWidget(note);
    labelUnit = new QLabel(gridBox);
    labelUnit->setObjectName(QStringLiteral("labelUnit"));
    labelUnit->setAlignment(Qt::AlignCenter);
    gridColumn->addWidget(labelUnit);
    checkBoxPreview = new QCheckBox(gridDialogTr("Update graphical view on value change"), gridBox);
    checkBoxPreview->setObjectName(QStringLiteral("checkBoxPreview"));
    checkBoxPreview->setChecked(true);
    gridColumn->addWidget(checkBoxPreview);
    inside->addWidget(gridBox);

    buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &GridInterpolationDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &GridInterpolationDialog::reject);
}

// A strength value is a plain multiplier and has no unit, hence -1.
int GridInterpolationDialog::valueQuantity() const {
    return kind_ == PressureGrid ? gridPressureQuantity : -1;
}

// Loads the controls from a grid whose values are in base units, both for the grid being edited
// and for the defaults on reset. Previews are held back while the controls change one by one, and
// a single one is asked for at the end.
void GridInterpolationDialog::fill(const kfx::GridValues& source) {
    previewSuspended_ = true;
    spinBoxYDivs->setValue(source.ny());
    spinBoxXDivs->setValue(source.nx());
    const std::pair<QLineEdit*, double> fields[] = {{lineEditOriginX, source.xOrigin()},
                                                    {lineEditOriginY, source.yOrigin()},
                                                    {lineEditDX, source.dx()},
                                                    {lineEditDY, source.dy()}};
    for (const auto& [edit, value] : fields) {
        const QString text = gridDialogText(value, gridLengthQuantity);
        edit->setText(text);
        // The exact value and its text are stored together. If 12.3456 is shown as 12.35,
        // fieldValue() gives 12.3456 for as long as the text reads 12.35, and parses the text once
        // it differs.
        edit->setProperty(gridFilledValueProperty, value);
        edit->setProperty(gridFilledTextProperty, text);
    }
    const QSignalBlocker block(tableWidgetGrid);
    for (int r = 0; r < tableWidgetGrid->rowCount(); ++r)
        for (int c = 0; c < tableWidgetGrid->columnCount(); ++c)
            tableWidgetGrid->setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
    for (const kfx::GridValue* value : source.gridValues()->elements()) {
        // Null entries and positions outside the table are passed over. A cell that gets no value
        // keeps the plain "0" set above, which has no stored value and is read from its text.
        if (!value || value->row() < 0 || value->column() < 0 ||
            value->row() >= tableWidgetGrid->rowCount() || value->column() >= tableWidgetGrid->columnCount())
            continue;
        const QString text = gridDialogText(value->value(), valueQuantity());
        auto* item = new QTableWidgetItem(text);
        item->setData(gridFilledValueRole, value->value());
        item->setData(gridFilledTextRole, text);
        tableWidgetGrid->setItem(value->row(), value->column(), item);
    }
    previewSuspended_ = false;
    preview();
}

// Also fills the cells that are still missing or empty with "0", so that each cell shows the
// number that would be written for it.
void GridInterpolationDialog::adjustNumCols(int n) {
    tableWidgetGrid->adjustNumCols(n);
    for (int r = 0; r < tableWidgetGrid->rowCount(); ++r)
        for (int c = 0; c < tableWidgetGrid->columnCount(); ++c)
            if (!tableWidgetGrid->item(r, c) || tableWidgetGrid->item(r, c)->text().isEmpty())
                tableWidgetGrid->setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
}

void GridInterpolationDialog::adjustNumRows(int n) {
    tableWidgetGrid->adjustNumRows(n);
    // The column count does not change here; the call is made for its second half, which puts
    // zeros in the new rows.
    adjustNumCols(tableWidgetGrid->columnCount());
}

// Returns the field's length in base units. The isValid test sends a field that was never filled
// to the parser, since its missing stored text would otherwise equal an empty field.
double GridInterpolationDialog::fieldValue(const QLineEdit* field) const {
    if (field->property(gridFilledTextProperty).toString() == field->text() &&
        field->property(gridFilledValueProperty).isValid())
        return field->property(gridFilledValueProperty).toDouble();
    return gridDialogNumber(field->text(), gridLengthQuantity);
}

// Follows the same rule as fieldValue(), with the item's roles in place of properties. A cell
// without an item counts as 0.
double GridInterpolationDialog::cellValue(int row, int column) const {
    const QTableWidgetItem* item = tableWidgetGrid->item(row, column);
    if (!item)
        return 0.0;
    if (item->data(gridFilledTextRole).toString() == item->text() &&
        item->data(gridFilledValueRole).isValid())
        return item->data(gridFilledValueRole).toDouble();
    return gridDialogNumber(item->text(), valueQuantity());
}

// Writes the controls into a scratch grid and compares the two. The doubles are compared exactly,
// which works because untouched fields and cells give back their stored values and not their
// rounded texts.
bool GridInterpolationDialog::controlsMatch(const kfx::GridValues& target) const {
    kfx::GridValues shown(false, 0.0);
    writeControls(shown);
    // Compared only when the box can be checked: writeControls() enables any other grid, so for a
    // pressure grid the flag says nothing about what the user did.
    if (checkBoxEnableAll->isCheckable() && checkBoxEnableAll->isChecked() != target.isEnabled())
        return false;
    if (shown.nx() != target.nx() || shown.ny() != target.ny() || shown.xOrigin() != target.xOrigin() ||
        shown.yOrigin() != target.yOrigin() || shown.dx() != target.dx() || shown.dy() != target.dy())
        return false;
    // Compared node by node, whatever order the grid keeps its values in.
    try {
        return shown.nodeTable() == target.nodeTable();
    } catch (const std::exception&) {
        // A grid whose node table cannot be built counts as different, so OK writes the controls
        // to it.
        return false;
    }
}

// Replaces the whole content of the target, which is the scratch grid, the working copy or, on OK,
// the edited grid. Columns run along x and rows along y, so a table of 3 columns and 2 rows gives
// nx 3, ny 2 and 6 values.
void GridInterpolationDialog::writeControls(kfx::GridValues& target) const {
    target.setEnabled(checkBoxEnableAll->isCheckable() ? checkBoxEnableAll->isChecked() : true);
    const int nx = tableWidgetGrid->columnCount();
    const int ny = tableWidgetGrid->rowCount();
    target.setNx(nx);
    target.setNy(ny);
    target.setXOrigin(fieldValue(lineEditOriginX));
    target.setYOrigin(fieldValue(lineEditOriginY));
    target.setDx(fieldValue(lineEditDX));
    target.setDy(fieldValue(lineEditDY));
    // The working copy is written again on each preview, so the values of the last round have to
    // go before new ones are added.
    target.clearValues();
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            target.addValue(new kfx::GridValue(j, i, cellValue(j, i)));
}

// Runs after any change in the controls, but redraws only when the copy really differs from its
// state before. Leaving a field without editing it also emits editingFinished and then costs no
// redraw.
void GridInterpolationDialog::preview() {
    if (previewSuspended_ || !checkBoxPreview->isChecked() || !workingCopy_)
        return;
    // The copy only changes what is shown: no unlock question and no undo step.
    const kfx::GridValues before(*workingCopy_);
    writeControls(*workingCopy_);
    if (before != *workingCopy_)
        refreshPreview();
}

void GridInterpolationDialog::refreshPreview() {
    Form* form = gridDialogForm();
    if (!form || !workingCopy_)
        return;
    // The values shown before are hidden first, so the new drawing replaces them.
    form->hideSpatialValues();
    if (kind_ == StrengthGrid)
        form->showSpatialValues(*workingCopy_, gridDialogTr("Strength, multiplier"), false);
    else
        form->showSpatialValues(*workingCopy_, waterPressureTitle(), true);
}

void GridInterpolationDialog::previewClicked() {
    // Switching the box on catches up with edits made while it was off. Switching it off leaves
    // the last drawing in place.
    if (checkBoxPreview->isChecked())
        preview();
}

// Called when a paste ends, so a block of many cells leads to one redraw and not one per cell.
void GridInterpolationDialog::enablePreview() {
    if (!previewSuspended_)
        return;
    previewSuspended_ = false;
    preview();
}

// Sets the flag on the working copy only; the edited grid takes it on OK. This happens even when
// live updates are switched off.
void GridInterpolationDialog::overrideClicked() {
    if (!workingCopy_)
        return;
    workingCopy_->setEnabled(checkBoxEnableAll->isChecked());
    if (checkBoxEnableAll->isChecked())
        refreshPreview();
    else if (Form* form = gridDialogForm())
        form->hideSpatialValues();
}

void GridInterpolationDialog::callButtonBox(QAbstractButton* button) {
    // The clicked signal arrives for OK and Cancel as well, so buttons are told apart by their
    // role.
    if (buttonBox->buttonRole(button) != QDialogButtonBox::ResetRole || kind_ != StrengthGrid)
        return;
    // The controls show the default grid; the edited grid takes it on OK.
    checkBoxEnableAll->setChecked(true);
    const kfx::GridValues defaults(true, 1.0);
    fill(defaults);
}

// Returns null when the dialog is cancelled or a new grid is given up. After an unlock the result
// can be another object than the one passed in, so the caller must go on with the returned
// pointer.
kfx::GridValues* GridInterpolationDialog::edit(QWidget* parent, kfx::GridValues& grid, kfx::GridKind kind,
                                               bool isNew) {
    // Parented to the main window, which outlives it (an active window may be a dialog going).
    auto* dialog = new GridInterpolationDialog(
        parent, &grid, kind == kfx::GridKind::Strength ? StrengthGrid : PressureGrid, isNew);
    kfx::GridValues* accepted = nullptr;
    dialog->exec(accepted);
    // The dialog pushes its undo step as it goes, once the caller has taken a new grid in.
    dialog->deleteLater();
    // deleteLater() only queues the deletion, so the destructor runs once control is back in an
    // event loop, after the caller has had the result.
    return accepted;
}

// Leaves the argument alone on cancel. An accepted dialog can still hand back null, when a new
// grid was given up in accept().
int GridInterpolationDialog::exec(kfx::GridValues*& grid) {
    const int result = QDialog::exec();
    if (result == QDialog::Accepted)
        grid = grid_;
    return result;
}

void GridInterpolationDialog::accept() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled before processEvents(), so that clicks and keys waiting in the queue reach no
    // control while the wait cursor is shown. A second OK could otherwise start this method again
    // from within itself.
    setEnabled(false);
    QCoreApplication::processEvents();
    // When nothing differs, the grid stays untouched: no unlock question is asked and no undo step
    // is started.
    if (grid_ && !controlsMatch(*grid_)) {
        kfx::Project* project = gridDialogProject();
        bool unlocked = true;
        if (project && project->isLocked()) {
            project->askToUnlock(unlocked);
            // The grid opened was the solved copy's, which the unlock set aside: the model as
            // drawn takes the change.
            if (kfx::Application* application = kfx::Application::instance(); unlocked && application)
                if (!(grid_ = application->drawnObjectOf(grid_)))
                    unlocked = false;
        }
        if (!unlocked) {
            // A grid the project does not hold yet is given up; an existing one stays as it was.
            discard_ = isNew_;
        } else {
            // Started before the grid is written, so that the change falls within the step. It
            // stays open in pendingAction_ until the destructor finishes it.
            kfx::DefaultAction::start(pendingAction_, kfx::String(gridDialogTr("Change Grid")));
            writeControls(*grid_);
            grid_->update();
        }
    }
    // A null grid_ is how exec() and edit() tell the caller that a new grid was given up.
    if (discard_)
        grid_ = nullptr;
    setEnabled(true);
    // The dialog also closes as accepted when the project was not unlocked; the outcome then lies
    // in grid_ alone.
    QDialog::accept();
    // Override cursors are stacked, so this takes off exactly the one set at the top.
    QApplication::restoreOverrideCursor();
}

// Nothing has to be undone in the model, since edits before OK reach only the working copy.
void GridInterpolationDialog::reject() { QDialog::reject(); }

} // namespace ovk
