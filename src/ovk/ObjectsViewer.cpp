/*
 * Shows a container's objects in one of three list views, which share a single model and a single
 * cell editor, and keeps the picked rows in step with the application's selection. setContainer
 * fills a model and hands it to the current view, so it has to run before there is anything to
 * pick or edit. From there control runs both ways: a mouse or key release in a list rebuilds the
 * application's selection through selectObjects, and updateSelection marks the rows of the
 * selected objects. The viewer owns the model and must take it out of the views before deleting
 * it.
 */
#include "ovk/ObjectsViewer.h"

#include "kfx/app/Application.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/selection/Selection.h"
#include "ovk/Form.h"
#include "ovk/GeometryEditor.h"
#include "ovk/ObjectsModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace ovk {

namespace {

QString objectsViewerTr(const char* text) { return QCoreApplication::translate("ovk::ObjectsViewer", text); }

/// The icons' first grid cell, and the room kept between a name and the cell's edges.
const QSize iconsGridSize(60, 100);
constexpr int iconsSpacing = 20;
constexpr int iconsTextMargin = 3;

// Null both when there is no application and when its current form is of another kind, so callers
// test the answer before use.
Form* objectsViewerForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

} // namespace

void offerPendingCoordinates() {
    Form* form = objectsViewerForm();
    // Typed coordinates belong to one object, so with none or several selected there is nothing to
    // offer.
    if (form && kfx::shownSelection().size() == 1)
        if (auto* coordinates = dynamic_cast<GeometryEditor*>(form->geometryEditor()))
            coordinates->askToApplyChanges();
}

// ---------------------------------------------------------------------------------------------
// Cell editor

QWidget* ObjectsModelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    // The model is null until setContainer hands one over, since the viewer builds the delegate
    // without it.
    kfx::Object* object = model_ ? model_->objectAt(index) : nullptr;
    if (!object)
        return nullptr;
    const auto& columns = model_->columnAttributes();
    // This test also guards the indexing below: a column past the attributes leaves here. A row of
    // another class gets a line edit in column 0 and no editor in column 1.
    if (index.column() >= static_cast<int>(columns.size()) || !object->isA(model_->shownClass()))
        return index.column() == 0 ? new QLineEdit(parent) : nullptr;
    const kfx::ExplorerAttrib* attribute = columns[static_cast<std::size_t>(index.column())];
    // Read-only is tested before the type, so a read-only flag gets a line edit, not a combo box.
    // setModelData sees that edit's read-only mark and writes nothing back.
    if (attribute->isReadOnly() || attribute->isReadOnlyFor(object)) {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }
    // A locked object shows its values without taking new ones; a choice column keeps its list.
    if (attribute->type() == kfx::InterfaceAttrib::BoolValue) {
        // The box is still empty here; setEditorData puts in its items. Disabling it is what makes
        // setModelData skip a locked object.
        auto* combo = new QComboBox(parent);
        combo->setEnabled(!object->isLocked());
        return combo;
    }
    if (attribute->columnKind() == 2)
        return new QComboBox(parent);
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // The mark does more than block typing: setModelData tests it and leaves a locked object's
    // value alone.
    edit->setReadOnly(object->isLocked());
    return edit;
}

// The kind of widget createEditor made decides how the value is loaded, so a new kind of editor
// needs a branch here and in setModelData.
void ObjectsModelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant shown = index.data(Qt::DisplayRole);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(shown.toString());
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    // Qt may call this again for an open editor when the model's data changes; without clearing,
    // the items would be listed twice.
    combo->clear();
    const kfx::ExplorerAttrib* attribute =
        model_->columnAttributes()[static_cast<std::size_t>(index.column())];
    if (attribute->columnKind() == 2) {
        combo->addItems(attribute->enumItems(model_->objectAt(index)));
        // findText answers -1 for a value that is not among the items, which leaves the box with
        // no current item. Case counts: "red" does not find "Red".
        combo->setCurrentIndex(combo->findText(shown.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
        combo->addItems({objectsViewerTr("False"), objectsViewerTr("True")});
        // The order of the two items is a contract with setModelData, which reads index 1 as true.
        combo->setCurrentIndex(shown.toBool() ? 1 : 0);
    }
}

void ObjectsModelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    QVariant value;
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->isReadOnly())
            return;
        value = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (!combo->isEnabled())
            return;
        const auto& columns = model_->columnAttributes();
        // The column is checked against the attributes before it is used as an index. A choice
        // writes back its text, a flag a bool: with "True" picked the index is 1, so the value is
        // true.
        const bool choice = index.column() < static_cast<int>(columns.size()) &&
                            columns[static_cast<std::size_t>(index.column())]->columnKind() == 2;
        value = choice ? QVariant(combo->currentText()) : QVariant(combo->currentIndex() == 1);
    } else {
        return;
    }
    model->setData(index, value, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------------
// List views

ObjectsListView::ObjectsListView(int type, QWidget* parent) : QListView(parent), type_(type) {
    // Details are the one view where several rows can be picked by hand; they keep QListView's
    // plain list mode.
    if (type == ObjectsViewer::DetailsViewer) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(false);
    } else {
        const bool icons = type == ObjectsViewer::IconsViewer;
        setViewMode(QListView::IconMode);
        setIconSize(icons ? QSize(50, 50) : QSize(80, 50));
        // For icons this is only the starting size; fitGridToNames enlarges it once a model is
        // set.
        setGridSize(icons ? iconsGridSize : QSize(80, 100));
        setSpacing(icons ? iconsSpacing : 10);
        setMovement(QListView::Snap);
        setTextElideMode(icons ? Qt::ElideNone : Qt::ElideRight);
        if (icons)
            setWrapping(true);
        setWordWrap(true);
        setLayoutMode(QListView::Batched);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Must follow setMovement: in QListView, any movement but Static turns dragging on as
        // well.
        setDragEnabled(false);
        if (!icons) {
            setFont(QFont(QStringLiteral("lucida"), 8));
            setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
            setMinimumWidth(100);
        }
    }
    setAcceptDrops(false);
    setDropIndicatorShown(false);
}

void ObjectsListView::setModel(QAbstractItemModel* newModel) {
    QAbstractItemModel* old = model();
    QListView::setModel(newModel);
    // The view has let go of the old model; what is left of it here is the fitting below.
    if (old && old != newModel)
        disconnect(old, nullptr, this, nullptr);
    // Setting the same model again stops here, so the connections below are not made twice.
    if (!newModel || newModel == old || type_ != ObjectsViewer::IconsViewer)
        return;
    connect(newModel, &QAbstractItemModel::modelReset, this, &ObjectsListView::fitGridToNames);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &ObjectsListView::fitGridToNames);
    connect(newModel, &QAbstractItemModel::rowsInserted, this, &ObjectsListView::fitGridToNames);
    connect(newModel, &QAbstractItemModel::dataChanged, this, &ObjectsListView::fitGridToNames);
    // The model may come already filled, as it does from setContainer, and then no signal would
    // start the first fitting.
    fitGridToNames();
}

void ObjectsListView::fitGridToNames() {
    if (type_ != ObjectsViewer::IconsViewer || !model())
        return;
    const QFontMetrics metrics(font());
    // A widest word of 64 pixels gives a width of 64 + 2 * 3 = 70 and, further down, a spacing of
    // 60 + 20 - 70 = 10. From a width of 78 on the spacing stays at 2.
    int width = iconsGridSize.width();
    for (int r = 0; r < model()->rowCount(); ++r)
        for (const QString& word :
             model()->index(r, 0).data().toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            width = std::max(width, metrics.horizontalAdvance(word) + 2 * iconsTextMargin);
    // Heights need a second pass, because how a name wraps depends on the final width. A name 48
    // pixels tall under a 50 pixel icon needs 50 + 48 + 6 + 4 = 108, which is over the first 100.
    int height = iconsGridSize.height();
    for (int r = 0; r < model()->rowCount(); ++r) {
        const QRect text =
            metrics.boundingRect(QRect(0, 0, width - 2 * iconsTextMargin, 10000),
                                 Qt::AlignHCenter | Qt::TextWordWrap, model()->index(r, 0).data().toString());
        height = std::max(height, iconSize().height() + text.height() + 2 * iconsTextMargin + 4);
    }
    // The room between cells gives way first, so that a row keeps as many icons as it can.
    const int spacing = std::max(2, iconsGridSize.width() + iconsSpacing - width);
    // Both setters make the view lay out its items again, so they are called only when a value
    // really changes.
    if (gridSize() != QSize(width, height))
        setGridSize(QSize(width, height));
    if (this->spacing() != spacing)
        setSpacing(spacing);
}

void ObjectsListView::setObjectsDragEnabled(bool enabled) {
    // The flag is recorded for details too, though only the two grids act on it.
    BaseObjectsViewer::setObjectsDragEnabled(enabled);
    if (type_ != ObjectsViewer::DetailsViewer)
        setDragEnabled(enabled);
}

void ObjectsListView::setObjectsDropEnabled(bool enabled) {
    BaseObjectsViewer::setObjectsDropEnabled(enabled);
    if (type_ != ObjectsViewer::DetailsViewer) {
        setAcceptDrops(enabled);
        setDropIndicatorShown(enabled);
    }
}

void ObjectsListView::selectObjects() {
    auto* objects = dynamic_cast<ObjectsModel*>(model());
    if (!selectionModel() || !objects)
        return;
    // The walk works on this copy, so changes to the view's own selection in the meantime do not
    // disturb it.
    const QModelIndexList picked = selectionModel()->selectedIndexes();
    show();
    Form* form = objectsViewerForm();
    if (form)
        form->disconnectedSelectionExplorers();
    // The form's two calls bracket the rebuild. The loop below ends with break, not return, so
    // that the second call still runs.
    kfx::Selection& selection = kfx::shownSelection();
    selection.clear();
    for (const QModelIndex& index : picked) {
        if (type_ != ObjectsViewer::DetailsViewer) {
            objects->setCopyDropsAllowed(true);
            // A pick the grid no longer holds ends the walk; what was picked before it stays.
            if (index.row() >= objects->rowCount()) {
                if (kfx::Application* application = kfx::Application::instance())
                    application->messageBox(type_ == ObjectsViewer::IconsViewer
                                                ? objectsViewerTr("can't select multi select")
                                                : objectsViewerTr("Cannot select 'multi select"),
                                            kfx::InformationMessage, kfx::OkButton);
                break;
            }
        }
        // Several indexes can stand for one object, hence the contains test; an index without an
        // object is passed over.
        kfx::Object* object = objects->objectAt(index);
        // The object selects itself, so that its view shows it selected in the design view too.
        if (object && !selection.contains(object))
            object->select();
    }
    // Called once, after the walk, when the selection is complete.
    selection.update();
    if (form)
        form->connectedSelectionExplorers();
}

void ObjectsListView::mousePressEvent(QMouseEvent* event) {
    // Has to come first, while the old selection still stands: the offer depends on exactly one
    // object being selected.
    offerPendingCoordinates();
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Clearing the explorers can take this list's mark away as well, so the pressed row is
        // selected again afterwards. The application's selection changes only on release.
        if (Form* form = objectsViewerForm())
            form->clearSelectionInExplorers();
        if (currentIndex().isValid())
            selectionModel()->select(currentIndex(), QItemSelectionModel::Select);
    }
}

void ObjectsListView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so that the view's own selection is settled before selectObjects
    // reads it.
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        selectObjects();
}

void ObjectsListView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    selectObjects();
}

void ObjectsListView::startDrag(Qt::DropActions actions) {
    if (type_ != ObjectsViewer::ThumbnailsViewer) {
        QListView::startDrag(actions);
        return;
    }
    // A thumbnail dragged away stays where it is.
    const QModelIndexList picked = selectedIndexes();
    if (picked.isEmpty() || !model())
        return;
    // The result of exec is ignored, so no row is removed here; the base class may remove the
    // dragged rows after a move. The drag takes ownership of the mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(picked));
    drag->exec(actions);
}

// ---------------------------------------------------------------------------------------------
// Objects view

ObjectsViewer::ObjectsViewer(QWidget*, int type) : QWidget(nullptr), type_(type) {
    // Setting a delegate on a view does not pass ownership, so the viewer is its parent and one
    // instance serves all three lists.
    delegate_ = new ObjectsModelDelegate(nullptr, this);
    details_ = new ObjectsListView(DetailsViewer, this);
    icons_ = new ObjectsListView(IconsViewer, this);
    thumbnails_ = new ObjectsListView(ThumbnailsViewer, this);
    for (ObjectsListView* view : {details_, icons_, thumbnails_})
        view->setItemDelegate(delegate_);
    showCurrentView();
}

ObjectsViewer::~ObjectsViewer() {
    // The lists are children and outlive this body, as QWidget's destructor deletes them later;
    // they must let go of the model before it is deleted.
    for (ObjectsListView* view : {details_, icons_, thumbnails_})
        if (view && view->model() == model_)
            view->setModel(nullptr);
    delete model_;
}

ObjectsListView* ObjectsViewer::currentView() const {
    switch (type_) {
    case DetailsViewer:
        return details_;
    case IconsViewer:
        return icons_;
    case ThumbnailsViewer:
        return thumbnails_;
    // No view belongs to other values, and callers test for null.
    default:
        return nullptr;
    }
}

bool ObjectsViewer::isCurrentViewVisible() const {
    // isVisible() is also false while a parent is hidden, so this answers for what is really on
    // screen, not for the chosen type.
    const ObjectsListView* view = currentView();
    return view && view->isVisible();
}

void ObjectsViewer::setViewType(int type) {
    type_ = type;
    const int shown = type == DetailsViewer || type == IconsViewer ? type : ThumbnailsViewer;
    details_->setVisible(shown == DetailsViewer);
    icons_->setVisible(shown == IconsViewer);
    thumbnails_->setVisible(shown == ThumbnailsViewer);
}

QItemSelectionModel* ObjectsViewer::selectionModel() const {
    const ObjectsListView* view = currentView();
    return view ? view->selectionModel() : nullptr;
}

void ObjectsViewer::setCurrentViewEnabled(bool enabled) {
    if (ObjectsListView* view = currentView())
        view->setEnabled(enabled);
}

void ObjectsViewer::setObjectsDragEnabled(bool enabled) {
    for (ObjectsListView* view : {details_, icons_, thumbnails_})
        view->setObjectsDragEnabled(enabled);
}

void ObjectsViewer::setContainer(kfx::Object* container, const std::vector<kfx::Id>& identities,
                                 const kfx::Id& shown, ObjectsModel* model, void*) {
    identities_ = identities;
    shown_ = shown;
    container_ = container;
    ObjectsModel* old = model_;
    // The viewer takes ownership of a model passed in: the next call with another model, or the
    // destructor, deletes it.
    model_ = model ? model : new ObjectsModel(nullptr);
    // The order matters: the model learns its container before it is filled, the delegate gets it
    // before a cell can be edited, and the view receives it complete.
    model_->setContainer(container, identities, shown, type_);
    delegate_->setModel(model_);
    model_->fill();
    if (ObjectsListView* view = currentView())
        view->setModel(model_);
    // Passing the current model again only refills it. Otherwise a list that was current earlier
    // may still hold the old model, for example icons after a change to details, so each one is
    // checked before the delete.
    if (old && old != model_) {
        for (ObjectsListView* view : {details_, icons_, thumbnails_})
            if (view->model() == old)
                view->setModel(nullptr);
        delete old;
    }
}

void ObjectsViewer::updateSelection() {
    QItemSelectionModel* selection = selectionModel();
    // Only the view current during setContainer received the model; indexes of model_ mean nothing
    // to a list that holds another one.
    if (!selection || !model_ || currentView()->model() != model_)
        return;
    currentView()->clearSelection();
    selection->clear();
    // Objects of other classes than the shown one are left out. Selecting through the selection
    // model bypasses the view's single selection mode, so a grid can mark several objects here.
    for (kfx::Object* object : kfx::shownSelection())
        if (object && object->isA(shown_))
            for (const QModelIndex& index : model_->indexOf(object))
                selection->select(index, QItemSelectionModel::Select);
}

void ObjectsViewer::selectObjects() {
    if (ObjectsListView* view = currentView())
        view->selectObjects();
}

} // namespace ovk
