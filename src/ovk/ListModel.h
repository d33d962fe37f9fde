#pragma once

#include "kfx/object/AttributeLists.h"

#include <QAbstractItemModel>
#include <QModelIndexList>
#include <memory>
#include <vector>

namespace kfx {
class Object;
class PEAttrib;
} // namespace kfx

namespace ovk {

class ListItem;
class PropertyEditor;

/// The rows of the property list: the properties of the shown objects (those they all have when
/// there are several), sorted by their group keys, in two columns, the property and its value.
class ListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ListModel(PropertyEditor* editor = nullptr);
    ~ListModel() override;

    PropertyEditor* editor = nullptr;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    ListItem* root() const { return root_.get(); }
    const kfx::PEAttributes& attributes() const { return attributes_; }
    /// The row of an index (the root for an invalid one).
    ListItem* item(const QModelIndex& index) const;
    /// The index of a row in a column; invalid for the root.
    QModelIndex indexOf(const ListItem* row, int column) const;

    /// Sorts descriptors by their group keys, ignoring case; equal keys keep their order.
    static void sortByGroupKey(std::vector<kfx::PEAttrib*>& attributes);
    /// The descriptors common to the objects: equal label and description in every object's list,
    /// in the first object's order.
    static std::vector<kfx::PEAttrib*> commonAttributes(const std::vector<kfx::Object*>& objects);

public slots:
    /// Rebuilds every row from the editor's shown objects.
    virtual void update();
    void getAttributes(const std::vector<kfx::Object*>& objects, kfx::PEAttributes& into);
    ListItem* addNode(kfx::PEAttrib* attribute, const std::vector<kfx::Object*>& objects,
                      ListItem* parentRow);
    ListItem* addNode(kfx::PEAttrib* attribute, const std::vector<kfx::Object*>& objects) {
        return addNode(attribute, objects, nullptr);
    }
    virtual QModelIndexList columnIndexList(int column);

public:
    virtual QModelIndexList collectIndexes(ListItem* row, int column, QModelIndexList into);
    /// Tells the views that the rows of an expanded row were made or dropped.
    void beginChildrenReset() { beginResetModel(); }
    void endChildrenReset() { endResetModel(); }

private:
    std::unique_ptr<ListItem> root_;
    kfx::PEAttributes attributes_;
};

} // namespace ovk
