#pragma once

#include "kfx/object/Id.h"

#include <QItemDelegate>
#include <QListView>
#include <QWidget>
#include <vector>

class QItemSelectionModel;

namespace kfx {
class Object;
}

namespace ovk {

class ObjectsModel;

/// Before an explorer's click may change the selection of one object, the geometry editor offers
/// to apply what was typed into it.
void offerPendingCoordinates();

/// The objects views' cell editor: a line edit, or a combo box for a flag ("False", "True") or a
/// choice; a read-only column gets a read-only line edit. Rows of other classes edit their name only.
class ObjectsModelDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit ObjectsModelDelegate(ObjectsModel* model = nullptr, QObject* parent = nullptr)
        : QItemDelegate(parent), model_(model) {}
    void setModel(ObjectsModel* model) { model_ = model; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    ObjectsModel* model_;
};

/// Drag and drop switches of an objects list view.
class BaseObjectsViewer {
public:
    virtual ~BaseObjectsViewer() = default;
    virtual void setObjectsDragEnabled(bool enabled) { dragEnabled_ = enabled; }
    virtual void setObjectsDropEnabled(bool enabled) { dropEnabled_ = enabled; }
    bool isObjectsDragEnabled() const { return dragEnabled_; }
    bool isObjectsDropEnabled() const { return dropEnabled_; }

private:
    bool dragEnabled_ = false;
    bool dropEnabled_ = false;
};

/// One presentation of an objects view: the details list, the icons grid or the thumbnails grid.
/// Picking rows makes their objects the application's selection.
class ObjectsListView : public QListView, public BaseObjectsViewer {
    Q_OBJECT
public:
    ObjectsListView(int type, QWidget* parent);
    int viewType() const { return type_; }
    void setObjectsDragEnabled(bool enabled) override;
    void setObjectsDropEnabled(bool enabled) override;
    void setModel(QAbstractItemModel* model) override;

public slots:
    virtual void updateSelection() {}
    virtual void selectObjects();
    /// Icons: widens the grid to the widest word of the names and deepens it to the most lines a
    /// name wraps to, so that no name is cut; never below the grid's first size.
    void fitGridToNames();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    int type_;
};

/// The lower half of an explorer: the children of the container picked in the tree as details,
/// icons or thumbnails, kept in step with the application's selection.
class ObjectsViewer : public QWidget {
    Q_OBJECT
public:
    enum VIEWER_TYPE { DetailsViewer = 0, IconsViewer = 1, ThumbnailsViewer = 2 };

    ObjectsViewer(QWidget* parent, int type);
    ~ObjectsViewer() override;

    virtual bool isCurrentViewVisible() const;
    /// Gives the current list view a new model over the container (a new plain model when model is null).
    virtual void setContainer(kfx::Object* container, const std::vector<kfx::Id>& identities,
                              const kfx::Id& shown, ObjectsModel* model, void* extra);
    virtual void resetUi() {}

    ObjectsModel* objectsModel() const { return model_; }
    ObjectsListView* detailsView() const { return details_; }
    ObjectsListView* iconsView() const { return icons_; }
    ObjectsListView* thumbnailsView() const { return thumbnails_; }
    ObjectsListView* currentView() const;
    int viewType() const { return type_; }
    void setViewType(int type);
    void showCurrentView() { setViewType(type_); }
    QItemSelectionModel* selectionModel() const;
    void setCurrentViewEnabled(bool enabled);
    void setObjectsDragEnabled(bool enabled);

public slots:
    virtual void updateSelection();
    virtual void selectObjects();

private:
    kfx::Object* container_ = nullptr;
    std::vector<kfx::Id> identities_;
    kfx::Id shown_;
    ObjectsModelDelegate* delegate_ = nullptr;
    ObjectsModel* model_ = nullptr;
    int type_ = DetailsViewer;
    ObjectsListView* icons_ = nullptr;
    ObjectsListView* details_ = nullptr;
    ObjectsListView* thumbnails_ = nullptr;
};

} // namespace ovk
