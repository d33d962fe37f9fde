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
    if (!maskCleared)
        return;
    setMask(QRegion(0, 0, 1, 1));
    maskCleared = false;
}

void MainWidget::resizeEvent(QResizeEvent* event) {
    maskCleared = true;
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
