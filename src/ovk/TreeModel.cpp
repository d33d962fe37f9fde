/*
 * Presents a project's parts and shapes as a tree, with objects as rows and the attributes of one
 * chosen class as columns, and writes edited cells back to the objects. setContents() builds the
 * nodes first and then takes the columns from a representative object. An index carries a pointer
 * to its node, and the node asks its object for a value whenever one is needed, so cell values are
 * not cached. An edit enters at setData(), which checks it, asks the user, unlocks the project if
 * needed, writes the value and then announces the change.
 */
#include "ovk/TreeModel.h"

#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Exception.h"
#include "ovk/Form.h"

#include <QCoreApplication>
#include <QLocale>
#include <initializer_list>

namespace ovk {

namespace {

QString treeModelTr(const char* text) { return QCoreApplication::translate("ovk::TreeModel", text); }

[[noreturn]] void treeOutOfRange() { throw kfx::Exception("Index out of range\n"); }

// A Double equal to emptyValue stands for no value and is shown blank by data(). The type is
// tested too, so a text or an integer with the same digits is shown as it is.
bool isEmptyValue(const QVariant& value) {
    bool number = false;
    const double v = value.toDouble(&number);
    return value.type() == QVariant::Double && number && v == TreeModel::emptyValue;
}

/// The text as the value the column's type takes, read in the C locale; invalid when it is not one.
QVariant treeTypedValue(const kfx::ExplorerAttrib* attribute, const QVariant& value) {
    // Only text is converted; a value of another type passes through. In a number column " 2.5 "
    // gives 2.5 and "abc" an invalid variant; in a bool column "TRUE" and "1" give true, while
    // "yes" is invalid. Other columns keep the text with its blanks.
    if (value.type() != QVariant::String)
        return value;
    const QString text = value.toString().trimmed();
    if (attribute->type() == kfx::InterfaceAttrib::NumberValue) {
        bool ok = false;
        const double number = QLocale::c().toDouble(text, &ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (attribute->type() == kfx::InterfaceAttrib::BoolValue) {
        const QString lower = text.toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("1"))
            return true;
        if (lower == QLatin1String("false") || lower == QLatin1String("0"))
            return false;
        return {};
    }
    return value;
}

} // namespace

// Deletes the whole subtree but does not remove the node from its parent's list, so only a root or
// a node not yet appended may be deleted directly.
Tree::~Tree() {
    for (Tree* child : children_)
        delete child;
}

// Rows come in three kinds: the root, with neither parent nor object, supplies the column labels;
// an object of the chosen class shows its attribute values; another object shows its name in
// column 0 and nothing beside it.
QVariant Tree::data(int column) const {
    if (column < 0)
        return {};
    if (!parent_ && !object_) {
        if (column >= columnCount())
            return {};
        return model_->column(column)->label().toQString();
    }
    if (!object_)
        return {};
    if (object_->isA(model_->chosen_)) {
        if (column >= columnCount())
            treeOutOfRange();
        const kfx::ExplorerAttrib* attribute = model_->column(column);
        if (attribute->columnKind() == kfx::ExplorerAttrib::ReferenceColumn) {
            const kfx::Object* referenced = attribute->referencedObject(object_);
            return referenced ? QVariant(referenced->shownName()) : QVariant();
        }
        return attribute->value(object_).toQVariant();
    }
    return column == 0 ? QVariant(object_->shownName()) : QVariant();
}

int Tree::columnCount() const {
    if (!parent_ || object_)
        return static_cast<int>(model_->columns_.size());
    return 0;
}

int Tree::row() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// A node without children gives null for any row; with children, a row outside 0 to childCount() -
// 1 throws.
Tree* Tree::child(int row) const {
    if (children_.empty())
        return nullptr;
    if (row < 0 || row >= childCount())
        treeOutOfRange();
    return children_[static_cast<std::size_t>(row)];
}

// Takes ownership. A node already in another list would be deleted twice.
void Tree::appendChild(Tree* node) {
    node->parent_ = this;
    children_.push_back(node);
}

TreeModel::TreeModel() : root_(new Tree(this, nullptr)) {}

TreeModel::~TreeModel() { delete root_; }

kfx::ExplorerAttrib* TreeModel::column(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        treeOutOfRange();
    return columns_[static_cast<std::size_t>(column)];
}

void TreeModel::setContents(kfx::Project* project, const std::vector<kfx::Id>& partClasses,
                            const kfx::Id& chosen, kfx::ExplorerAttrib* filter, bool columnsFromFirstFiltered,
                            bool projectNode) {
    // The settings are stored before building because buildPartNode() reads them, and
    // firstFiltered_ is cleared so that the new tree finds its own. The old nodes are deleted, so
    // node pointers in earlier indexes are dead afterwards; the reset tells the views to drop
    // them.
    beginResetModel();
    filter_ = filter;
    columnsFromFirstFiltered_ = columnsFromFirstFiltered;
    partClasses_ = partClasses;
    chosen_ = chosen;
    project_ = project;
    firstFiltered_ = nullptr;
    delete root_;
    root_ = new Tree(this, nullptr);
    if (project_) {
        // With projectNode the project is the single top row and its parts hang below it;
        // otherwise the parts are the top rows.
        Tree* target = root_;
        if (projectNode) {
            target = new Tree(this, project_);
            root_->appendChild(target);
        }
        buildProjectNodes(project_, target);
        // Comes after the nodes, since the columns may be taken from firstFiltered_, which is
        // found while building.
        updateColumns(chosen_);
    }
    endResetModel();
}

bool TreeModel::matchesPartClass(const kfx::Object* object) const {
    return std::any_of(partClasses_.begin(), partClasses_.end(),
                       [object](const kfx::Id& id) { return object->isA(id); });
}

void TreeModel::buildProjectNodes(kfx::Project* project, Tree* target) {
    // The parts as the user made them: while solved, not the pieces a solve cut them into.
    for (kfx::Part* part : project->userParts()) {
        // Built without a parent so that it can be deleted again. A part outside the listed
        // classes is kept if it has children, as the path to them; null means the filter dropped
        // it.
        Tree* node = buildPartNode(part, nullptr);
        if (!node)
            continue;
        if (matchesPartClass(part) || node->childCount() > 0)
            target->appendChild(node);
        else
            delete node;
    }
}

Tree* TreeModel::buildPartNode(kfx::Object* object, Tree* parent) {
    // A part of the chosen class whose filter value is false is left out with everything below it.
    // The first one that passes is remembered for updateColumns(); without a filter,
    // firstFiltered_ stays null.
    if (filter_ && object->isA(chosen_)) {
        if (!filter_->value(object).toQVariant().toBool())
            return nullptr;
        if (!firstFiltered_)
            firstFiltered_ = object;
    }
    auto* node = new Tree(this, object);
    if (parent)
        parent->appendChild(node);
    auto* part = dynamic_cast<kfx::Part*>(object);
    if (!part)
        return node;
    // A sub-part outside the listed classes is skipped with all it contains, unlike a top part,
    // which may stay for its children. The call attaches the new node itself, so its result is not
    // needed.
    if (part->partsContainer())
        for (kfx::Part* sub : part->partsContainer()->elements())
            if (matchesPartClass(sub))
                buildPartNode(sub, node);
    if (!matchesPartClass(part))
        return node;
    // The order of the containers is the order of the rows, and a null container is skipped.
    // Shapes are picked by class alone; the filter is not asked.
    for (auto* shapes : std::initializer_list<decltype(part->pointsContainer())>{
             part->pointsContainer(), part->linesContainer(), part->facetsContainer(),
             part->solidsContainer(), part->shapesContainer()})
        if (shapes)
            for (kfx::Shape* shape : shapes->elements())
                if (shape->isA(chosen_))
                    node->appendChild(new Tree(this, shape));
    return node;
}

// One representative object supplies the columns: the first filtered object or the prototype of
// the class. Without one, the present columns stay.
void TreeModel::updateColumns(const kfx::Id& type) {
    if (!project_)
        return;
    kfx::Object* representative =
        columnsFromFirstFiltered_ ? firstFiltered_ : kfx::Prototype::instance().prototype(type);
    if (!representative)
        return;
    kfx::ExplorerAttributes list;
    representative->explorerAttributesFor(list);
    std::vector<kfx::ExplorerAttrib*> sorted(list.begin(), list.end());
    sortColumnsByGroup(sorted);
    beginResetModel();
    columns_ = std::move(sorted);
    endResetModel();
}

// Ignores case, and the stable sort keeps the attributes of a group in their given order: groups
// B, a, b come out as a, B, b.
void TreeModel::sortColumnsByGroup(std::vector<kfx::ExplorerAttrib*>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const kfx::ExplorerAttrib* a, const kfx::ExplorerAttrib* b) {
                         return a->group().toQString().toUpper() < b->group().toQString().toUpper();
                     });
}

// Visits a node before its children, in row order. Started at root_ it visits the root as well,
// which the callers skip because it is not a row.
void TreeModel::collect(const Tree* node, const std::function<void(const Tree*)>& visit) const {
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), visit);
}

QModelIndex TreeModel::indexOfNode(const Tree* node, int column) const {
    return createIndex(node->row(), column, const_cast<Tree*>(node));
}

// Searches the whole tree instead of stopping at the first match, so an object listed twice gives
// two indexes.
QModelIndexList TreeModel::objectIndexes(const kfx::Object* object) const {
    QModelIndexList out;
    collect(root_, [&](const Tree* node) {
        if (node != root_ && node->object() == object)
            out << indexOfNode(node, 0);
    });
    return out;
}

QModelIndexList TreeModel::columnIndexes(int column) const {
    QModelIndexList out;
    collect(root_, [&](const Tree* node) {
        if (node != root_ && node->object() && node->columnCount() > column)
            out << indexOfNode(node, column);
    });
    return out;
}

QModelIndexList TreeModel::rowIndexes(const QModelIndex& index) const {
    QModelIndexList out;
    if (const Tree* n = node(index))
        for (int c = 0; c < n->columnCount(); ++c)
            out << indexOfNode(n, c);
    return out;
}

// An invalid index gives null, not the root; index(), rowCount() and columnCount() turn it into
// root_ themselves.
Tree* TreeModel::node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Tree*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Tree* parentNode = parent.isValid() ? node(parent) : root_;
    // child() gives null when there are no children, and an index must not carry a null node, so
    // that case ends here.
    if (!parentNode || parentNode->childCount() == 0 || row < 0 || column < 0)
        return {};
    return createIndex(row, column, parentNode->child(row));
}

// Top rows report no parent, because the root is not an item of the model. Other parents are given
// in column 0, the column under which rowCount() counts children.
QModelIndex TreeModel::parent(const QModelIndex& index) const {
    const Tree* n = node(index);
    if (!n || !n->parent() || n->parent() == root_)
        return {};
    return indexOfNode(n->parent(), 0);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() > 0)
        return 0;
    const Tree* n = parent.isValid() ? node(parent) : root_;
    return n ? n->childCount() : 0;
}

int TreeModel::columnCount(const QModelIndex& parent) const {
    const Tree* n = parent.isValid() ? node(parent) : root_;
    return n ? n->columnCount() : 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const QVariant value = node(index)->data(index.column());
    return isEmptyValue(value) ? QVariant(QString()) : value;
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0)
        return {};
    return root_->data(section);
}

// The blank cells beside a plain name cannot be selected. Read-only cells are still flagged
// editable, so an attempt to change one reaches setData(), which tells the user why it is refused.
Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    const Tree* n = node(index);
    if (index.column() > 0 && n->object() && !n->object()->isA(chosen_) && !data(index).isValid())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

// Tells whether the cell already holds the value. Numbers are compared with the node's own value,
// since data() replaces emptyValue by a blank: the text "2.50" matches 2.5. Blank text is no
// number, so it falls through to the text comparison and matches a cell shown blank.
bool TreeModel::showsValue(const QModelIndex& index, const QVariant& value) const {
    const QVariant shown = data(index);
    if (const Tree* n = node(index); n && n->object() && n->object()->isA(chosen_)) {
        const QVariant typed = treeTypedValue(column(index.column()), value);
        if (typed.isValid() && typed.type() == QVariant::Double) {
            const QVariant current = n->data(index.column());
            return current.type() == QVariant::Double && current.toDouble() == typed.toDouble();
        }
        if (typed.isValid() && typed.type() == QVariant::Bool)
            return shown.toBool() == typed.toBool();
    }
    return shown.toString() == value.toString();
}

bool TreeModel::isReadOnlyCell(const QModelIndex& index) const {
    const Tree* n = node(index);
    if (!n || !n->object())
        return true;
    if (!n->object()->isA(chosen_))
        return index.column() != 0;
    const kfx::ExplorerAttrib* attribute = column(index.column());
    return attribute->isReadOnly() || attribute->isReadOnlyFor(n->object());
}

// Gives the reason the cell cannot take the value, or an empty text when the write may be tried.
// The cell is tested before the value, so typing "abc" into a read-only number column reports the
// column, not the text. The object can still turn the value down in writeTo().
QString TreeModel::refusal(const QModelIndex& index, const QVariant& value) const {
    const Tree* n = node(index);
    if (!n || !n->object())
        return treeModelTr("This cell cannot be changed.");
    if (!n->object()->isA(chosen_))
        return index.column() == 0 ? QString() : treeModelTr("This cell cannot be changed.");
    const kfx::ExplorerAttrib* attribute = column(index.column());
    const QString label = attribute->label().toQString();
    if (attribute->isReadOnly() || attribute->isReadOnlyFor(n->object()))
        return treeModelTr("\"%1\" cannot be changed here.").arg(label);
    if (!attribute->listingNote().isEmpty())
        return attribute->listingNote();
    if (!treeTypedValue(attribute, value).isValid())
        return treeModelTr("\"%1\" is not a value for \"%2\".").arg(value.toString(), label);
    return {};
}

// Does not ask, unlock or show a message; setData() does that around it. The index must name a row
// with an object.
bool TreeModel::write(const QModelIndex& index, const QVariant& value, QString* why) {
    if (showsValue(index, value))
        return true;
    return writeTo(node(index)->object(), index.column(), value, why);
}

bool TreeModel::writeTo(kfx::Object* object, int columnNumber, const QVariant& value, QString* why) {
    // A row of the solved copy that an unlock set aside (an editor opened before the unlock
    // rebuilt the rows) writes to the model as drawn.
    if (kfx::Application* application = kfx::Application::instance())
        object = application->drawnObjectOf(object);
    if (!object)
        return false;
    // Such a row has just a name to change, so columnNumber is not used.
    if (!object->isA(chosen_)) {
        object->setName(value.toString());
        return true;
    }
    kfx::ExplorerAttrib* attribute = column(columnNumber);
    // Read before the write, both for the action and to tell below whether anything changed.
    const kfx::Variant before = attribute->value(object);
    bool accepted = false;
    // An exception counts as a refusal; passing it on would skip the closeGroup() in setData().
    try {
        accepted = attribute->setValue(object, kfx::Variant(treeTypedValue(attribute, value)), true);
    } catch (const std::exception&) {
        accepted = false;
    }
    if (!accepted) {
        if (why)
            *why = treeModelTr("The value \"%1\" was refused for \"%2\".")
                       .arg(value.toString(), attribute->label().toQString());
        return false;
    }
    // Read back because the object may settle on another value. If 5 is typed over 3, a result of
    // 3 is refused, while a result of 4 is accepted and recorded as a change from 3 to 4.
    const kfx::Variant after = attribute->value(object);
    // A column whose object kept its value took nothing (a column that only lists, as a
    // boundary's loads): the value typed is refused, not dropped without a word.
    if (after == before && after != kfx::Variant(treeTypedValue(attribute, value))) {
        if (why)
            *why = treeModelTr("The value \"%1\" was refused for \"%2\".")
                       .arg(value.toString(), attribute->label().toQString());
        return false;
    }
    if (after != before)
        new kfx::AttribAction(object, attribute, before, after);
    return true;
}

QString TreeModel::columnName(const kfx::ExplorerAttrib* attribute) {
    const QString name = attribute->name();
    return name.isEmpty() ? attribute->label().toQString() : name;
}

// Only rows of the chosen class show attributes, so a plain name cell is not guarded.
bool TreeModel::isGuarded(const QModelIndex& index) const {
    const Tree* n = node(index);
    if (!n || !n->object() || !n->object()->isA(chosen_))
        return false;
    const kfx::ExplorerAttrib* attribute = column(index.column());
    return attribute->columnKind() == kfx::ExplorerAttrib::ConfirmedColumn &&
           !attribute->isChangeUnguarded(n->object());
}

// Asks for guarded cells only, and any answer but OK stops the change. Without an application
// there is no one to ask, and the change goes ahead.
bool TreeModel::confirmChange(const QModelIndex& index) const {
    if (!isGuarded(index))
        return true;
    kfx::Application* application = kfx::Application::instance();
    if (!application)
        return true;
    const QString text =
        columnName(column(index.column())) + QLatin1Char('\n') + node(index)->object()->shownName();
    return application->messageBox(text, kfx::WarningMessage, kfx::OkButton | kfx::CancelButton) ==
           kfx::OkButton;
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // A value the cell already shows ends here, before a question is asked or the project is
    // unlocked.
    if (role != Qt::EditRole || !node(index) || showsValue(index, value))
        return false;
    kfx::Application* application = kfx::Application::instance();
    QString why = refusal(index, value);
    // The user is asked to confirm only a change that passed refusal(); a refused one goes
    // straight to its message below.
    if (why.isEmpty() && !confirmChange(index))
        return false;
    // The object and column are taken before an unlock, which rebuilds the explorers.
    kfx::Object* target = node(index)->object();
    const int columnNumber = index.column();
    bool unlockedNow = false;
    // The answer comes back through the argument. If the project stays locked, the edit ends with
    // nothing written.
    if (why.isEmpty() && project_ && project_->isLocked()) {
        bool unlocked = false;
        project_->askToUnlock(unlocked);
        if (!unlocked)
            return false;
        // The row showed the solved copy, which the unlock set aside: the model as drawn changes.
        unlockedNow = true;
        target = application ? application->drawnObjectOf(target) : target;
        if (!target)
            return false;
    }
    if (why.isEmpty()) {
        // The group must be closed whether or not the write succeeds, so the result is kept and
        // dealt with after closeGroup().
        kfx::shownHistory().openGroup(kfx::String(treeModelTr("Group of actions")));
        // After an unlock the index no longer names a living row, so the saved object and column
        // are used; write() would go through the index.
        const bool written =
            unlockedNow ? writeTo(target, columnNumber, value, &why) : write(index, value, &why);
        kfx::shownHistory().closeGroup();
        if (written)
            why.clear();
    }
    // Reasons from refusal() and from the write itself meet here, so a failed edit shows one
    // message, after the history group is closed.
    if (!why.isEmpty()) {
        if (application)
            application->messageBox(why, kfx::WarningMessage);
        return false;
    }
    // An unlock rebuilt the explorers: the index is gone with the rows it named.
    if (!unlockedNow)
        emit dataChanged(index, index);
    // Sent with or without an unlock. The current form, if it is a Form, is refreshed too, as it
    // may show the changed object.
    emit valueChanged();
    if (auto* form = application ? dynamic_cast<Form*>(application->currentForm()) : nullptr)
        form->refresh();
    return true;
}

} // namespace ovk
