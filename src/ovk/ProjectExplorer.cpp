/*
 * Drives a dock that pushes one set of choices (project, listed classes, row class, filter) into a
 * tree and, unless the layout is tree-only, an objects viewer beneath it. initialize and setTypes
 * change the choices; update sends them to the views again, but only while the dock is visible,
 * and setVisible catches up when it is shown. Column visibility travels in a loop: createActions
 * reads it from the model's columns into checkable actions, and showColumn writes the checks back
 * to the header and the columns. Selection changes arrive by signal, with one flag per view
 * recording whether it is connected. The tree, the viewer and the context actions may each be
 * null, so the methods test for them before use.
 */
#include "kfx/gui/ShownSelection.h"
#include "ovk/ProjectExplorer.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Exception.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/selection/Selection.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace ovk {

namespace {

QString explorerTr(const char* text) { return QCoreApplication::translate("ovk::ProjectExplorer", text); }

// Null when there is no application object, so callers may pass a null project on to the views.
kfx::Project* explorerProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->project() : nullptr;
}

} // namespace

// Only setUp runs here because virtual calls made in a base constructor cannot reach a subclass's
// overrides. A subclass with its own createObjectsViewer therefore calls createLayout from its own
// constructor. The type chooser is not built on this path, so setTypeChoices merely stores its
// lists and setTypes does nothing.
ProjectExplorer::ProjectExplorer(QWidget* parent, void*, int mode, const QString& title, int kept,
                                 int layoutKind)
    : QDockWidget(parent), mode_(mode), kept_(kept), layoutKind_(layoutKind) {
    setUp(title);
}

ProjectExplorer::ProjectExplorer(QWidget* parent, int mode, const QString& title, int kept, int layoutKind)
    : QDockWidget(parent), mode_(mode), kept_(kept), layoutKind_(layoutKind) {
    setUp(title);
    // The order matters: resetUi comes last because it gives the texts and shortcuts to actions
    // that createContextActions makes without any. The virtual calls run this class's versions.
    createLayout();
    createTypeChooser();
    createContextActions();
    if (QDockWidget::isVisible())
        connectSelection();
    resetUi();
}

ProjectExplorer::~ProjectExplorer() {
    // Must run while both views exist, since it names them as receivers. In a destructor this is
    // this class's version, even if a subclass overrides it.
    disconnectSelection();
    // The objects viewer has no parent: it goes while the views it lent to the splitter still
    // stand, so that it can take its model back from them.
    delete objects_;
    objects_ = nullptr;
}

void ProjectExplorer::setUp(const QString& title) {
    // Kept so that resetUi can set the window title again.
    title_ = title;
    setWindowTitle(title);
    setObjectName(QStringLiteral("ProjectExplorer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

ObjectsViewer* ProjectExplorer::createObjectsViewer(QWidget* parent, int mode) {
    return new ObjectsViewer(parent, mode);
}

void ProjectExplorer::createLayout() {
    splitter_ = new QSplitter(Qt::Vertical);
    // The dock takes ownership of the splitter, and the splitter of the views added to it.
    setWidget(splitter_);
    tree_ = new TreeView(this, true);
    splitter_->addWidget(tree_);
    // The tree is hidden rather than left out: its model still supplies the column actions, and
    // the other methods do most of their work only when a tree exists.
    if (layoutKind_ == ObjectsOnly)
        tree_->hide();
    // objects_ stays null in this layout, which is why its users test it.
    if (layoutKind_ == TreeOnly)
        return;
    objects_ = createObjectsViewer(this, mode_);
    splitter_->addWidget(objects_->detailsView());
    splitter_->addWidget(objects_->iconsView());
    splitter_->addWidget(objects_->thumbnailsView());
    objects_->showCurrentView();
    tree_->setSubViewer(objects_);
}

// Apply and OK both go through setTypes, and since that is virtual, a subclass's override is the
// one that runs. OK hides the dialog even when setTypes found nothing to change. The dialog is
// opened with show, so the explorer stays usable while it is open.
void ProjectExplorer::createTypeChooser() {
    typeChooser_ = new QDialog(this);
    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 200);
    rootCombo_ = new QComboBox(typeChooser_);
    classCombo_ = new QComboBox(typeChooser_);
    grid->addWidget(new QLabel(explorerTr("Objects:"), typeChooser_), 0, 0);
    grid->addWidget(rootCombo_, 0, 1);
    grid->addWidget(new QLabel(explorerTr("Parts:"), typeChooser_), 1, 0);
    grid->addWidget(classCombo_, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* apply = new QPushButton(explorerTr("Apply"), typeChooser_);
    auto* ok = new QPushButton(explorerTr("OK"), typeChooser_);
    auto* close = new QPushButton(explorerTr("Close"), typeChooser_);
    for (QPushButton* button : {apply, ok, close})
        buttons->addWidget(button);
    connect(apply, &QPushButton::clicked, this, &ProjectExplorer::setTypes);
    connect(ok, &QPushButton::clicked, this, [this] {
        setTypes();
        typeChooser_->hide();
    });
    connect(close, &QPushButton::clicked, typeChooser_, &QDialog::hide);
    auto* column = new QVBoxLayout(typeChooser_);
    column->addLayout(grid);
    column->addLayout(buttons);
    showTypeChooser_ = new QAction(this);
    connect(showTypeChooser_, &QAction::triggered, typeChooser_, &QDialog::show);
}

// Each combo entry has the same index as its class in the stored vector; setTypes relies on this
// to turn a row back into a class.
void ProjectExplorer::setTypeChoices(const std::vector<kfx::Id>& roots, const std::vector<kfx::Id>& classes) {
    rootChoices_ = roots;
    classChoices_ = classes;
    if (!typeChooser_)
        return;
    const auto fill = [](QComboBox* combo, const std::vector<kfx::Id>& ids) {
        // Whoever listens to the combo through the public accessors does not hear of the clearing
        // and refilling.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const kfx::Id& id : ids)
            combo->addItem(id.name().toQString());
        // Qt selects the first item added to an empty combo. Resetting to -1 leaves no choice, so
        // setTypes cannot act on a class nobody picked.
        combo->setCurrentIndex(-1);
    };
    fill(rootCombo_, rootChoices_);
    fill(classCombo_, classChoices_);
    selectRootChoice();
}

void ProjectExplorer::selectRootChoice() {
    if (!rootCombo_)
        return;
    const auto at = std::find(rootChoices_.begin(), rootChoices_.end(), root_);
    // The distance from the start is the combo row: a row class stored third gives 2. A class that
    // is not offered gives -1, which clears the choice.
    rootCombo_->setCurrentIndex(at == rootChoices_.end() ? -1 : static_cast<int>(at - rootChoices_.begin()));
}

void ProjectExplorer::setTypes() {
    if (!rootCombo_ || !classCombo_)
        return;
    // A combo without a choice reports -1, and the range test below then ends the call with
    // nothing changed.
    const int rootAt = rootCombo_->currentIndex();
    const int classAt = classCombo_->currentIndex();
    if (rootAt < 0 || classAt < 0 || rootAt >= static_cast<int>(rootChoices_.size()) ||
        classAt >= static_cast<int>(classChoices_.size()))
        return;
    const kfx::Id& root = rootChoices_[static_cast<std::size_t>(rootAt)];
    const kfx::Id& listed = classChoices_[static_cast<std::size_t>(classAt)];
    // The same pair chosen again costs no rebuild.
    if (!classes_.empty() && classes_.front() == listed && root == root_)
        return;
    // Only the first listed class is replaced and any others stay: with A and B listed, choosing C
    // gives C and B. An empty list gets C as its only entry.
    root_ = root;
    if (classes_.empty())
        classes_.push_back(listed);
    else
        classes_.front() = listed;
    update();
    createActions();
    selectRootChoice();
}

void ProjectExplorer::setZoomOnTreeRelease(bool zoom) {
    if (tree_)
        tree_->setZoomOnRelease(zoom);
}

void ProjectExplorer::createContextActions() {
    // copy_ stands for the whole set: a second call makes no duplicates, and elsewhere a null
    // copy_ means that none of these actions exist.
    if (copy_)
        return;
    const auto make = [this](void (ProjectExplorer::*slot)()) {
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The tree is looked up when the action is triggered, not when it is made, so an action
    // without a tree does nothing.
    const auto onTree = [this](void (TreeView::*slot)()) {
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, [this, slot] {
            if (tree_)
                (tree_->*slot)();
        });
        return action;
    };
    copyDetails_ = onTree(&TreeView::copyDetail);
    pasteDetails_ = onTree(&TreeView::pasteDetail);
    copy_ = onTree(&TreeView::copy);
    paste_ = onTree(&TreeView::paste);
    iconsMode_ = make(&ProjectExplorer::viewIconsMode);
    detailsMode_ = make(&ProjectExplorer::viewDetailsMode);
    thumbnailsMode_ = make(&ProjectExplorer::viewThumbnailsMode);
    selectAll_ = onTree(&TreeView::selectAll);
    deselectAll_ = onTree(&TreeView::clearSelection);
}

void ProjectExplorer::initialize(const std::vector<kfx::Id>& classes, const kfx::Id& root,
                                 kfx::ExplorerAttrib* filter) {
    // The choices are stored even when there is no tree yet, so a later update can use them.
    filter_ = filter;
    classes_ = classes;
    root_ = root;
    project = explorerProject();
    if (!tree_)
        return;
    tree_->setContents(project, classes_, root_, filter_, columnsFromFirstFiltered_, true);
    if (objects_)
        objects_->setContainer(project, classes_, root_, nullptr, nullptr);
    // The actions are built from the model's columns, so the contents have to be set first;
    // showColumn then applies the checks of the new actions.
    createActions();
    selectRootChoice();
    tree_->header()->setMinimumSectionSize(25);
    showColumn();
    tree_->refreshView();
    if (objects_)
        objects_->showCurrentView();
}

void ProjectExplorer::update() {
    // A hidden dock skips the work. setVisible calls this again when the dock is shown, so changes
    // made meanwhile are picked up then.
    if (!QDockWidget::isVisible() || !tree_)
        return;
    project = explorerProject();
    tree_->setContents(project, classes_, root_, filter_, columnsFromFirstFiltered_, true);
    showColumn();
    tree_->refreshView();
    tree_->updateSelection();
    if (objects_) {
        objects_->setContainer(project, classes_, root_, nullptr, nullptr);
        objects_->showCurrentView();
        objects_->updateSelection();
    }
}

void ProjectExplorer::refresh() {
    updateTreeViewer();
    update();
}

void ProjectExplorer::updateTreeViewer() {
    // isHidden speaks of the tree's own state, not of the dock's, so a tree in a dock that was
    // hidden later is still refreshed, whereas update would return.
    if (tree_ && !tree_->isHidden())
        tree_->refreshView();
}

void ProjectExplorer::resetUi() {
    setWindowTitle(title_);
    if (copy_) {
        copyDetails_->setText(explorerTr("&Copy Details"));
        pasteDetails_->setText(explorerTr("&Paste Details"));
        copy_->setText(explorerTr("&Copy"));
        copy_->setShortcut(QKeySequence(explorerTr("Ctrl+C")));
        paste_->setText(explorerTr("&Paste"));
        paste_->setShortcut(QKeySequence(explorerTr("Ctrl+V")));
        iconsMode_->setText(explorerTr("View Icons Mode"));
        detailsMode_->setText(explorerTr("View Details Mode"));
        thumbnailsMode_->setText(explorerTr("View Thumbnails Mode"));
        selectAll_->setText(explorerTr("Select &All"));
        selectAll_->setShortcut(QKeySequence(explorerTr("Ctrl+A")));
        deselectAll_->setText(explorerTr("Deselect &All"));
        deselectAll_->setShortcut(QKeySequence(explorerTr("Ctrl+D")));
        // The dock's key handler runs these shortcuts; the actions only label the menu.
        for (QAction* action : {copy_, paste_, selectAll_, deselectAll_})
            action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (tree_)
        tree_->updateColumns();
    if (objects_)
        objects_->resetUi();
}

void ProjectExplorer::connectSelection() {
    kfx::ShownProject& shown = kfx::shownProject();
    // The flags keep each view connected once. Without them, showing the dock twice would run
    // updateSelection twice for each change.
    if (tree_ && !treeConnected_) {
        connect(&shown, &kfx::ShownProject::selectionChanged, tree_, &TreeView::updateSelection);
        treeConnected_ = true;
    }
    if (objects_ && !objectsConnected_) {
        connect(&shown, &kfx::ShownProject::selectionChanged, objects_, &ObjectsViewer::updateSelection);
        objectsConnected_ = true;
    }
}

// Safe to repeat: a view whose flag is false is skipped. The flags are separate because viewMode
// can connect the objects viewer alone.
void ProjectExplorer::disconnectSelection() {
    kfx::ShownProject& shown = kfx::shownProject();
    if (tree_ && treeConnected_)
        disconnect(&shown, &kfx::ShownProject::selectionChanged, tree_, &TreeView::updateSelection);
    if (objects_ && objectsConnected_)
        disconnect(&shown, &kfx::ShownProject::selectionChanged, objects_, &ObjectsViewer::updateSelection);
    treeConnected_ = objectsConnected_ = false;
}

// Brings only the selection up to date and leaves the contents alone, unlike update.
void ProjectExplorer::updateIfVisible() {
    if (tree_ && tree_->isVisible())
        tree_->updateSelection();
    if (objects_ && objects_->isCurrentViewVisible())
        objects_->updateSelection();
}

void ProjectExplorer::clearSelection() {
    if (tree_ && tree_->isVisible())
        tree_->clearSelection();
}

void ProjectExplorer::updateContextActions() {
    if (!copy_ || !tree_)
        return;
    const QModelIndexList selected =
        tree_->selectionModel() ? tree_->selectionModel()->selectedIndexes() : QModelIndexList();
    const bool some = !selected.isEmpty();
    const bool clipboard = !QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty();
    // Column 0 holds the names, so the search for a visible detail column starts at 1.
    bool detailColumn = false;
    for (int c = 1; c < tree_->header()->count(); ++c)
        detailColumn = detailColumn || !tree_->isColumnHidden(c);
    bool details = false;
    if (TreeModel* model = tree_->treeModel())
        for (const QModelIndex& index : selected)
            details = details || (index.column() == 0 && model->columnCount(index) > 1);
    // Copying details needs both a selected name cell with detail columns and at least one such
    // column on show. With rows selected but every detail column hidden, Copy is enabled while
    // both detail actions are disabled.
    details = details && detailColumn;
    selectAll_->setEnabled(tree_->canSelectAll());
    deselectAll_->setEnabled(some);
    copy_->setEnabled(some);
    copyDetails_->setEnabled(details);
    pasteDetails_->setEnabled(details && clipboard);
    paste_->setEnabled(clipboard && some);
}

void ProjectExplorer::createActions() {
    // The position in this list carries meaning: entry i belongs to header section i + 1, as the
    // name column gets no action. showColumn depends on that offset.
    qDeleteAll(columnActions_);
    columnActions_.clear();
    TreeModel* model = tree_ ? tree_->treeModel() : nullptr;
    if (!model)
        return;
    const int columns = static_cast<int>(model->columns().size());
    for (int section = 1; section < tree_->header()->count(); ++section) {
        auto* action = new QAction(model->headerData(section, Qt::Horizontal).toString(), this);
        action->setCheckable(true);
        // column(section) needs an index within columns(). With 3 columns and a header of 4
        // sections, section 3 throws.
        if (section >= columns)
            throw kfx::Exception("Index out of range\n");
        const bool shown = model->column(section)->isShownInExplorer();
        action->setChecked(shown);
        tree_->setColumnHidden(section, !shown);
        columnActions_ << action;
    }
}

void ProjectExplorer::showColumn() {
    if (!tree_)
        return;
    tree_->resetCopyRange();
    tree_->resetPasteRange();
    TreeModel* model = tree_->treeModel();
    const int columns = model ? static_cast<int>(model->columns().size()) : 0;
    for (int i = 0; i < columnActions_.size(); ++i) {
        const int column = i + 1;
        const bool shown = columnActions_[i]->isChecked();
        tree_->setColumnHidden(column, !shown);
        // The choice belongs to the class's column, so every explorer of the class follows it.
        if (column < columns)
            model->column(column)->setShownInExplorer(shown);
    }
    QHeaderView* header = tree_->header();
    if (header->count() > 0) {
        // Read before the sections are resized, because that overwrites the width. If the last
        // fitted width was 120 and the user dragged to 200, the two differ, so 200 is put back and
        // 120 stays recorded, which keeps the user's width next time too. If the width is still
        // 120, the newly fitted one is taken and recorded.
        const int nameWidth = tree_->columnWidth(0);
        // Fits the sections to their contents; Interactive mode then lets the user drag them
        // again.
        header->resizeSections(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(QHeaderView::Interactive);
        // The names (a zone's Object ID) read whole, until the user gives the column a width
        // of their own.
        if (fittedNameWidth_ >= 0 && nameWidth != fittedNameWidth_)
            tree_->setColumnWidth(0, nameWidth);
        else
            fittedNameWidth_ = tree_->columnWidth(0);
    }
    tree_->refreshView();
}

void ProjectExplorer::viewMode(int aType) {
    if (!objects_)
        return;
    // Remembered first, because update sets the viewer's container afresh; the tree then hands the
    // object back to the viewer.
    kfx::Object* shown = objects_->objectsModel() ? objects_->objectsModel()->object() : nullptr;
    objects_->setViewType(aType);
    update();
    if (shown && tree_)
        tree_->updateSubViewer(shown);
    // Connects even if the dock was never shown; setting the flag lets disconnectSelection undo
    // it.
    if (!objectsConnected_) {
        connect(&kfx::shownProject(), &kfx::ShownProject::selectionChanged, objects_,
                &ObjectsViewer::updateSelection);
        objectsConnected_ = true;
    }
}

void ProjectExplorer::setObjectsDragEnabled(bool enabled) {
    if (objects_)
        objects_->setObjectsDragEnabled(enabled);
}

void ProjectExplorer::setExplorerEnabled(bool enabled) {
    // The dock itself stays enabled and would still answer a right click, so the menu needs its
    // own switch.
    contextMenuEnabled_ = enabled;
    if (tree_)
        tree_->setEnabled(enabled);
    if (objects_)
        objects_->setCurrentViewEnabled(enabled);
}

QMenu* ProjectExplorer::buildContextMenu(QWidget* parent) {
    // Replacing the menu deletes the previous one together with its View submenu. The copy, mode,
    // selection and column actions belong to the explorer and survive.
    contextMenu_ = std::make_unique<QMenu>(parent);
    QMenu* menu = contextMenu_.get();
    viewMenu_ = new QMenu(explorerTr("View"), menu);
    viewMenu_->addActions(columnActions_);
    // Qt toggles a checkable action before the menu reports it, so showColumn already reads the
    // new checks.
    connect(viewMenu_, &QMenu::triggered, this, &ProjectExplorer::showColumn);
    menu->addActions({copyDetails_, pasteDetails_, copy_, paste_});
    menu->addSeparator();
    menu->addActions({iconsMode_, detailsMode_, thumbnailsMode_});
    menu->addSeparator();
    menu->addMenu(viewMenu_);
    menu->addSeparator();
    menu->addActions({selectAll_, deselectAll_});
    return menu;
}

QList<QAction*> ProjectExplorer::contextMenuActions() const {
    QList<QAction*> out;
    if (!copy_)
        return out;
    // Despite the const, this replaces the stored menu, so a menu obtained earlier is gone after
    // the call.
    QMenu* menu = const_cast<ProjectExplorer*>(this)->buildContextMenu(nullptr);
    for (QAction* action : menu->actions())
        out << (action->isSeparator() ? nullptr : action);
    return out;
}

void ProjectExplorer::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenuEnabled_ || !copy_)
        return;
    QMenu* menu = buildContextMenu(this);
    // Enabled states are worked out just before the menu opens, from the current selection and
    // clipboard.
    updateContextActions();
    menu->exec(event->globalPos());
}

void ProjectExplorer::keyPressEvent(QKeyEvent* event) {
    if (tree_) {
        if (event->key() == Qt::Key_Plus)
            tree_->expand(tree_->currentIndex());
        else if (event->key() == Qt::Key_Minus)
            tree_->collapse(tree_->currentIndex());
        else if (event->key() == Qt::Key_Escape) {
            // This empties the system clipboard, so text copied from other applications goes too.
            QApplication::clipboard()->clear();
            tree_->resetCopyRange();
            tree_->refreshView();
        }
    }
    // The shortcuts below obey the enabled states, which may be out of date if no menu has been
    // opened since the selection changed.
    updateContextActions();
    // An exact comparison: Ctrl+C passes, Ctrl+Shift+C does not. The plus, minus and Escape keys
    // above ignore modifiers.
    if (event->modifiers() != Qt::ControlModifier || !copy_)
        return;
    switch (event->key()) {
    case Qt::Key_A:
        if (selectAll_->isEnabled())
            tree_->selectAll();
        break;
    case Qt::Key_C:
        if (copy_->isEnabled())
            tree_->copy();
        break;
    case Qt::Key_D:
        if (deselectAll_->isEnabled())
            tree_->clearSelection();
        break;
    case Qt::Key_V:
        if (paste_->isEnabled())
            tree_->paste();
        break;
    default:
        break;
    }
}

void ProjectExplorer::mousePressEvent(QMouseEvent* event) {
    offerPendingCoordinates();
    QDockWidget::mousePressEvent(event);
}

void ProjectExplorer::setVisible(bool visible) {
    // The base call comes first because update tests whether the dock is visible.
    QDockWidget::setVisible(visible);
    if (!tree_)
        return;
    tree_->updateSelection();
    if (visible) {
        update();
        connectSelection();
        if (objects_)
            objects_->updateSelection();
    } else {
        // A hidden explorer stops following the selection; the branch above brings it up to date
        // on the next show.
        disconnectSelection();
    }
}

void ProjectExplorer::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    // A dock made for icons or thumbnails sets its contents again at each size change; while it is
    // hidden, update returns at once.
    if (objects_ && (mode_ == ObjectsViewer::IconsViewer || mode_ == ObjectsViewer::ThumbnailsViewer))
        update();
}

} // namespace ovk
