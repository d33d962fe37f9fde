/*
 * Lists the children of a part or project for an explorer view, edits them in place and carries
 * them through drag and drop. The objects, positions and pictures lie in three parallel vectors,
 * so each insertion or removal must touch all three at the same index between the begin and end
 * calls of the model. Filling uses the shown object, while the columns come from the class given
 * with the container. Dragged rows are written as records of picture, position, key and process
 * number, and a drop turns the keys back into objects. An edit may first have to unlock the
 * project, which can replace both the object and the rows.
 */
#include "ovk/ObjectsModel.h"

#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Exception.h"
#include "ovk/Form.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIcon>
#include <QMimeData>

namespace ovk {

namespace {

QString objectsModelTr(const char* text) { return QCoreApplication::translate("ovk::ObjectsModel", text); }

void objectsModelWarning(const QString& text) {
    // Without an application object the warning is dropped silently.
    if (kfx::Application* application = kfx::Application::instance())
        application->messageBox(text, kfx::WarningMessage);
}

kfx::Project* objectsModelProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->project() : nullptr;
}

} // namespace

ObjectsModel::ObjectsModel(kfx::Object* shown) : shown_(shown) {}

ObjectsModel::~ObjectsModel() = default;

void ObjectsModel::setContainer(kfx::Object* root, const std::vector<kfx::Id>& identities,
                                const kfx::Id& type, int viewerType) {
    root_ = root;
    identities_ = identities;
    type_ = type;
    viewerType_ = viewerType;
    // A null container leaves the columns of the previous class in place.
    if (root_)
        setColumns(type);
}

QPoint ObjectsModel::nextPosition(const QPoint& position, bool first) {
    if (first)
        return {0, 0};
    return position.x() >= 5 ? QPoint(1, position.y() + 1) : QPoint(position.x() + 1, position.y());
}

void ObjectsModel::clearRows() {
    // An empty list would announce the removal of rows 0 to -1, which is not a valid range.
    if (objects_.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(objects_.size()) - 1);
    objects_.clear();
    positions_.clear();
    pixmaps_.clear();
    endRemoveRows();
}

void ObjectsModel::appendRow(kfx::Object* object, const QPoint& position, const QPixmap& picture) {
    // The row number is taken before the vectors grow, as it has to be announced before the
    // change.
    const int row = static_cast<int>(objects_.size());
    beginInsertRows(QModelIndex(), row, row);
    objects_.push_back(object);
    positions_.push_back(position);
    pixmaps_.push_back(picture);
    endInsertRows();
}

// Null stands for a row outside the list, so callers test the result instead of the range.
kfx::Object* ObjectsModel::objectAt(int row) const {
    return row >= 0 && row < static_cast<int>(objects_.size()) ? objects_[static_cast<std::size_t>(row)]
                                                               : nullptr;
}

QModelIndexList ObjectsModel::indexOf(const kfx::Object* object) const {
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] == object)
            return {index(static_cast<int>(i), 0)};
    return {};
}

void ObjectsModel::fill() {
    // The old rows go first, so a null object, or one that is neither a part nor a project, ends
    // with an empty list.
    clearRows();
    if (!shown_)
        return;
    std::vector<kfx::Object*> children;
    if (auto* part = dynamic_cast<kfx::Part*>(shown_)) {
        // The order of the containers is the order of the rows: points, lines, facets, solids,
        // shapes, then the sub-parts.
        for (auto* shapes : std::initializer_list<decltype(part->pointsContainer())>{
                 part->pointsContainer(), part->linesContainer(), part->facetsContainer(),
                 part->solidsContainer(), part->shapesContainer()})
            if (shapes)
                for (kfx::Shape* shape : shapes->elements())
                    children.push_back(shape);
        if (part->partsContainer())
            for (kfx::Part* sub : part->partsContainer()->elements())
                children.push_back(sub);
    } else if (auto* project = dynamic_cast<kfx::Project*>(shown_)) {
        for (kfx::Part* sub : project->userParts())
            children.push_back(sub);
    }
    const QPixmap picture(QStringLiteral(":icons/sourceMaterial.png"));
    QPoint position;
    for (std::size_t i = 0; i < children.size(); ++i) {
        position = nextPosition(position, i == 0);
        appendRow(children[i], position, picture);
    }
}

void ObjectsModel::setColumns(const kfx::Id& type) {
    kfx::Object* prototype = kfx::Prototype::instance().prototype(type);
    // A class without a prototype keeps the columns set before, since the return comes ahead of
    // the clearing.
    if (!prototype)
        return;
    columns_.clear();
    kfx::ExplorerAttributes list;
    prototype->explorerAttributesFor(list);
    columns_.assign(list.begin(), list.end());
}

int ObjectsModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children; a count for a valid parent would make a view treat the list as a
    // tree.
    return parent.isValid() ? 0 : static_cast<int>(objects_.size());
}

int ObjectsModel::columnCount(const QModelIndex&) const {
    if (viewerType_ == DetailsView)
        return static_cast<int>(columns_.size());
    return viewerType_ == IconsView || viewerType_ == ThumbnailsView ? 1 : 0;
}

QVariant ObjectsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const bool inRange = row >= 0 && row < static_cast<int>(objects_.size());
    if (role == Qt::DecorationRole)
        return index.column() == 0 && inRange ? QVariant(QIcon(pixmaps_[static_cast<std::size_t>(row)].scaled(
                                                    60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation)))
                                              : QVariant();
    // The full-size picture and, under the next role, the grid position are what mimeData reads
    // back to write a drag record.
    if (role == Qt::UserRole)
        return inRange ? pixmaps_[static_cast<std::size_t>(row)] : QPixmap();
    if (role == Qt::UserRole + 1)
        return inRange ? positions_[static_cast<std::size_t>(row)] : QPoint();
    if (role != Qt::DisplayRole || !inRange)
        return {};
    const kfx::Object* object = objects_[static_cast<std::size_t>(row)];
    if (!object)
        return {};
    if (viewerType_ != DetailsView)
        return object->shownName();
    if (index.column() >= static_cast<int>(columns_.size()))
        throw kfx::Exception("Index out of range\n");
    // The columns belong to one class, but the list can mix classes, for example shapes and
    // sub-parts. An object of another class shows its name in the first column and nothing in the
    // others.
    if (object->isA(type_))
        return columns_[static_cast<std::size_t>(index.column())]->value(object).toQVariant();
    return index.column() == 0 ? QVariant(object->shownName()) : QVariant();
}

bool ObjectsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    kfx::Object* object = objectAt(index);
    // An unchanged value ends here, before the lock is looked at, so closing a cell editor without
    // a change does not ask the user to unlock.
    if (!object || value == data(index, Qt::DisplayRole))
        return false;
    bool unlockedNow = false;
    if (kfx::Project* project = objectsModelProject(); project && project->isLocked()) {
        bool unlocked = false;
        project->askToUnlock(unlocked);
        if (!unlocked)
            return false;
        // The row showed the solved copy, which the unlock set aside: the model as drawn changes.
        if (kfx::Application* application = kfx::Application::instance())
            object = application->drawnObjectOf(object);
        if (!object)
            return false;
        unlockedNow = true;
    }
    if (viewerType_ == IconsView) {
        object->setName(value.toString());
    } else {
        if (index.column() >= static_cast<int>(columns_.size()))
            throw kfx::Exception("Index out of range\n");
        kfx::ExplorerAttrib* attribute = columns_[static_cast<std::size_t>(index.column())];
        const QString label = attribute->label().toQString();
        // An attribute can be read-only in general or just for this object; both cases are told to
        // the user by the column's label.
        if (attribute->isReadOnly() || attribute->isReadOnlyFor(object)) {
            objectsModelWarning(objectsModelTr("\"%1\" cannot be changed here.").arg(label));
            return false;
        }
        // Read before the assignment, because the undo action needs the old value.
        const kfx::Variant before = attribute->value(object);
        if (!attribute->setValue(object, kfx::Variant(value), true)) {
            objectsModelWarning(
                objectsModelTr("The value \"%1\" was refused for \"%2\".").arg(value.toString(), label));
            return false;
        }
        // Read back rather than taken from the input, so the history records what the object
        // really holds. If the value ends up the same as before, no undo step is made.
        const kfx::Variant after = attribute->value(object);
        if (after != before) {
            kfx::shownHistory().openGroup(kfx::String(objectsModelTr("Group of actions")));
            new kfx::AttribAction(object, attribute, before, after);
            kfx::shownHistory().closeGroup();
        }
    }
    // An unlock may have refilled the rows: the row changed is the one that lists the object now.
    QModelIndex changed = index;
    if (unlockedNow) {
        const QModelIndexList rows = indexOf(object);
        // The column is kept and only the row is looked up again. An object that is no longer
        // listed gives an invalid index: no dataChanged is sent, yet the edit counts as done.
        changed = rows.isEmpty() ? QModelIndex() : this->index(rows.front().row(), index.column());
    }
    if (changed.isValid())
        emit dataChanged(changed, changed);
    kfx::Application* application = kfx::Application::instance();
    if (auto* form = application ? dynamic_cast<Form*>(application->currentForm()) : nullptr)
        form->refresh();
    return true;
}

QVariant ObjectsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && viewerType_ == DetailsView &&
        section >= 0 && section < static_cast<int>(columns_.size()))
        return columns_[static_cast<std::size_t>(section)]->label().toQString();
    return {};
}

QStringList ObjectsModel::mimeTypes() const { return {mimeType()}; }

QMimeData* ObjectsModel::mimeData(const QModelIndexList& indexes) const {
    auto* mime = new QMimeData();
    QByteArray bytes;
    // Stays true for a project that is not locked. If the user declines to unlock, the data keeps
    // its format but holds no bytes, and a reader gets no records from it.
    bool unlocked = true;
    if (kfx::Project* project = objectsModelProject(); project && project->isLocked())
        project->askToUnlock(unlocked);
    if (unlocked) {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        const qint64 process = QCoreApplication::applicationPid();
        for (const QModelIndex& index : indexes) {
            if (!index.isValid())
                continue;
            const kfx::Object* object = objectAt(index);
            // The order and the integer widths must match the reading in draggedRecords. A missing
            // object is written as key 0, which the reader rejects.
            stream << data(index, Qt::UserRole).value<QPixmap>() << data(index, Qt::UserRole + 1).toPoint()
                   << qint32(object ? object->key() : 0) << process;
        }
    }
    mime->setData(mimeType(), bytes);
    return mime;
}

bool ObjectsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                const QModelIndex& parent) {
    if (!data || !data->hasFormat(mimeType()))
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    if (column > 0)
        return false;
    if (action == Qt::MoveAction) {
        objectsModelWarning(objectsModelTr("Unable to move data."));
        return true;
    }
    if (action != Qt::CopyAction)
        return true;
    // A drop on a row inserts before that row, a drop between rows uses the given row, and a drop
    // on empty space, where row is -1, appends. With 4 rows, a given row of 9 is cut to 4, the
    // end.
    int at = parent.isValid() ? parent.row()
                              : (row >= 0 ? std::min(row, static_cast<int>(objects_.size()))
                                          : static_cast<int>(objects_.size()));
    bool inserted = false;
    for (const DraggedRecord& record : draggedRecords(*data)) {
        // Tested against the list as it grows, so an object named twice in the same data is added
        // once.
        if (!indexOf(record.object).isEmpty()) {
            objectsModelWarning(objectsModelTr("Object already exists."));
            continue;
        }
        beginInsertRows(QModelIndex(), at, at);
        objects_.insert(objects_.begin() + at, record.object);
        positions_.insert(positions_.begin() + at, record.position);
        pixmaps_.insert(pixmaps_.begin() + at, record.picture);
        endInsertRows();
        // Moves past the row just added, so several dropped records keep their order.
        ++at;
        inserted = true;
    }
    // Called once after the whole drop, and not at all when each record was skipped.
    if (inserted)
        rowsChanged();
    return true;
}

std::vector<ObjectsModel::DraggedRecord> ObjectsModel::draggedRecords(const QMimeData& data) {
    std::vector<DraggedRecord> records;
    QByteArray bytes = data.data(mimeType());
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    const qint64 process = QCoreApplication::applicationPid();
    // The objects dragged are those of the project the window shows, named by their keys there.
    const kfx::Project* shown = objectsModelProject();
    const kfx::List& keys = shown ? *shown->keys() : *kfx::List::unplaced();
    while (!stream.atEnd()) {
        DraggedRecord record;
        qint32 key = 0;
        qint64 from = 0;
        stream >> record.picture >> record.position >> key >> from;
        // Data that breaks off in the middle of a record ends the reading; the complete records
        // before it are kept.
        if (stream.status() != QDataStream::Ok)
            break;
        // Only objects of this program, found by their key, are ever named.
        record.object = from == process && key > 0 ? keys.object(key) : nullptr;
        if (record.object)
            records.push_back(record);
    }
    return records;
}

Qt::DropActions ObjectsModel::supportedDropActions() const {
    return copyDropsAllowed_ ? Qt::CopyAction | Qt::MoveAction : Qt::MoveAction;
}

bool ObjectsModel::removeRows(int row, int count, const QModelIndex& parent) {
    const int rows = static_cast<int>(objects_.size());
    if (parent.isValid() || row >= rows || row + count <= 0)
        return false;
    // The range is cut to the list. With 5 rows, row 3 and count 4 remove rows 3 and 4; row -1 and
    // count 3 remove rows 0 and 1.
    const int first = std::max(row, 0);
    const int last = std::min(row + count - 1, rows - 1);
    beginRemoveRows(QModelIndex(), first, last);
    // The end of an erase is exclusive while last is inclusive, hence the extra 1. Only the list
    // entries go; the objects themselves are not deleted.
    objects_.erase(objects_.begin() + first, objects_.begin() + last + 1);
    positions_.erase(positions_.begin() + first, positions_.begin() + last + 1);
    pixmaps_.erase(pixmaps_.begin() + first, pixmaps_.begin() + last + 1);
    endRemoveRows();
    rowsChanged();
    return true;
}

Qt::ItemFlags ObjectsModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the empty area of the view, which has to accept drops so that
    // rows can be appended.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    // Cells are offered as editable without asking the attribute; setData is where a read-only one
    // is turned down.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
           Qt::ItemIsEnabled;
}

} // namespace ovk
