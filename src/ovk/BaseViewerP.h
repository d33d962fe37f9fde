#pragma once

#include "ovk/CameraOperations.h"

#include <QObject>
#include <QStringList>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class SoCamera;

namespace kfx {
class BoundingBox;
}

namespace ovk {

class BaseViewer;

/// The private part of a viewer: its context menu, the mode, view and style actions, and the
/// camera operations and view text behind them.
class BaseViewerP : public QObject {
    Q_OBJECT
public:
    explicit BaseViewerP(BaseViewer* viewer);
    ~BaseViewerP() override;

    void buildContextMenu();
    void retranslateUi();
    QMenu* contextMenu() const { return contextMenu_; }
    QAction* objectFunctionAnchor() const { return exitAction_; }
    QActionGroup* modeGroup() const { return modeGroup_; }
    QActionGroup* selectKindGroup() const { return selectKindGroup_; }

    virtual void zoomCamera(SoCamera* camera, const float& diff);
    virtual void zoom(const float& diff);
    /// Moves the camera so that the point under (0.5 + dx, 0.5 + dy) comes to the centre.
    void moveCamera(float dx, float dy);
    void startCameraMove(const camera::Move& move);
    /// The camera as labels and values, as the project file stores it.
    QStringList viewFields() const;
    /// Applies a project file's names and values.
    void importView(const QList<QPair<QString, QString>>& fields);
    /// The last text saveView produced.
    const QString& lastSavedView() const { return lastSavedView_; }
    bool cameraMoving() const;

public slots:
    void disableSelect(QAction* chosen);
    void enableSelect();
    void exportToVi();
    void exportImageToFile();
    void stillStyleHigh();
    void stillStyleHighWire();
    void stillStyleNormal();
    void stillStyleWire();
    void stillStyleLow();
    void stillStyleLowWire();
    void showAxis(bool on);
    void togglePerspectiveCamera(bool on = true);
    void perspectiveCamera();
    void orthographicCamera();
    void toggleSpotlight(bool on = false);
    void zoomAll();
    void zoomIn();
    void zoomOut();
    void zoomSize(kfx::BoundingBox* box);
    QString saveView();
    void resetView();
    void importView();
    void importView(const QString& text);
    void perspectiveView();
    void topView();
    void bottomView();
    void leftView();
    void rightView();
    void frontView();
    void backView();
    void toggle3DView(bool on);
    void moveCameraUp();
    void moveCameraDown();
    void moveCameraRight();
    void moveCameraLeft();
    void moveOCamerSlowly();
    void movePCamerSlowly();

private:
    void makeViewerActions();
    void groupViewerActions();
    void fillContextMenu();
    void checkCurrentSettings();
    void connectViewerActions();
    QAction* makeAction(QAction*& field, const char* text, bool checkable, QObject* parent);
    void setStillStyle(int drawStyle, int passes, QAction* action);
    void afterCameraChange();

    BaseViewer* viewer_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    QMenu* rotateMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* renderMenu_ = nullptr;
    QMenu* selectMenu_ = nullptr;
    QAction* exitAction_ = nullptr;
    QActionGroup* selectKindGroup_ = nullptr;
    QActionGroup* selectionPolicyGroup_ = nullptr;
    QActionGroup* modeGroup_ = nullptr;
    QActionGroup* styleGroup_ = nullptr;
    QTimer* moveTimer_ = nullptr;
    QString lastSavedView_;
    camera::Move move_;
    float moveInterval_ = 100.0f;
};

} // namespace ovk
