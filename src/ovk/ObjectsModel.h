#pragma once

#include "kfx/object/Id.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QPoint>
#include <vector>

class QMimeData;

namespace kfx {
class ExplorerAttrib;
class Object;
} // namespace kfx

namespace ovk {

/// The flat list behind an explorer's objects view: one row per child of the shown container
/// (the shapes and sub-parts of a part, or the parts of the project) with its picture, grid
/// position and, in the details view, one column per explorer attribute of the shown class.
/// Rows are dragged as "image/x-explorer-image": each record names its object by key and the
/// process it comes from, so a drop only ever adds objects this program holds.
class ObjectsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum ViewerType { DetailsView = 0, IconsView = 1, ThumbnailsView = 2 };
    static QString mimeType() { return QStringLiteral("image/x-explorer-image"); }

    explicit ObjectsModel(kfx::Object* shown = nullptr);
    ~ObjectsModel() override;

    void setContainer(kfx::Object* root, const std::vector<kfx::Id>& identities, const kfx::Id& type,
                      int viewerType);
    void setObject(kfx::Object* shown) { shown_ = shown; }
    kfx::Object* object() const { return shown_; }
    /// The container given to setContainer (the parent part whose children are listed).
    kfx::Object* container() const { return root_; }
    const kfx::Id& shownClass() const { return type_; }
    void clearRows();
    void appendRow(kfx::Object* object, const QPoint& position, const QPixmap& picture);
    kfx::Object* objectAt(int row) const;
    kfx::Object* objectAt(const QModelIndex& index) const {
        return index.isValid() ? objectAt(index.row()) : nullptr;
    }
    void setCopyDropsAllowed(bool allowed) { copyDropsAllowed_ = allowed; }
    /// One record of drag data: the object of this program it names, with its picture and place.
    struct DraggedRecord {
        QPixmap picture;
        QPoint position;
        kfx::Object* object = nullptr;
    };
    /// The records of drag data that name objects of this program, in order.
    static std::vector<DraggedRecord> draggedRecords(const QMimeData& data);
    /// The grid position of the row after the one at position (rows of six, the first row from 0).
    static QPoint nextPosition(const QPoint& position, bool first);

    virtual QModelIndexList indexOf(const kfx::Object* object) const;
    virtual void fill();
    const std::vector<kfx::ExplorerAttrib*>& columnAttributes() const { return columns_; }
    virtual void rowsChanged() {}
    virtual void setColumns(const kfx::Id& type);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Renames (icons view) or sets the column's attribute as one undo step, after a solved
    /// project was unlocked. A read-only attribute, or a value the object refuses, changes
    /// nothing: false, no signal, and the user is told why.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    kfx::Object* shown_ = nullptr;
    kfx::Object* root_ = nullptr;
    std::vector<kfx::Id> identities_;
    kfx::Id type_;
    int viewerType_ = DetailsView;
    std::vector<QPoint> positions_;
    std::vector<QPixmap> pixmaps_;
    std::vector<kfx::Object*> objects_;
    std::vector<kfx::ExplorerAttrib*> columns_;
    bool copyDropsAllowed_ = false;
};

} // namespace ovk
