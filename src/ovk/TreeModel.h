#pragma once

#include "kfx/object/Id.h"

#include <QAbstractItemModel>
#include <QString>
#include <functional>
#include <vector>

namespace kfx {
class ExplorerAttrib;
class Object;
class Project;
} // namespace kfx

namespace ovk {

class TreeModel;

/// One node of the explorer tree: the project, a part or a shape, or the invisible root whose
/// values are the column headers. A node owns its children.
class Tree {
public:
    Tree(TreeModel* model, kfx::Object* object) : model_(model), object_(object) {}
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    virtual ~Tree();

    virtual QVariant data(int column) const;
    virtual int childCount() const { return static_cast<int>(children_.size()); }
    virtual int columnCount() const;
    virtual int row() const;

    /// The child at row; null for a node without children. A row past the last raises.
    Tree* child(int row) const;
    void appendChild(Tree* node);
    Tree* parent() const { return parent_; }
    kfx::Object* object() const { return object_; }

private:
    TreeModel* model_;
    Tree* parent_ = nullptr;
    std::vector<Tree*> children_;
    kfx::Object* object_;
};

/// The explorer's tree of the project: its parts and nested parts, and under them the shapes of
/// the chosen class, one column per explorer attribute of that class. Rebuilt for every new
/// content; cell edits write the objects as undoable steps.
class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    /// A cell value the interface shows as empty.
    static constexpr double emptyValue = 1e30;

    TreeModel();
    ~TreeModel() override;

    void setContents(kfx::Project* project, const std::vector<kfx::Id>& partClasses, const kfx::Id& chosen,
                     kfx::ExplorerAttrib* filter, bool columnsFromFirstFiltered, bool projectNode);

    virtual const std::vector<kfx::ExplorerAttrib*>& columns() const { return columns_; }
    kfx::ExplorerAttrib* column(int column) const;
    const kfx::Id& chosenClass() const { return chosen_; }
    kfx::Project* project() const { return project_; }

    /// Column-0 indexes of every node showing the object, in tree order.
    virtual QModelIndexList objectIndexes(const kfx::Object* object) const;
    /// The index of the column in every row showing an object, in tree order.
    virtual QModelIndexList columnIndexes(int column) const;
    /// Every cell of the index's row.
    virtual QModelIndexList rowIndexes(const QModelIndex& index) const;
    virtual void updateColumns(const kfx::Id& type);
    static void sortColumnsByGroup(std::vector<kfx::ExplorerAttrib*>& list);

    Tree* node(const QModelIndex& index) const;
    /// Whether the cell shows a column that cannot be written, or a row's cell beside its name.
    bool isReadOnlyCell(const QModelIndex& index) const;
    /// Checks that text may be written to the cell: the reason it may not, or an empty text.
    QString refusal(const QModelIndex& index, const QVariant& value) const;
    /// Writes a checked value to the cell, pushing its undo action into whatever group is open;
    /// false with the reason when the object refuses it. A value equal to the shown one writes
    /// nothing and is no failure.
    bool write(const QModelIndex& index, const QVariant& value, QString* why);
    /// Writes the value into the column of the object (its name outside the chosen class); false
    /// with the reason when refused.
    bool writeTo(kfx::Object* object, int columnNumber, const QVariant& value, QString* why);
    /// Whether a change of the cell must be confirmed by the user first.
    bool isGuarded(const QModelIndex& index) const;
    /// Asks the user to confirm a change of a guarded cell: false when the answer is not OK.
    bool confirmChange(const QModelIndex& index) const;
    /// The name a column is known by in questions: its attribute's name, else its label.
    static QString columnName(const kfx::ExplorerAttrib* attribute);
    /// Whether the value equals what the cell shows (numbers compared as numbers).
    bool showsValue(const QModelIndex& index, const QVariant& value) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// One undo step, after a locked project was unlocked and a guarded change confirmed. A value
    /// equal to the shown one, a read-only column, a value the object refuses or a change the user
    /// did not confirm changes nothing: false and no signal; a refusal tells the user why.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void valueChanged();

protected:
    virtual void buildProjectNodes(kfx::Project* project, Tree* target);
    virtual Tree* buildPartNode(kfx::Object* part, Tree* parent);

private:
    friend class Tree;
    bool matchesPartClass(const kfx::Object* object) const;
    void collect(const Tree* node, const std::function<void(const Tree*)>& visit) const;
    QModelIndex indexOfNode(const Tree* node, int column) const;

    Tree* root_ = nullptr;
    std::vector<kfx::ExplorerAttrib*> columns_;
    kfx::Project* project_ = nullptr;
    std::vector<kfx::Id> partClasses_;
    kfx::Id chosen_;
    kfx::ExplorerAttrib* filter_ = nullptr;
    kfx::Object* firstFiltered_ = nullptr;
    bool columnsFromFirstFiltered_ = false;
};

} // namespace ovk
