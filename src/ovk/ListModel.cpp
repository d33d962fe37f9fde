/*
 * Builds the two-column tree of property rows that Qt views read, and rebuilds it whenever
 * update() runs. That method picks the objects, merges their descriptors with commonAttributes(),
 * sorts them by group and hands the top-level ones to addNode(), which makes ListItem rows under
 * the root. A valid index carries its ListItem pointer, so rows may be deleted only inside a model
 * reset. attributes_ must be filled before the rows are made, since addNode() reads it to leave
 * out labels already listed.
 */
#include "ovk/ListModel.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/selection/Selection.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/PropertyEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <algorithm>
#include <map>

namespace ovk {

namespace {

QString listModelTr(const char* text) { return QCoreApplication::translate("ovk::ListModel", text); }

/// An object's property descriptors, static and dynamic, each once.
std::vector<kfx::PEAttrib*> objectAttributes(const kfx::Object* object) {
    std::vector<kfx::PEAttrib*> result;
    if (!object)
        return result;
    kfx::PEAttributes list;
    object->peAttributesFor(list);
    kfx::PEAttributes dynamic;
    object->dynamicPEAttributes(dynamic);
    // A dynamic row the object's class filters out (a vertex's coordinates on a solid) is neither
    // listed nor read.
    for (kfx::PEAttrib* a : dynamic)
        if (a && a->isAvailable(object))
            list.push_back(a);
    // Duplicates are dropped by pointer, so two separate descriptors with the same label both
    // stay.
    for (kfx::PEAttrib* a : list)
        if (a && std::find(result.begin(), result.end(), a) == result.end())
            result.push_back(a);
    return result;
}

// Descriptors of different objects are matched by this text and not by pointer. The separator
// character keeps pairs apart that would otherwise join alike: "ab" with "c" and "a" with "bc"
// would both give "abc".
QString attributeKey(const kfx::PEAttrib* a) {
    return a->displayName().toQString() + QLatin1Char('\x1f') + a->description().toQString();
}

} // namespace

ListModel::ListModel(PropertyEditor* editorOfModel)
    : editor(editorOfModel), root_(std::make_unique<ListItem>(this)) {}

ListModel::~ListModel() = default;

ListItem* ListModel::item(const QModelIndex& index) const {
    // The cast relies on the index having been made by this model, whose createIndex() calls store
    // a ListItem pointer. An index from a proxy model would be misread.
    return index.isValid() ? static_cast<ListItem*>(index.internalPointer()) : root_.get();
}

QModelIndex ListModel::indexOf(const ListItem* row, int column) const {
    if (!row || row == root_.get() || row->row() < 0)
        return {};
    return createIndex(row->row(), column, const_cast<ListItem*>(row));
}

QModelIndex ListModel::index(int row, int column, const QModelIndex& parent) const {
    ListItem* child = item(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ListModel::parent(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    ListItem* up = item(index)->parentRow();
    if (!up || up == root_.get())
        return {};
    // Children hang from column 0, the usual Qt convention, so the parent index names column 0
    // whichever column was asked about.
    return createIndex(up->row(), 0, up);
}

int ListModel::rowCount(const QModelIndex& parent) const { return item(parent)->rowCount(); }

int ListModel::columnCount(const QModelIndex&) const { return 2; }

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // A name or value cut off by a narrow dock reads in full in its tool tip.
    if (index.isValid() && role == Qt::ToolTipRole && item(index) != root())
        return index.column() == 0 ? item(index)->displayName() : item(index)->displayText();
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // The display role gives no name; in this model the label is served through the tool tip role
    // only.
    if (index.column() == 0)
        return QString();
    if (index.column() == 1)
        return item(index)->displayText();
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return listModelTr("Property");
    if (section == 1)
        return listModelTr("Value");
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled;
}

std::vector<kfx::PEAttrib*> ListModel::commonAttributes(const std::vector<kfx::Object*>& objects) {
    std::vector<const kfx::Object*> present;
    for (const kfx::Object* o : objects)
        if (o)
            present.push_back(o);
    if (present.empty())
        return {};
    std::vector<kfx::PEAttrib*> first = objectAttributes(present.front());
    if (present.size() == 1)
        return first;
    std::map<QString, int> counts;
    for (const kfx::Object* o : present) {
        // A key counts once per object. Without this, an object listing the same key twice would
        // bring the count to 2, and in a pair of objects the key would pass as common though the
        // other lacks it.
        std::map<QString, bool> seen;
        for (const kfx::PEAttrib* a : objectAttributes(o))
            if (!seen[attributeKey(a)]) {
                seen[attributeKey(a)] = true;
                ++counts[attributeKey(a)];
            }
    }
    // The pointers returned come from the first object's list; the other objects only decide which
    // of them stay.
    std::vector<kfx::PEAttrib*> result;
    for (kfx::PEAttrib* a : first)
        if (counts[attributeKey(a)] == static_cast<int>(present.size()))
            result.push_back(a);
    return result;
}

void ListModel::sortByGroupKey(std::vector<kfx::PEAttrib*>& attributes) {
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const kfx::PEAttrib* a, const kfx::PEAttrib* b) {
                         return a->group().toQString().toUpper() < b->group().toQString().toUpper();
                     });
}

void ListModel::getAttributes(const std::vector<kfx::Object*>& objects, kfx::PEAttributes& into) {
    into.clear();
    for (kfx::PEAttrib* a : commonAttributes(objects))
        into.push_back(a);
}

// Returns the row made, or for a followed object pointer the result of its last nested call; null
// means that no row came of it. No model signals are sent here, so the caller has to bracket the
// call with a reset, as update() does.
ListItem* ListModel::addNode(kfx::PEAttrib* attribute, const std::vector<kfx::Object*>& objects,
                             ListItem* parentRow) {
    if (!attribute)
        return nullptr;
    ListItem* under = parentRow ? parentRow : root_.get();
    if (attribute->groupType() == kfx::PEAttrib::ObjectPointer && !attribute->isLink()) {
        // The referenced object's properties take the place of the pointer's own row.
        const std::vector<kfx::Object*> found = ListItem::targets(attribute, objects);
        // The first target alone decides which descriptors appear, while the rows are set on all
        // the targets. With no target the list holds a single null, which commonAttributes()
        // skips, so no row results.
        std::vector<kfx::PEAttrib*> common = commonAttributes({found.empty() ? nullptr : found.front()});
        sortByGroupKey(common);
        // The referenced objects' rows are locked when a shown object is.
        const bool shownLocked = std::any_of(objects.begin(), objects.end(),
                                             [](const kfx::Object* o) { return o && o->isLocked(); });
        ListItem* last = nullptr;
        for (kfx::PEAttrib* a : common) {
            const QString label = a->displayName().toQString();
            // A label already gathered for the shown objects is not repeated. The test also ends
            // the recursion when a target offers a pointer under a label that is already listed.
            if (a->parentGroup() ||
                std::any_of(attributes_.begin(), attributes_.end(), [&label](const kfx::PEAttrib* b) {
                    return b->displayName().toQString() == label;
                }))
                continue;
            last = addNode(a, found, under);
            if (last && shownLocked)
                last->inheritLock(true);
        }
        return last;
    }
    auto* row = new ListItem(under, attribute, true);
    if (!row->attribute()) { // a descriptor that cannot be copied is not shown
        delete row;
        return nullptr;
    }
    row->setObjects(objects);
    if (parentRow)
        row->inheritLock(parentRow->isLocked());
    // The model has no view to expand, so a row that should start open is only noted by name in
    // the editor.
    if (row->hasChildren() && attribute->isExpanded() && editor)
        editor->expandedNames << row->displayName();
    return row;
}

// Walks depth first, each row ahead of its children: a root with rows A (child A1) and B gives
// root, A, A1, B. The root is listed at row 0 although indexOf() has no index for it, so callers
// have to expect that extra first entry.
QModelIndexList ListModel::collectIndexes(ListItem* row, int column, QModelIndexList into) {
    if (column <= 2 && row) {
        into << (row == root_.get() ? createIndex(0, column, row) : createIndex(row->row(), column, row));
        for (int i = 0; i < row->childCount(); ++i)
            into = collectIndexes(row->child(i), column, into);
    }
    return into;
}

QModelIndexList ListModel::columnIndexList(int column) { return collectIndexes(root_.get(), column, {}); }

void ListModel::update() {
    if (!editor)
        return;
    editor->delegate()->closeCurrentEditor();
    const std::vector<kfx::Object*>* shown = editor->shownObjects();
    // Declared out here because shown may point to it until the end of the method.
    std::vector<kfx::Object*> projectOnly;
    if (!shown)
        return;
    if (shown->empty()) {
        kfx::Application* application = kfx::Application::instance();
        if (application && application->project()) {
            projectOnly.push_back(application->project());
            shown = &projectOnly;
        }
    }
    // The old rows are deleted within a reset, so that views drop the indexes that hold their
    // pointers.
    beginResetModel();
    root_->deleteChildren();
    endResetModel();
    editor->setDetails(QString());

    std::vector<kfx::PEAttrib*> gathered;
    const bool selection = !kfx::shownSelection().isEmpty();
    // With nothing selected or one object shown, the shown list itself is used. With several, a
    // chooser index above 0 takes the first shown object, and otherwise the properties shared by
    // the whole selection are taken.
    if (!selection || shown->size() == 1)
        gathered = commonAttributes(*shown);
    else if (editor->chooser()->currentIndex() > 0)
        gathered = commonAttributes({shown->empty() ? nullptr : shown->front()});
    else
        gathered = commonAttributes(kfx::shownSelection().objects());
    sortByGroupKey(gathered);
    attributes_.clear();
    attributes_.insert(attributes_.end(), gathered.begin(), gathered.end());

    beginResetModel();
    for (kfx::PEAttrib* a : gathered) {
        // A descriptor with a parent group gets no row here, but its label stays in attributes_
        // and still blocks an equal one in addNode().
        if (a->parentGroup())
            continue;
        addNode(a, *shown);
    }
    endResetModel();
}

} // namespace ovk
