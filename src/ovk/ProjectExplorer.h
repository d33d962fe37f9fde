#pragma once

#include "kfx/object/Id.h"
#include "ovk/ModelViewer.h"

#include <QDockWidget>
#include <QList>
#include <QMenu>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QSplitter;

namespace kfx {
class ExplorerAttrib;
}

namespace ovk {

class ObjectsViewer;
class TreeView;

/// The explorer dock: the project's parts and the objects of one class as a tree with a column
/// per explorer attribute, and beneath it (or instead of it) the children of the container picked
/// in the tree as details, icons or thumbnails. Kept in step with the application's selection
/// while it is shown.
class ProjectExplorer : public QDockWidget, public ModelViewer {
    Q_OBJECT
public:
    enum LayoutKind { TreeOnly = 0, TreeAndObjects = 1, ObjectsOnly = 2 };

    /// Builds no widgets: a subclass calls createLayout and createContextActions itself.
    ProjectExplorer(QWidget* parent, void* unused, int mode, const QString& title, int kept, int layoutKind);
    /// Builds the tree, the objects view (unless tree-only) and the context actions.
    ProjectExplorer(QWidget* parent, int mode, const QString& title, int kept, int layoutKind);
    ~ProjectExplorer() override;

    /// Shows the project's parts of the given classes, the objects of root as rows.
    virtual void initialize(const std::vector<kfx::Id>& classes, const kfx::Id& root,
                            kfx::ExplorerAttrib* filter);

    void resetUi() override;
    void update() override;
    bool isVisible() const override { return QDockWidget::isVisible(); }

    virtual void connectSelection();
    virtual void disconnectSelection();
    virtual void updateIfVisible();
    virtual void clearSelection();
    virtual void updateContextActions();
    virtual void createActions();
    virtual void createLayout();
    virtual void createContextActions();
    /// The objects view the layout shows under (or instead of) the tree; the explorer owns it.
    virtual ObjectsViewer* createObjectsViewer(QWidget* parent, int mode);

    /// With true, a left-button release in the tree fits the window's viewer to the selection.
    void setZoomOnTreeRelease(bool zoom);
    /// The classes the type chooser offers: the row classes, and the classes whose parts the tree
    /// lists (the first of which is chosen).
    void setTypeChoices(const std::vector<kfx::Id>& roots, const std::vector<kfx::Id>& classes);
    QDialog* typeChooser() const { return typeChooser_; }
    QComboBox* rootChooser() const { return rootCombo_; }
    QComboBox* classChooser() const { return classCombo_; }
    QAction* showTypeChooserAction() const { return showTypeChooser_; }
    const kfx::Id& rootClass() const { return root_; }
    const std::vector<kfx::Id>& listedClasses() const { return classes_; }

    void setObjectsDragEnabled(bool enabled);
    void setExplorerEnabled(bool enabled);
    QString title() const { return title_; }
    TreeView* treeView() const { return tree_; }
    ObjectsViewer* objectsViewer() const { return objects_; }
    const QList<QAction*>& columnActions() const { return columnActions_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }
    QAction* copyDetailsAction() const { return copyDetails_; }
    QAction* pasteDetailsAction() const { return pasteDetails_; }
    QAction* selectAllAction() const { return selectAll_; }
    QAction* deselectAllAction() const { return deselectAll_; }
    /// The context menu's actions in order, null for a separator; the "View" submenu stands as its
    /// action. They live until the menu is built again.
    QList<QAction*> contextMenuActions() const;

public slots:
    void refresh() override;
    virtual void updateTreeViewer();
    void viewMode(int aType);
    void viewIconsMode() { viewMode(1); }
    void viewDetailsMode() { viewMode(0); }
    void viewThumbnailsMode() { viewMode(2); }
    void showColumn();
    /// Shows the classes chosen in the type chooser; nothing while either list has no choice.
    virtual void setTypes();

protected:
    void setVisible(bool visible) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    std::vector<kfx::Id> classes_;
    kfx::Id root_;
    kfx::ExplorerAttrib* filter_ = nullptr;
    bool columnsFromFirstFiltered_ = false;

private:
    void setUp(const QString& title);
    void createTypeChooser();
    /// Sets the row-class chooser on the shown row class (no choice when it offers none).
    void selectRootChoice();
    QMenu* buildContextMenu(QWidget* parent);

    QString title_;
    int mode_ = 0;
    int kept_ = 0;
    int layoutKind_ = TreeAndObjects;
    bool contextMenuEnabled_ = true;
    bool treeConnected_ = false;
    bool objectsConnected_ = false;
    /// The width the explorer last gave the name column, -1 before it gave one: a different
    /// width is the user's and stays.
    int fittedNameWidth_ = -1;
    QSplitter* splitter_ = nullptr;
    TreeView* tree_ = nullptr;
    ObjectsViewer* objects_ = nullptr;
    QList<QAction*> columnActions_;
    QAction* copyDetails_ = nullptr;
    QAction* pasteDetails_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* iconsMode_ = nullptr;
    QAction* detailsMode_ = nullptr;
    QAction* thumbnailsMode_ = nullptr;
    QAction* selectAll_ = nullptr;
    QAction* deselectAll_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    std::vector<kfx::Id> rootChoices_;
    std::vector<kfx::Id> classChoices_;
    QDialog* typeChooser_ = nullptr;
    QComboBox* rootCombo_ = nullptr;
    QComboBox* classCombo_ = nullptr;
    QAction* showTypeChooser_ = nullptr;
    std::unique_ptr<QMenu> contextMenu_;
};

} // namespace ovk
