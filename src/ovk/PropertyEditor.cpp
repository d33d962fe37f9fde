/*
 * Fills a dock with the properties of the selected objects and keeps the list steady while it is
 * rebuilt. A selection change runs update(), which refills the chooser and calls chooseType();
 * that picks the objects to show and calls rebuildKeepingExpansion(), which has the model build
 * its rows, reopens groups and fits the columns. The shown objects are reached through a pointer
 * that may lead to a member list, to the selection's answer or to a static empty list. Chooser
 * signals are cut while the chooser is refilled, and the tree view cuts its own expansion signals
 * while it makes or drops children.
 */
#include "ovk/PropertyEditor.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ovk {

namespace {

/// The name column's first width; names wider than it widen the column (fitNameColumn).
constexpr int nameColumnWidth = 135;

// The context is spelled out because a free function has no tr() of the class; it must match the
// class name under which the texts are translated.
QString propertyEditorTr(const char* text) {
    return QCoreApplication::translate("ovk::PropertyEditor", text);
}

/// Whether categories come first; shared by every property editor.
bool& categorizedSort() {
    static bool categorized = false;
    return categorized;
}

kfx::Project* editorProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->project() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

ListView::ListView(QWidget* parent) : QTreeView(parent) { connectExpansion(true); }

// Both signals lead to the same slot, which asks the view for the row's new state. Unique
// connections let this be called repeatedly without the slot running twice for one signal.
void ListView::connectExpansion(bool on) {
    if (on) {
        connect(this, &QTreeView::collapsed, this, &ListView::toggleExpanded, Qt::UniqueConnection);
        connect(this, &QTreeView::expanded, this, &ListView::toggleExpanded, Qt::UniqueConnection);
    } else {
        disconnect(this, &QTreeView::collapsed, this, &ListView::toggleExpanded);
        disconnect(this, &QTreeView::expanded, this, &ListView::toggleExpanded);
    }
}

void ListView::refreshView() {
    setAlternatingRowColors(true);
    show();
    viewport()->update();
}

void ListView::scrollToPosition(int position) {
    // Rows just rebuilt are laid out late by the view. Without this the scroll bar would still
    // have its old range and could cut the position short.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(position);
}

void ListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    // Told after the base class has dealt with the editor, so the delegate hears of the end of an
    // edit whichever way it closed.
    if (auto* delegate = qobject_cast<ListDelegate*>(itemDelegate()))
        delegate->editorClosed();
}

void ListView::toggleExpanded(const QModelIndex& index) {
    auto* listModel = qobject_cast<ListModel*>(model());
    if (!index.isValid() || !listModel)
        return;
    // The collapse() and expand() calls below emit the very signals that lead here; connected,
    // they would enter this slot again.
    connectExpansion(false);
    ListItem* row = listModel->item(index);
    // A plain index may go stale when the layout changes; the persistent one is carried along by
    // the model.
    const QPersistentModelIndex kept(index);
    if (isExpanded(index)) {
        // The children are made now; the view reads them when the row opens again.
        listModel->layoutAboutToBeChanged();
        row->populate();
        listModel->layoutChanged();
        // The view opened the row before its children existed. Closing and opening it again makes
        // the view ask for them.
        collapse(kept);
        expand(kept);
    } else {
        // The current row may be one of the children about to be dropped, so the current index
        // moves away first. For a top-level row the parent is invalid, which leaves no current
        // row.
        setCurrentIndex(kept.parent());
        listModel->layoutAboutToBeChanged();
        row->discardChildren();
        listModel->layoutChanged();
        collapse(kept);
    }
    connectExpansion(true);
}

void ListView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first because it makes the pressed cell current, and the test below
    // works on the current cell.
    QTreeView::mousePressEvent(event);
    const QModelIndex current = currentIndex();
    auto* listModel = qobject_cast<ListModel*>(model());
    if (!current.isValid() || !listModel || !listModel->item(current)->hasChildren())
        return;
    const QRect cell = visualRect(current);
    // The strip is the cell's last 18 pixels, where the open mark of a group is drawn: with a
    // right edge at 134, x from 116 to 134 toggles the row. Expansion belongs to column 0, hence
    // the sibling, whichever column was pressed.
    if (event->pos().x() >= cell.right() - 18 && event->pos().x() <= cell.right() &&
        event->pos().y() >= cell.top() && event->pos().y() <= cell.bottom())
        setExpanded(current.sibling(current.row(), 0), !isExpanded(current.sibling(current.row(), 0)));
}

// ---------------------------------------------------------------------------------------------

PropertyEditor::PropertyEditor(QWidget* mainWindow, ListModel* model) : QDockWidget(mainWindow) {
    setObjectName(QStringLiteral("PropertyEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // With a parent that is no main window, or with none, the dock is simply left unplaced.
    if (auto* window = qobject_cast<QMainWindow*>(mainWindow))
        window->addDockWidget(Qt::RightDockWidgetArea, this);

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    typeChooser_ = new QComboBox(contents);
    typeChooser_->addItem(propertyEditorTr("..."));
    layout->addWidget(typeChooser_);
    auto* splitter = new QSplitter(Qt::Vertical, contents);
    listView_ = new ListView(splitter);
    detailsPane_ = new QTextBrowser(splitter);
    // Both widgets are already children of the splitter; adding them in this order fixes the
    // positions 0 and 1 that the stretch factors refer to.
    splitter->addWidget(listView_);
    splitter->addWidget(detailsPane_);
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    // While the constructor runs, the virtual call reaches this class's createModel() and no
    // override, so a subclass with its own model passes it as the argument.
    model_ = model ? model : createModel();
    model_->editor = this;
    // The dock becomes the owner: a model passed in is deleted with it and must not be deleted by
    // the caller.
    model_->setParent(this);
    delegate_ = new ListDelegate(this);
    delegate_->setView(listView_);
    listView_->setAnimated(false);
    listView_->setAlternatingRowColors(true);
    listView_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    // Comes before the header's sections are sized and before selectionModel() is used below,
    // since setting a model gives the view its sections and a new selection model.
    listView_->setModel(model_);
    listView_->setItemDelegate(delegate_);
    listView_->setRootIsDecorated(false);
    listView_->setDropIndicatorShown(true);
    listView_->header()->resizeSection(0, nameColumnWidth);
    // A value column of a few characters still reads; the toolkit's minimum is the font's widest
    // glyph, often a third of the dock.
    listView_->header()->setMinimumSectionSize(
        listView_->fontMetrics().horizontalAdvance(QStringLiteral("0.000")));
    // The name column is fitted again in eventFilter() when the viewport changes size.
    listView_->viewport()->installEventFilter(this);
    connect(listView_, &QTreeView::expanded, this, [this] { fitNameColumn(); });
    detailsPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailsPane_->setReadOnly(true);
    detailsPane_->setOpenExternalLinks(true);

    connect(listView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { details(current); });
    // Opening an editor also shows the description of its row, even when the current index did not
    // change.
    connect(delegate_, &ListDelegate::startEdit, this, &PropertyEditor::details);
    setWidget(contents);
    setWindowTitle(propertyEditorTr("Property Editor"));
    if (QDockWidget::isVisible())
        followSelection(true);
    update();
}

PropertyEditor::~PropertyEditor() { followSelection(false); }

ListModel* PropertyEditor::createModel() { return new ListModel(this); }

QString PropertyEditor::plural(const QString& name) {
    // Tested before the plain "x" ending, which would otherwise turn "Vertex" into "Vertexes".
    if (name.endsWith(QLatin1String("ex")))
        return name.left(name.size() - 2) + QStringLiteral("ices");
    if (name.endsWith(QLatin1Char('x')))
        return name + QStringLiteral("es");
    if (name.endsWith(QLatin1Char('y')))
        return name.left(name.size() - 1) + QStringLiteral("ies");
    return name + QLatin1Char('s');
}

// Connects or cuts the two sources of a rebuild, the selection and the chooser. Repeated calls are
// harmless, as the connections are unique and cutting an absent one does nothing.
void PropertyEditor::followSelection(bool on) {
    if (on) {
        connect(&kfx::shownProject(), SIGNAL(selectionChanged()), this, SLOT(update()), Qt::UniqueConnection);
        connect(typeChooser_, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &PropertyEditor::chooseType, Qt::UniqueConnection);
    } else {
        disconnect(&kfx::shownProject(), SIGNAL(selectionChanged()), this, SLOT(update()));
        disconnect(typeChooser_, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &PropertyEditor::chooseType);
    }
}

void PropertyEditor::setVisible(bool visible) {
    QDockWidget::setVisible(visible);
    if (!visible) {
        followSelection(false);
    } else {
        // A hidden dock ignores the selection, so whatever changed meanwhile is read here before
        // following starts again.
        update();
        followSelection(true);
    }
}

void PropertyEditor::setDetails(const QString& text) {
    detailsPane_->setHtml(text);
    detailsPane_->setReadOnly(true);
}

void PropertyEditor::setWidgetsEnabled(bool enabled) {
    listView_->setEnabled(enabled);
    typeChooser_->setEnabled(enabled);
    detailsPane_->setEnabled(enabled);
}

void PropertyEditor::update() {
    // The open edit is written back before its row goes; once the model has rebuilt its rows there
    // would be no place to commit it to.
    delegate_->commitCurrentEditor();
    delegate_->closeCurrentEditor();
    // Clearing and filling the chooser changes its current index. Connected, that would run
    // chooseType() on a half-filled chooser and overwrite typeIndex_, the choice to be restored
    // below.
    disconnect(typeChooser_, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &PropertyEditor::chooseType);
    typeChooser_->clear();
    // Without a project the chooser stays empty and just the model is updated.
    if (!project) {
        model_->update();
        return;
    }
    const int n = static_cast<int>(kfx::shownSelection().objects().size());
    const std::vector<kfx::Selection::TableEntry> entries = kfx::shownSelection().selectionTable();
    if (n == 0)
        typeChooser_->addItem(propertyEditorTr("Project"));
    // "All" appears for several classes alone. Three vertices and two lines give "All (5)",
    // "Vertices (3)", "Lines (2)"; three vertices alone give "Vertices (3)" at position 0.
    // chooseType() relies on this shift by one.
    if (n > 1 && entries.size() > 1)
        typeChooser_->addItem(propertyEditorTr("All") + QStringLiteral(" (%1)").arg(n));
    for (const kfx::Selection::TableEntry& entry : entries) {
        // The objects' own type word when they share one ("Solid", "Boundaries (3)"), else their
        // class's: zones of every kind share one class.
        QString name = entry.identity.name().toQString();
        if (!entry.objects.empty()) {
            const kfx::Object* first = entry.objects.front();
            const QString shown = first->shownClassName();
            // The qualified call in the fallback goes past any override to the base class's word,
            // which suits objects whose own words differ.
            name = std::all_of(entry.objects.begin(), entry.objects.end(),
                               [&](const kfx::Object* object) { return object->shownClassName() == shown; })
                       ? shown
                       : first->kfx::Object::shownClassName();
        }
        typeChooser_->addItem(entry.count > 1 ? plural(name) + QStringLiteral(" (%1)").arg(entry.count)
                                              : name);
    }
    // The saved text belongs to the old entries; left on, stepping would make chooseType() write
    // it over a new one.
    stepping_ = false;
    // The choice is kept by position, not by class: position 3 in a chooser that now has two
    // entries becomes 1.
    if (typeIndex_ >= typeChooser_->count())
        typeIndex_ = typeChooser_->count() - 1;
    typeChooser_->setCurrentIndex(typeIndex_);
    // Called directly, since the signal that would do so is still cut.
    chooseType();
    // Reconnected for a visible dock alone, in keeping with followSelection().
    if (QDockWidget::isVisible())
        connect(typeChooser_, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &PropertyEditor::chooseType, Qt::UniqueConnection);
}

void PropertyEditor::chooseType() {
    expandedNames.clear();
    // The entry being left may read "name (2/3)" from chooseObjectOfType(); it gets its class text
    // back. typeIndex_ must still hold the old position here, so it is set afterwards.
    if (stepping_ && typeIndex_ >= 0 && typeIndex_ < typeChooser_->count())
        typeChooser_->setItemText(typeIndex_, savedChooserText_);
    // An empty chooser answers -1, which becomes 0.
    typeIndex_ = std::max(typeChooser_->currentIndex(), 0);
    stepping_ = false;
    typeObjects_ = nullptr;
    objectIndex_ = -1;
    objectCount_ = 0;
    // Static because shownObjects_ keeps its address after this method returns.
    static const std::vector<kfx::Object*> none;
    {
        const kfx::Selection& selection = kfx::shownSelection();
        const auto& entries = selection.selectionTable();
        // The first entry is "All", "Project" or the only class.
        const bool allClasses = typeIndex_ == 0 && !(entries.size() == 1 && selection.objects().size() > 0);
        if (allClasses || entries.empty()) {
            // Copied into a member, so that the pointer set next has a list that outlives this
            // call.
            allSelected_ = selection.objects();
            shownObjects_ = &allSelected_;
        } else {
            // With several classes "All" takes position 0, so chooser position 2 is table entry 1.
            const int entry = entries.size() == 1 ? 0 : typeIndex_ - 1;
            const std::vector<kfx::Object*>* ofType =
                entry >= 0 && entry < static_cast<int>(entries.size())
                    ? selection.selectedOfType(entries[static_cast<std::size_t>(entry)].identity)
                    : nullptr;
            shownObjects_ = ofType ? ofType : &none;
        }
    }
    // More than one object makes stepping possible. The whole group is shown for now; position 0
    // is just the first that chooseObjectOfType() would single out.
    if (shownObjects_->size() > 1) {
        typeObjects_ = shownObjects_;
        objectIndex_ = 0;
        objectCount_ = static_cast<int>(shownObjects_->size());
        stepping_ = true;
        savedChooserText_ = typeChooser_->currentText();
    }
    rebuildKeepingExpansion();
}

void PropertyEditor::chooseObjectOfType() {
    // Checks the position against the list itself as well as the stored count, as the list is held
    // by pointer and may have shrunk since the choice.
    if (!stepping_ || !typeObjects_ || objectIndex_ < 0 || objectIndex_ >= objectCount_ ||
        objectIndex_ >= static_cast<int>(typeObjects_->size()))
        return;
    kfx::Object* object = (*typeObjects_)[static_cast<std::size_t>(objectIndex_)];
    // The single object goes into its own list, leaving typeObjects_ on the whole group for the
    // next step.
    singleObject_ = {object};
    shownObjects_ = &singleObject_;
    // The position is shown counting from one: objectIndex_ 1 of 3 reads "(2/3)". Changing the
    // text leaves the current index alone, so chooseType() is not triggered.
    typeChooser_->setItemText(
        typeChooser_->currentIndex(),
        QStringLiteral("%1 (%2/%3)").arg(object->shownName()).arg(objectIndex_ + 1).arg(objectCount_));
    rebuildKeepingExpansion();
}

void PropertyEditor::rebuildKeepingExpansion() {
    // Rows built again for the objects they showed (the window does so after every edit) stay
    // where the user scrolled them: a jump would put the next double click on another row.
    const std::vector<kfx::Object*> shown = shownObjects_ ? *shownObjects_ : std::vector<kfx::Object*>{};
    // Same objects in the same order and the same project; the pointers are compared and none is
    // followed, so objects deleted since the last build do no harm here.
    const bool same = shown == builtFor_ && project == builtForProject_;
    const int scrolled = listView_->verticalScrollBar()->value();
    builtFor_ = shown;
    builtForProject_ = project;
    // Open rows are remembered by name, as their indexes do not outlast the model's update. This
    // first level is carried over to other objects too, so a group stays open from one selection
    // to the next.
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex index = model_->index(r, 0);
        if (listView_->isExpanded(index))
            expandedNames << model_->item(index)->displayName();
    }
    // The groups open below the first level (a load's values under Loading and Loads), by the
    // names on their way down, parents first: closed, the list would shrink under the user.
    QList<QStringList> openPaths;
    const std::function<void(const QModelIndex&, const QStringList&)> collect = [&](const QModelIndex& parent,
                                                                                    const QStringList& path) {
        for (int r = 0; r < model_->rowCount(parent); ++r) {
            const QModelIndex index = model_->index(r, 0, parent);
            if (!listView_->isExpanded(index))
                continue;
            const QStringList here = path + QStringList{model_->item(index)->displayName()};
            // Top-level rows are already in expandedNames; recorded here are the deeper ones, such
            // as Loading, Loads.
            if (parent.isValid())
                openPaths << here;
            collect(index, here);
        }
    };
    // Deeper groups are reopened just for unchanged objects; for others the first level is enough.
    if (same)
        collect(QModelIndex(), {});
    model_->update();
    // The loop walks a copy, so a slot run by expand() may change expandedNames without disturbing
    // it.
    for (const QString& name : QStringList(expandedNames)) {
        // The list is asked for again for each name because opening a row adds rows. The first row
        // of that name wins.
        for (const QModelIndex& index : model_->columnIndexList(0)) {
            ListItem* row = model_->item(index);
            if (row != model_->root() && row->displayName() == name) {
                listView_->expand(index);
                break;
            }
        }
    }
    // Each path is followed from the top. A level is opened before the next name is looked up,
    // since a row has no children until it is expanded; a name no longer present ends its path.
    for (const QStringList& path : openPaths) {
        QModelIndex at;
        for (const QString& name : path) {
            QModelIndex found;
            for (int r = 0; r < model_->rowCount(at) && !found.isValid(); ++r)
                if (const QModelIndex i = model_->index(r, 0, at); model_->item(i)->displayName() == name)
                    found = i;
            at = found;
            if (!at.isValid())
                break;
            if (!listView_->isExpanded(at))
                listView_->expand(at);
        }
    }
    fitNameColumn();
    // Last of all, as the rows reopened above decide how far the list can scroll.
    if (same)
        listView_->scrollToPosition(scrolled);
}

int PropertyEditor::readableWidth() const {
    // Room for a zone's longest name, a group row with its open mark, beside its longest value,
    // each measured as the list draws it, with the list's frame and a scroll bar: at this width
    // neither column is cut.
    const QWidget* list = listView_ ? static_cast<const QWidget*>(listView_) : this;
    QTextDocument document;
    document.setDefaultFont(list->font());
    document.setHtml(QStringLiteral("Baseline Nodal Spacing (m)"));
    // The same allowances as for a top-level group row in fitNameColumn(); a change to one belongs
    // in the other.
    const int names = static_cast<int>(std::ceil(document.idealWidth())) + 2 + 20;
    int values = 0;
    for (const char* text : {"0 water regimes assigned...", "0 materials assigned..."})
        values = std::max(values, valueWidth(QString::fromLatin1(text)));
    const int frame = listView_ ? 2 * listView_->frameWidth() : 0;
    const int chrome = frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    return std::max(sizeHint().width(), names + values + chrome);
}

int PropertyEditor::valueWidth(const QString& text) const {
    // The delegate draws a value inside a margin on either side; one pixel more for the grid line.
    const QWidget* list = listView_ ? static_cast<const QWidget*>(listView_) : this;
    // With a style margin of 2 this is 3, so a text 100 pixels wide needs 100 + 6 + 1 = 107.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

void PropertyEditor::fitNameColumn() {
    int widest = 0;
    for (const QModelIndex& index : model_->columnIndexList(0)) {
        ListItem* row = model_->item(index);
        // The root and the children of a closed row are not drawn, so their names do not count.
        if (!row || row == model_->root() ||
            (index.parent().isValid() && !listView_->isExpanded(index.parent())))
            continue;
        // The number of ancestors gives the indentation: two levels down at 20 pixels a level, a
        // name starts 40 pixels further in.
        int depth = 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        // As the delegate paints the name: rich text moved in by one pixel, a group's open mark
        // at its right end.
        QTextDocument document;
        document.setDefaultFont(listView_->font());
        document.setHtml(row->displayName());
        // A top-level group whose name measures 80.3 needs 81 + 2 + 20 = 103 pixels.
        const int needed = static_cast<int>(std::ceil(document.idealWidth())) + 2 +
                           (row->hasChildren() ? 20 : 1) + depth * listView_->indentation();
        widest = std::max(widest, needed);
    }
    // The values keep room for a short number (a longer value reads in full in its tool tip),
    // never less than the header allows; the list's width is taken less a scroll bar, whether one
    // shows or not, so that the fit never brings one.
    const int values = std::max(listView_->header()->minimumSectionSize(),
                                listView_->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 8);
    const int width = listView_->width() - 2 * listView_->frameWidth() -
                      listView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The name column takes what it needs, as far as the values allow, but not less than its first
    // width. In a width of 300 with 60 for values, a need of 220 gives 220 and a need of 260 gives
    // 240; in a width of 180 the result is 135.
    const int names = std::max(nameColumnWidth, std::min(widest, width - values));
    listView_->header()->resizeSection(0, names);
    // The value column takes the rest of the viewport as it is now, scroll bar or not.
    listView_->header()->resizeSection(1, std::max(values, listView_->viewport()->width() - names));
}

bool PropertyEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listView_->viewport() && event->type() == QEvent::Resize)
        fitNameColumn();
    // The resize is just observed; the event still goes on to the list.
    return QDockWidget::eventFilter(watched, event);
}

QModelIndex PropertyEditor::findProperty(const QString& name) {
    const std::function<QModelIndex(const QModelIndex&)> search = [&](const QModelIndex& parent) {
        for (int r = 0; r < model_->rowCount(parent); ++r) {
            const QModelIndex index = model_->index(r, 0, parent);
            ListItem* row = model_->item(index);
            // Opening the row runs the list's toggleExpanded(), which makes the children the
            // recursion then reads. Rows opened on the way stay open after the search.
            if (row->hasChildren() && !listView_->isExpanded(index))
                listView_->expand(index); // populates the row
            if (row->displayName() == name)
                return index;
            if (const QModelIndex found = search(index); found.isValid())
                return found;
        }
        return QModelIndex();
    };
    const QModelIndex found = search(QModelIndex());
    if (found.isValid()) {
        const QRect value = listView_->visualRect(found.sibling(found.row(), 1));
        // The cell's rectangle is in viewport coordinates while the pointer is placed on the
        // screen, hence the mapping.
        QCursor::setPos(listView_->viewport()->mapToGlobal(value.center()));
    }
    return found;
}

bool PropertyEditor::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        // The mouse buttons are read from the application, as a key event carries none.
        if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier) &&
            (buttons & Qt::LeftButton) && (buttons & Qt::RightButton)) {
            // The first row's name is offered as the starting text; an empty list offers an empty
            // one.
            const QString first =
                model_->rowCount() > 0 ? model_->item(model_->index(0, 0))->displayName() : QString();
            bool accepted = false;
            const QString name =
                QInputDialog::getText(this, propertyEditorTr("PE"), propertyEditorTr("Property Name:"),
                                      QLineEdit::Normal, first, &accepted);
            if (accepted && !name.isEmpty())
                findProperty(name);
        }
    }
    // The key press goes on to the dock even after the dialog was shown.
    return QDockWidget::event(event);
}

void PropertyEditor::details(const QModelIndex& index) {
    // With no current row, as after a rebuild, the pane keeps its last text.
    if (index.isValid())
        setDetails(model_->item(index)->details());
}

void PropertyEditor::selectProject() {
    // Cleared first so that the project ends up as the sole selection; with no project open the
    // selection is just left empty.
    kfx::shownSelection().clear();
    if (kfx::Project* p = editorProject())
        kfx::shownSelection().select(p);
}

void PropertyEditor::selectSettings() { kfx::shownSelection().clear(); }

void PropertyEditor::sortAlphabetical() {
    if (categorizedSort()) {
        categorizedSort() = false;
        // Choosing again also ends the view of a single object: the whole class is shown and
        // stepping starts from the first. Asking for the order already set does nothing, so it
        // keeps that view.
        chooseType();
    }
}

void PropertyEditor::sortCategorized() {
    if (!categorizedSort()) {
        categorizedSort() = true;
        chooseType();
    }
}

void PropertyEditor::resetUi() {
    setWindowTitle(propertyEditorTr("Property Editor"));
    update();
}

// Repaints the rows as they stand; unlike update() it builds none, so open groups, the scroll
// position and the chooser are left alone.
void PropertyEditor::refresh() { listView_->refreshView(); }

} // namespace ovk
