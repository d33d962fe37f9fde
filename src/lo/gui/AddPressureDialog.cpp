/*
 * Applies pressure to solids that the user picks in the view, in a hand-over between two windows.
 * The pressure dialog hides itself and opens the tool tip, which limits the selection of the shown
 * project to solids and lists them. Confirming sends the solids and their text back through
 * applySelection, cancelling calls showOwner, and both bring the dialog back. OK in the dialog
 * then places a load for each solid. Picking changes the cursor, the selection filter and the
 * viewer's dragging, so each start in toggle needs its endPicking.
 */
#include "lo/gui/AddPressureDialog.h"

#include "eng/LoadInfo.h"
#include "eng/PressureLoad.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lo/Project.h"
#include "lo/Zone.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace lo {

namespace {

// Null gives false, as does a zone that is not 2D. The filter of solidsOnly asks is2D too, so the
// view and the list agree on what a solid is.
bool isPickableSolid(const kfx::Object* object) {
    const auto* zone = dynamic_cast<const Zone*>(object);
    return zone && zone->is2D();
}

/// The selection's entry that admits the solid zones alone.
kfx::Selection::TypeFilter solidsOnly() {
    return {true, kfx::Id(Zone::buildId().type(), kfx::String(QStringLiteral("Solid"))),
            static_cast<kfx::Selection::TypeFilter::Predicate>(&eng::Zone::is2D)};
}

ovk::FormViewer* formViewer() {
    ovk::Form* form = ovk::Form::current();
    return form ? form->viewer() : nullptr;
}

} // namespace

// ---- pressure dialog ----

AddPressureDialog::AddPressureDialog(QWidget* parent) : AddLoadDialog(PressureKind, parent) {
    // While a modal dialog is shown the view takes no clicks, which is why selectSolids has to
    // hide it before picking starts.
    setModal(true);
}

AddPressureDialog::~AddPressureDialog() = default;

// Leaves the solids and the text alone, so a cancelled picking keeps the earlier choice.
void AddPressureDialog::showOwner() { show(); }

// Text and solids are replaced together, because clickOk looks at the text to tell whether there
// are solids. Confirming with nothing picked empties both.
void AddPressureDialog::applySelection(const std::vector<Zone*>& solids, const QString& text, void*) {
    positionText()->setText(text);
    solids_ = solids;
    show();
}

void AddPressureDialog::selectSolids() {
    hide();
    // The false return flag makes the tool tip show this dialog again when the picking is
    // cancelled. The scenario choice is not forgotten here, since the dialog is still in use.
    AddPressureToolTipDialog::instance().toggle(this, false, nullptr);
}

void AddPressureDialog::clickCancel() {
    hide();
    forgetScenarioChoice();
}

void AddPressureDialog::clickOk() {
    // Checked before the undo step starts, so a refusal leaves no step behind and the dialog stays
    // open.
    if (positionText()->text().isEmpty()) {
        if (kfx::Application::exists())
            kfx::Application::instance()->messageBox(tr("Please apply pressure to at least one solid."),
                                                     kfx::CriticalMessage);
        return;
    }
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, tr("Add Pressure Load"));
    createLoads();
    kfx::DefaultAction::end(action);
    hide();
    forgetScenarioChoice();
}

void AddPressureDialog::createLoads() {
    // Resolved once, before the loop, so that the solids share one load case; inside the loop,
    // "Create new:" would make a new one for each solid.
    eng::LoadInfo* info = resolveLoadCase();
    if (!info)
        return;
    // Three solids in a project with two scenarios, all of them chosen, give 3 x 2 = 6 loads.
    for (Zone* solid : solids_)
        placeLoads([info, solid] { return std::make_unique<eng::PressureLoad>(info, solid); });
}

// ---- tool tip ----

AddPressureToolTipDialog& AddPressureToolTipDialog::instance() {
    // Made on first use and shared by the owners, which toggle takes as an argument. It is held by
    // pointer, so no static destructor touches a widget after the application object is gone.
    static AddPressureToolTipDialog* tip = new AddPressureToolTipDialog();
    return *tip;
}

// The window has a title but asks for no close button, so picking ends through OK, Cancel or the
// keys, which pass through endPicking.
AddPressureToolTipDialog::AddPressureToolTipDialog()
    : QDialog(nullptr, Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("AddLoadToolTip"));
    setWindowTitle(tr("Add New Load"));
    resize(311, 129);
    setMinimumSize(250, 75);
    auto* grid = new QGridLayout(this);
    auto* label =
        new QLabel(QStringLiteral("<p>%1</p>").arg(tr("Select solids (hold CRTL for multi-select).")), this);
    label->setObjectName(QStringLiteral("label"));
    label->setTextFormat(Qt::RichText);
    grid->addWidget(label, 0, 0, 1, 4);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("plainTextEdit_selectedSolids"));
    text_->setReadOnly(true);
    grid->addWidget(text_, 1, 0, 1, 4);
    auto* all = new QPushButton(tr("Select All"), this);
    all->setObjectName(QStringLiteral("pushButtonAll"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("pushButtonOk"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    grid->addWidget(all, 2, 0);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 1);
    grid->addWidget(ok, 2, 2);
    grid->addWidget(cancel, 2, 3);
    connect(all, &QPushButton::clicked, this, &AddPressureToolTipDialog::selectAllSolids);
    connect(ok, &QPushButton::clicked, this, &AddPressureToolTipDialog::enterPressed);
    connect(cancel, &QPushButton::clicked, this, &AddPressureToolTipDialog::escapePressed);
}

AddPressureToolTipDialog::~AddPressureToolTipDialog() = default;

// Enter and Escape are taken before QDialog sees them: its own handling of Escape would hide the
// window without endPicking and leave the cursor and the filter changed.
void AddPressureToolTipDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        break;
    case Qt::Key_Escape:
        escapePressed();
        break;
    default:
        QDialog::keyPressEvent(event);
        break;
    }
}

void AddPressureToolTipDialog::setVisible(bool visible) {
    // First the base call, since updateText does nothing while the window is hidden.
    QDialog::setVisible(visible);
    if (visible)
        updateText();
}

void AddPressureToolTipDialog::toggle(SelectorToolTipOwner* owner, bool returnFlag, void* extra) {
    // A second call while picking ends it without a word to the owner: neither applySelection nor
    // showOwner is called.
    if (isVisible()) {
        endPicking();
        return;
    }
    owner_ = owner;
    returnFlag_ = returnFlag;
    extra_ = extra;
    // The list follows the selection of the project shown now; the dialog outlives windows.
    connect(&kfx::shownProject(), &kfx::ShownProject::selectionChanged, this,
            &AddPressureToolTipDialog::updateText, Qt::UniqueConnection);
    if (owner_)
        owner_->selectionStarted(extra_);
    ovk::Form* form = ovk::Form::current();
    if (form)
        form->showStatusMessage(tr("Select solid(s) then press 'Enter' when finished."), 0);
    // Override cursors are stacked, so this needs exactly one restoreOverrideCursor, the one in
    // endPicking.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    // Only solids can be selected meanwhile; anything selected otherwise is let go again as the
    // list is refreshed.
    kfx::Selection& selection = kfx::shownSelection();
    selection.suspendTypes();
    selection.addType(solidsOnly());
    ovk::FormViewer* viewer = formViewer();
    // Remembered before dragging is switched off, so that endPicking can put back the viewer's own
    // setting.
    dragWasEnabled_ = viewer ? viewer->isDragEnabled() : true;
    if (viewer)
        viewer->setDragEnabled(false);
    QWidget* area = viewer ? viewer->widget() : nullptr;
    // Puts the window 100 pixels from the top and right edges of the view: in a view 1000 wide, a
    // window of 311 starts at 1000 - 311 - 100 = 589.
    if (area)
        move(area->mapToGlobal(QPoint(area->width() - width() - 100, 100)));
    show();
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer))
        if (QAction* select = facade->selectAction())
            select->trigger();
}

// Undoes what toggle set up but leaves the selection as it is, so enterPressed can still read it.
void AddPressureToolTipDialog::endPicking() {
    if (ovk::FormViewer* viewer = formViewer())
        viewer->setDragEnabled(dragWasEnabled_);
    if (ovk::Form* form = ovk::Form::current())
        form->showStatusMessage(QString(), 0);
    QApplication::restoreOverrideCursor();
    kfx::shownSelection().restoreTypes();
    hide();
}

// Besides building the text, it deselects what is not a solid. Those objects are collected first,
// so that the selection is not changed while it is being walked.
QString AddPressureToolTipDialog::selectedSolidsText(std::vector<Zone*>* solids) const {
    QStringList names;
    std::vector<kfx::Object*> others;
    kfx::Selection& selection = kfx::shownSelection();
    for (kfx::Object* object : selection.objects()) {
        if (isPickableSolid(object)) {
            auto* zone = dynamic_cast<Zone*>(object);
            names << zone->idString();
            if (solids)
                solids->push_back(zone);
        } else {
            others.push_back(object);
        }
    }
    for (kfx::Object* object : others)
        object->deselect();
    return names.join(QStringLiteral(", "));
}

void AddPressureToolTipDialog::updateText() {
    // The connection made in toggle outlasts the picking. Without this check, a later selection of
    // other objects would be undone at once by selectedSolidsText.
    if (isVisible())
        text_->setPlainText(selectedSolidsText());
}

void AddPressureToolTipDialog::selectAllSolids() {
    kfx::Selection& selection = kfx::shownSelection();
    selection.clear();
    if (kfx::Application::exists())
        if (kfx::Project* project = kfx::Application::instance()->project())
            for (kfx::Part* part : project->parts.elements())
                if (isPickableSolid(part)) {
                    part->selectInViewer();
                    // Without a design viewer the selection takes the solid itself.
                    if (!selection.contains(part))
                        selection.select(part);
                }
    updateText();
}

// The picking is ended first, so the window is gone before the owner shows its modal dialog. The
// solids are then read from the selection itself, not from the text on display.
void AddPressureToolTipDialog::enterPressed() {
    if (!isVisible())
        return;
    endPicking();
    std::vector<Zone*> solids;
    const QString text = selectedSolidsText(&solids);
    if (owner_)
        owner_->applySelection(solids, text, extra_);
}

void AddPressureToolTipDialog::escapePressed() {
    if (!isVisible())
        return;
    endPicking();
    // An owner that passed a true return flag is not shown again here.
    if (!returnFlag_ && owner_)
        owner_->showOwner();
}

} // namespace lo
