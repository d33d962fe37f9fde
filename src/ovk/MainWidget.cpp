#include "ovk/MainWidget.h"

#include <QDragEnterEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QRegion>

namespace ovk {

MainWidget::MainWidget(QMainWindow* mainWindow) : QWidget(mainWindow) {
    setAcceptDrops(true);
    mainWindow->setCentralWidget(this);
    connect(&renderTimer, &QTimer::timeout, this, &MainWidget::forceRender);
    renderTimer.start(500);
    reduceToOnePixel();
}

void MainWidget::reduceToOnePixel() {
    if (holdsOwnWindow()) {
        forceRender();
        return;
    }
    if (!maskCleared)
        return;
    setMask(QRegion(0, 0, 1, 1));
    maskCleared = false;
}

bool MainWidget::holdsOwnWindow() const {
    // The OpenGL area of the viewer draws into a window of its own. Under a masked parent its
    // frames are clipped away on the X server, and clearing the mask does not bring them back: a
    // frame drawn in the first half second (the file opened on the command line, in a fast build)
    // left the viewer empty until the next change. Such a widget is never masked.
    for (const QWidget* child : findChildren<QWidget*>())
        if (child->internalWinId() || child->testAttribute(Qt::WA_NativeWindow))
            return true;
    return false;
}

void MainWidget::resizeEvent(QResizeEvent* event) {
    reduceToOnePixel();
    QWidget::resizeEvent(event);
}

void MainWidget::forceRender() {
    if (maskCleared)
        return;
    clearMask();
    maskCleared = true;
}

void MainWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(explorerDragFormat()))
        event->accept();
    else
        event->ignore();
}

void MainWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(explorerDragFormat())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWidget::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void MainWidget::dropEvent(QDropEvent* event) { QWidget::dropEvent(event); }

} // namespace ovk
