/*
 * Shows a material's post-solve diagram choice as two columns of radio buttons, after click and
 * after solve, and writes it back on OK. The constructor turns the low three bits of each of the
 * material's two diagram sets into one checked button per column. ok() makes the reverse step,
 * stores the sets when they differ, then refreshes the viewers; cancel() leaves the material
 * alone. Both directions rely on the same layout of buttons_: column first, then the rows normal,
 * shear, moment, none.
 */
#include "in2d/gui/DiagramsDialog.h"

#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "kfx/app/Project.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/BaseForm.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace in2d {

namespace {

/// The diagram bits of the rows normal, shear and moment.
constexpr int diagramBits[3] = {1, 2, 4};

/// The bit set a column shows: the highest set bit's button wins, "None" when none is set.
int shownBits(const QRadioButton* const column[4]) {
    // The buttons of a column exclude each other, so at most one of these rows is checked and the
    // order of the scan does not matter.
    for (int row = 0; row < 3; ++row)
        if (column[row]->isChecked())
            return diagramBits[row];
    // The fourth row needs no test: "None" is what remains when no diagram row is checked.
    return 0;
}

} // namespace

// Builds the widgets first, then checks the buttons from the material's bits, and last adapts
// texts, visibility and enabling to the kind of material. The material is held by reference and
// must outlive the dialog.
DiagramsDialog::DiagramsDialog(ult::Material& material, QWidget* parent)
    : QDialog(parent ? parent : ovk::BaseForm::mainWindowWidget(), Qt::Dialog), material_(material) {
    setObjectName(QStringLiteral("Diagrams"));
    resize(375, 185);
    const bool element = dynamic_cast<MaterialSoilNail*>(&material) != nullptr;
    setWindowTitle(element ? tr("Post-Solve Display (Engineered Elements)")
                           : tr("Post-Solve Display (Solids)"));

    auto* column = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    auto* afterClick = new QLabel(tr("After Click"), frame);
    afterClick->setObjectName(QStringLiteral("label_6"));
    auto* afterSolve = new QLabel(tr("After Solve"), frame);
    afterSolve->setObjectName(QStringLiteral("label_5"));
    grid->addWidget(afterClick, 0, 2);
    grid->addWidget(afterSolve, 0, 4);
    const char* labelNames[4] = {"label1", "label2", "label3", "label3_2"};
    const QString labelTexts[4] = {tr("Normal Force"), tr("Shear Force"), tr("Moment"), tr("None")};
    const char* rowNames[4] = {"Normal", "Shear", "Moment", "None"};
    const char* columnNames[2] = {"Click", "Solve"};
    for (int c = 0; c < 2; ++c) {
        // One group per column keeps the two choices independent. All eight buttons share the
        // frame as parent, so without the groups Qt would let only one of them be checked.
        auto* group = new QButtonGroup(this);
        group->setObjectName(QStringLiteral("buttonGroup") + QLatin1String(columnNames[c]));
        for (int row = 0; row < 4; ++row) {
            auto* button = new QRadioButton(frame);
            button->setObjectName(QStringLiteral("radioButton%1%2")
                                      .arg(QLatin1String(rowNames[row]), QLatin1String(columnNames[c])));
            group->addButton(button);
            // Grid row 0 holds the headings, so button row r sits in grid row r + 1; the row
            // labels take grid column 0.
            grid->addWidget(button, row + 1, c == 0 ? 2 : 4);
            buttons_[c][row] = button;
        }
    }
    for (int row = 0; row < 4; ++row) {
        labels_[row] = new QLabel(labelTexts[row], frame);
        labels_[row]->setObjectName(QLatin1String(labelNames[row]));
        grid->addWidget(labels_[row], row + 1, 0);
    }
    column->addWidget(frame);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* okButton = new QPushButton(tr("OK"), splitter);
    okButton->setObjectName(QStringLiteral("pushButtonOk"));
    okButton->setAutoDefault(true);
    okButton->setMaximumHeight(22);
    auto* cancelButton = new QPushButton(tr("Cancel"), splitter);
    cancelButton->setObjectName(QStringLiteral("pushButtonCancel"));
    cancelButton->setMaximumHeight(22);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(splitter);
    column->addLayout(bottom);
    connect(okButton, &QPushButton::clicked, this, &DiagramsDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &DiagramsDialog::cancel);

    // "None" first; within a column the highest set bit is the one shown.
    for (int c = 0; c < 2; ++c)
        buttons_[c][3]->setChecked(true);
    // Bits are tested in ascending order and each check clears the previous one in the group. A
    // set of 5 (1 + 4) checks normal, then moment, and moment stays; a set of 0 leaves "None"
    // checked.
    const int sets[2] = {material.diagramAfterClick(), material.diagramAfterSolve()};
    for (int c : {1, 0})
        for (int row = 0; row < 3; ++row)
            if (sets[c] & diagramBits[row])
                buttons_[c][row]->setChecked(true);

    // The material's own component names replace the general texts of the first three rows; "None"
    // keeps its text.
    for (int row = 0; row < 3; ++row)
        labels_[row]->setText(material.stressComponentName(diagramBits[row], true));
    // An empty name for bit 4 means the material offers no moment, so the label and both buttons
    // of that row disappear.
    if (material.stressComponentName(4, true).isEmpty())
        for (QWidget* w : {static_cast<QWidget*>(labels_[2]), static_cast<QWidget*>(buttons_[0][2]),
                           static_cast<QWidget*>(buttons_[1][2])})
            w->hide();
    // For these two material types the after-solve buttons of rows 0, 1 and 3 are greyed out. They
    // keep their checked state, which ok() still reads.
    const bool fixedAfterSolve =
        dynamic_cast<MaterialMohrCoulomb*>(&material) || dynamic_cast<MaterialCutoff*>(&material);
    for (int row : {0, 1, 3})
        buttons_[1][row]->setEnabled(!fixedAfterSolve);
}

DiagramsDialog::~DiagramsDialog() = default;

void DiagramsDialog::cancel() { hide(); }

void DiagramsDialog::ok() {
    const QRadioButton* click[4] = {buttons_[0][0], buttons_[0][1], buttons_[0][2], buttons_[0][3]};
    const QRadioButton* solve[4] = {buttons_[1][0], buttons_[1][1], buttons_[1][2], buttons_[1][3]};
    // Only the low three bits belong to this dialog; higher bits pass through unchanged. With 13
    // stored (8 + 4 + 1) and shear chosen, 13 & ~7 gives 8, and 8 | 2 gives 10.
    const int afterSolve = (material_.diagramAfterSolve() & ~7) | shownBits(solve);
    const int afterClick = (material_.diagramAfterClick() & ~7) | shownBits(click);
    // An unchanged choice does not mark the project modified. A stored 5 is shown as moment and
    // read back as 4, so it counts as a change even if no button was touched.
    if (afterSolve != material_.diagramAfterSolve() || afterClick != material_.diagramAfterClick()) {
        material_.setDiagramAfterSolve(afterSolve);
        material_.setDiagramAfterClick(afterClick);
        // A project closed now must ask to save the new choice.
        if (kfx::ProjectContext* project = material_.owningProject())
            project->markModified();
    }
    // The refresh below runs whether or not the sets changed; each viewer is optional and is
    // skipped when there is none.
    if (ovk::Form* form = ovk::Form::current(); form && form->viewer())
        form->viewer()->updateView();
    // The selected solids show the new choice at once.
    if (ovk::BaseDesignViewer* viewer = ovk::BaseDesignViewer::instance())
        viewer->redrawSelectedDiagrams();
    hide();
}

} // namespace in2d
