#pragma once

#include <QTimer>
#include <QWidget>

class QMainWindow;

namespace ovk {

/// The central widget of the main window, holding the viewer. It accepts the explorers' drags
/// ("image/x-explorer-image", as a move). After construction and after every resize it is reduced
/// to a one-pixel mask until the next tick of its 500 ms render timer, so that a view drawn
/// through the widget is never shown at a stale size; once it holds a child with a window of its
/// own (the viewer's OpenGL area) it is no longer masked, as frames drawn there while masked are
/// lost.
class MainWidget : public QWidget {
    Q_OBJECT
public:
    explicit MainWidget(QMainWindow* mainWindow);

    /// The drag format of the explorers.
    static QString explorerDragFormat() { return QStringLiteral("image/x-explorer-image"); }
    bool isMasked() const { return !maskCleared; }

public slots:
    void forceRender();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void reduceToOnePixel();
    bool holdsOwnWindow() const;

    bool maskCleared = true;
    QTimer renderTimer;
};

} // namespace ovk
