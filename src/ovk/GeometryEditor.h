#pragma once

#include "ovk/GeometryEditorTable.h"
#include "ovk/ModelViewer.h"

#include <QDockWidget>
#include <QStringList>

#include <vector>

class QPushButton;

namespace kfx {
class GeometryManager;
class Object;
class Part;
class Point;
class Shape;
} // namespace kfx

namespace ovk {

/// The dock in which the user types exact coordinates for the first selected object's shape:
/// Apply moves its points as one undo step "Edit Coordinates" when the geometry stays valid;
/// while a shape is drawn (entry mode) the rows become that shape's geometry.
class GeometryEditor : public QDockWidget, public ModelViewer {
    Q_OBJECT
public:
    enum Mode { EntryMode = 0, EditMode = 1 };
    /// Input kind of a rectangle given by two opposite corners.
    static constexpr int twoCornerRectangle = 2;

    GeometryEditor(QWidget* parent, const int* dockArea = nullptr);
    ~GeometryEditor() override;

    void createModel();
    GeometryEditorTableModel* tableModel() const { return model_; }
    GeometryEditorTableView* tableView() const { return view_; }
    QPushButton* applyButton() const { return apply_; }
    CoordinateRecords& records() { return records_; }
    kfx::Object* editedObject() const { return editedObject_; }
    /// The shape that stands for an object: the object itself, or a zone's first shape.
    static kfx::Shape* shapeOf(kfx::Object* object);

    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    int defaultRowCount() const { return defaultRowCount_; }
    void setDefaultRowCount(int count) { defaultRowCount_ = count; }
    void setInputKind(int kind) { inputKind_ = kind; }

    /// With pending changes, asks whether to apply them first; Apply is disabled afterwards.
    void askToApplyChanges();
    /// Reloads from the selection.
    virtual void reload();
    /// The shape being drawn becomes the edited object and stays so until the drawing ends.
    void setShape(kfx::Object* shape);
    void clear();
    void hideEditor();

    void resetUi() override;
    void update() override;
    bool isVisible() const override { return false; }
    QSize sizeHint() const override { return {300, 125}; }

signals:
    void valueChanged();

public slots:
    void updateSelection();
    void applyData();
    void enableApply();
    void refresh() override;

private:
    void loadRecords(kfx::Object* object);
    /// Moves the points to their rows as one undo step; false when the move was refused and the
    /// points went back.
    bool applyEdits(kfx::Shape* shape);
    /// The part that holds a point, or null.
    static kfx::Part* ownerOf(kfx::Point* point);
    /// Names, for the output, the lines other than the edited shape and its own edges that moved
    /// with the points because they share them.
    static QStringList sharingLines(kfx::Shape* edited, const std::vector<kfx::Point*>& moved,
                                    kfx::GeometryManager& manager);

    GeometryEditorTableView* view_ = nullptr;
    GeometryEditorTableModel* model_ = nullptr;
    GeometryEditorTableDelegate* delegate_ = nullptr;
    QPushButton* apply_ = nullptr;
    int dockArea_ = Qt::RightDockWidgetArea;
    kfx::Object* editedObject_ = nullptr;
    CoordinateRecords records_;
    int defaultRowCount_ = 0;
    int mode_ = EditMode;
    int inputKind_ = 0;
    /// Set while a drawn shape is the edited object, which the selection does not replace.
    bool keepEdited_ = false;
    /// Set while an edit is applied.
    bool applying_ = false;
};

} // namespace ovk
