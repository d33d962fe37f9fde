/*
 * Lists a project's default physical definitions in a dock and changes them through context menu
 * commands. Deleting, duplicating and importing each look up the application's current project
 * anew, wrap the change in one DefaultAction and finish with update(), which hands the project to
 * the list again. Import and export are split so that a subclass can replace the file dialog
 * (chooseFile()) or the text format (readObjects(), writeObjects()), while importFile() and
 * exportFile() keep the file access and the error messages. Read-only definitions can be
 * duplicated but not removed.
 */
#include "lo/gui/PhysicalDefinitionExplorer.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PhysicalDefinitionTable.h"
#include "lo/gui/PhysicalDefinitionViewer.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "ovk/TreeView.h"

#include "kfx/app/Project.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>
#include <memory>

namespace lo {

namespace {

const char* const csvFilter = "CSV - Comma delimited (*.csv)";

// Null without an application, without a project, and for a project of another type, so callers
// need only one check.
eng::Project* explorerEngineeringProject() {
    return kfx::Application::exists() ? dynamic_cast<eng::Project*>(kfx::Application::instance()->project())
                                      : nullptr;
}

// Without an application no box is shown and OkButton is returned at once.
int explorerMessage(const QString& text, int kind, int buttons = kfx::OkButton) {
    return kfx::Application::exists() ? kfx::Application::instance()->messageBox(text, kind, buttons)
                                      : kfx::OkButton;
}

// A definition that is not an lo::PhysicalDefinition counts as editable, so it does not block a
// deletion.
bool isLibraryDefinition(const eng::PhysicalDefinition* d) {
    const auto* analysis = dynamic_cast<const lo::PhysicalDefinition*>(d);
    return analysis && analysis->isReadOnly();
}

} // namespace

// The actions must exist before resetUi(), which sets no menu text without them. Virtual calls
// made here stop at this class, so a subclass that changes singular_ or plural_ in its own
// constructor has to call resetUi() again to get its words into the menu.
PhysicalDefinitionExplorer::PhysicalDefinitionExplorer(QWidget* parent, int listOption, const QString& title,
                                                       int spare, int layoutKind)
    : ovk::ProjectExplorer(parent, nullptr, listOption, title, spare, layoutKind), singular_(tr("object")),
      plural_(tr("objects")) {
    createLayout();
    createContextActions();
    resetUi();
}

PhysicalDefinitionExplorer::~PhysicalDefinitionExplorer() = default;

ovk::ObjectsViewer* PhysicalDefinitionExplorer::createObjectsViewer(QWidget* parent, int mode) {
    return new PhysicalDefinitionViewer(parent, mode);
}

void PhysicalDefinitionExplorer::createContextActions() {
    ovk::ProjectExplorer::createContextActions();
    // A repeated call keeps the first set of actions; a second set would replace the pointers that
    // menuActions() and the accessors return.
    if (new_)
        return;
    // The explorer is the parent of each action and deletes it. The slots are virtual, so a
    // trigger reaches the subclass's override, which newPhysicalDefinition() depends on, being
    // pure virtual here.
    const auto make = [this](void (PhysicalDefinitionExplorer::*slot)()) {
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    new_ = make(&PhysicalDefinitionExplorer::newPhysicalDefinition);
    remove_ = make(&PhysicalDefinitionExplorer::removePhysicalDefinition);
    duplicate_ = make(&PhysicalDefinitionExplorer::duplicatePhysicalDefinition);
    import_ = make(&PhysicalDefinitionExplorer::importObjects);
    export_ = make(&PhysicalDefinitionExplorer::exportObjects);
}

void PhysicalDefinitionExplorer::resetUi() {
    ovk::ProjectExplorer::resetUi();
    // The five actions are made together, so new_ stands for all of them. With the initial words
    // the texts read "&New object..." and "&Export objects...".
    if (!new_)
        return;
    new_->setText(tr("&New %1...").arg(singular_));
    remove_->setText(tr("&Delete user defined %1").arg(singular_));
    duplicate_->setText(tr("&Duplicate %1").arg(singular_));
    export_->setText(tr("&Export %1...").arg(plural_));
    import_->setText(tr("&Import %1...").arg(plural_));
}

void PhysicalDefinitionExplorer::update() {
    project = explorerEngineeringProject();
    if (treeView())
        treeView()->hide();
    if (ovk::ObjectsViewer* list = objectsViewer()) {
        // A null project is passed on too, and PhysicalDefinitionModel then lists nothing. The
        // null model argument makes PhysicalDefinitionViewer create a new model on every update.
        list->setContainer(project, classes_, root_, nullptr, nullptr);
        list->showCurrentView();
        list->updateSelection();
    }
}

std::vector<eng::PhysicalDefinition*> PhysicalDefinitionExplorer::selectedDefinitions() const {
    std::vector<eng::PhysicalDefinition*> selected;
    ovk::ObjectsViewer* list = objectsViewer();
    QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
    if (!selection || !list->objectsModel())
        return selected;
    // Several indexes can lead to one definition, so duplicates are dropped:
    // removePhysicalDefinition() deletes what it gets from here and must not meet a pointer twice.
    // Objects of other types are skipped.
    for (const QModelIndex& index : selection->selectedIndexes())
        if (auto* d = dynamic_cast<eng::PhysicalDefinition*>(list->objectsModel()->objectAt(index)))
            if (std::find(selected.begin(), selected.end(), d) == selected.end())
                selected.push_back(d);
    return selected;
}

// A single read-only definition in the selection takes Delete away for the whole selection. Two
// editable definitions and a read-only one give Duplicate, New, Export, Import; an empty selection
// gives only the last three.
QList<QAction*> PhysicalDefinitionExplorer::menuActions() const {
    QList<QAction*> actions;
    const std::vector<eng::PhysicalDefinition*> selected = selectedDefinitions();
    if (!selected.empty()) {
        if (std::none_of(selected.begin(), selected.end(), isLibraryDefinition))
            actions << remove_;
        actions << duplicate_;
    }
    actions << new_ << export_ << import_;
    return actions;
}

void PhysicalDefinitionExplorer::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The menu does not take ownership of the added actions, so they outlive this local menu.
    menu.addActions(menuActions());
    updateContextActions();
    menu.exec(event->globalPos());
}

// Key presses end here: the event stays accepted and the base class does not see it.
void PhysicalDefinitionExplorer::keyPressEvent(QKeyEvent* event) { (void)event; }

void PhysicalDefinitionExplorer::removePhysicalDefinition() {
    const std::vector<eng::PhysicalDefinition*> selected = selectedDefinitions();
    eng::Project* engineering = explorerEngineeringProject();
    if (selected.empty() || !engineering)
        return;
    // The action can also be triggered without the menu, so the rule of menuActions() is checked
    // again; the whole selection is refused, not just its read-only part.
    if (std::any_of(selected.begin(), selected.end(), isLibraryDefinition)) {
        explorerMessage(tr("Cannot remove default %1.").arg(plural_), kfx::WarningMessage);
        return;
    }
    QStringList names;
    for (eng::PhysicalDefinition* d : selected)
        names << d->name();
    // The names are appended after arg() has run, so a "%1" inside a name is left as it is.
    if (explorerMessage(tr("Are you sure you want to delete the %1: ").arg(singular_) + names.join(", "),
                        kfx::InformationMessage, kfx::YesButton | kfx::NoButtonAnswer) == kfx::NoButtonAnswer)
        return;
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, tr("Delete %1").arg(singular_));
    // A definition is deleted only when the project reports its removal; otherwise it stays alive.
    // The pointers in selected may dangle after this loop and must not be used again.
    for (eng::PhysicalDefinition* d : selected)
        if (engineering->removeDefaultPhysicalDefinition(d))
            delete d;
    kfx::DefaultAction::end(action);
    update();
}

void PhysicalDefinitionExplorer::duplicatePhysicalDefinition() {
    const std::vector<eng::PhysicalDefinition*> selected = selectedDefinitions();
    eng::Project* engineering = explorerEngineeringProject();
    if (selected.empty() || !engineering)
        return;
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, tr("Duplicate %1").arg(singular_));
    // Definitions that are not lo::PhysicalDefinition have no duplicate() to call here and are
    // passed over.
    for (eng::PhysicalDefinition* d : selected)
        if (auto* analysis = dynamic_cast<lo::PhysicalDefinition*>(d))
            engineering->addDefaultPhysicalDefinition(analysis->duplicate());
    kfx::DefaultAction::end(action);
    update();
}

QString PhysicalDefinitionExplorer::chooseFile(const QString& caption, bool save, const QString& proposed) {
    ovk::FileDialog dialog(ovk::Form::current(), caption, tr(csvFilter));
    return save ? dialog.getSaveFileName(proposed, true) : dialog.getOpenFileName();
}

QString PhysicalDefinitionExplorer::writeObjects(eng::Project& project) {
    return PhysicalDefinitionTable::exportText(project, kfx::Application::versionText());
}

// The notice stays empty here, so importFile() shows one only if an override fills it.
PhysicalDefinitionExplorer::ReadResult PhysicalDefinitionExplorer::readObjects(const QString& text,
                                                                               eng::Project& project) {
    const PhysicalDefinitionTable::Result read = PhysicalDefinitionTable::importText(text, project);
    ReadResult result;
    result.count = read.added;
    result.problems = read.problems;
    return result;
}

void PhysicalDefinitionExplorer::exportObjects() {
    if (!explorerEngineeringProject())
        return;
    // A form whose default name is "slope" and the title "Materials" propose "slope_materials";
    // without a form the proposal is "_materials".
    QString base = ovk::Form::current() ? ovk::Form::current()->defaultFilename() : QString();
    const QString fileName = chooseFile(tr("Export"), true, base + QStringLiteral("_") + title().toLower());
    if (!fileName.isEmpty())
        exportFile(fileName);
}

bool PhysicalDefinitionExplorer::exportFile(const QString& fileName) {
    eng::Project* engineering = explorerEngineeringProject();
    if (!engineering)
        return false;
    QString error;
    if (kfx::Project::writeFileAtomically(fileName, writeObjects(*engineering).toUtf8(), &error))
        return true;
    explorerMessage(tr("The %1 could not be exported: the file %2 could not be written (%3).")
                        .arg(plural_, QFileInfo(fileName).fileName(), error),
                    kfx::CriticalMessage);
    return false;
}

void PhysicalDefinitionExplorer::importObjects() {
    if (!explorerEngineeringProject())
        return;
    // The project is checked before the dialog opens, so nobody picks a file in vain; importFile()
    // checks again because it can be called directly.
    const QString fileName = chooseFile(tr("Import"), false, QString());
    if (!fileName.isEmpty())
        importFile(fileName);
}

int PhysicalDefinitionExplorer::importFile(const QString& fileName) {
    eng::Project* engineering = explorerEngineeringProject();
    if (!engineering)
        return 0;
    QFile file(fileName);
    // Text mode turns CR LF into LF, so readObjects() gets the same line ends for files from
    // either kind of system.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        explorerMessage(tr("No %1 were imported: the file %2 could not be read (%3).")
                            .arg(plural_, QFileInfo(fileName).fileName(), file.errorString()),
                        kfx::CriticalMessage);
        return 0;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    // A solved project keeps its solution unless the user agrees to lose it.
    bool unlocked = false;
    // A true answer ends the import before anything has changed.
    if (engineering->isLocked() && engineering->askToUnlock(unlocked))
        return 0;
    // The unlock shows the model as drawn: the rows go to it, not to the solved copy set aside.
    if (unlocked && !(engineering = explorerEngineeringProject()))
        return 0;
    // Started only after the file is read and the unlock is settled, so the returns above leave no
    // action open.
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, tr("Import %1s").arg(singular_));
    ReadResult result;
    // A failure while reading becomes a problem text and so follows the path of refused rows: the
    // action is cancelled, the text is shown and 0 is returned.
    try {
        result = readObjects(text, *engineering);
    } catch (const std::exception&) {
        result = ReadResult{};
        result.problems << tr(
            "The file you tried to import is not valid, it is recommended to close this project.");
    }
    // One refused row cancels everything: five rows added and one problem still give 0. A file
    // with no rows and no problems is cancelled too, which avoids an empty undo step, and is then
    // reported as 0 imported.
    if (result.count < 1 || !result.problems.isEmpty()) {
        kfx::DefaultAction::cancel(action);
    } else {
        engineering->setModified(true);
        if (ovk::Form* form = ovk::Form::current())
            form->updateMainExplorers();
        kfx::DefaultAction::end(action);
    }
    // Needed after a cancel as well as after a success, and done before the messages so that the
    // list behind them is current.
    update();
    if (!result.problems.isEmpty()) {
        explorerMessage(tr("Nothing was imported from file %1; these rows were refused:\n%2")
                            .arg(QFileInfo(fileName).fileName(), result.problems.join(QStringLiteral("\n"))),
                        kfx::CriticalMessage);
        return 0;
    }
    if (!result.notice.isEmpty())
        explorerMessage(result.notice, kfx::InformationMessage);
    // The count must be filled in first; the second arg() then sets %2 to %4 in one pass, so a
    // percent sign in a file name does no harm. Example: "3 material(s) imported from file
    // soil.csv into the Materials Explorer."
    explorerMessage(tr("%1 %2(s) imported from file %3 into the %4 Explorer.")
                        .arg(result.count)
                        .arg(singular_.toLower(), QFileInfo(fileName).fileName(), title()),
                    kfx::InformationMessage);
    return result.count;
}

} // namespace lo
