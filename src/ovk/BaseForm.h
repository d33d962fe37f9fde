#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenuBar;
class QToolBar;

namespace ovk {

class BaseForm;

/// The application window: the status bar with its permanent "Drag Lock" tool bar (the TRACK,
/// DRAG, ORTHO and SNAP toggles and the cursor coordinates), the window geometry and layout kept
/// in the settings when it closes, and the form's first look at every event (Escape stops a
/// running solve).
class QForm : public QMainWindow {
public:
    explicit QForm(BaseForm* form);

    BaseForm* form() const { return form_; }
    QToolBar* dragLockToolBar() const { return dragLockToolBar_; }
    QAction* trackAction() const { return trackAction_; }
    QAction* dragAction() const { return dragAction_; }
    QAction* orthoAction() const { return orthoAction_; }
    QAction* snapAction() const { return snapAction_; }
    QLabel* xLabel() const { return xLabel_; }
    QLabel* yLabel() const { return yLabel_; }
    QLabel* statusLabel() const { return statusLabel_; }
    /// Sets the translated texts of the toggles and coordinates.
    void resetUi();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    BaseForm* form_;
    QToolBar* dragLockToolBar_ = nullptr;
    QAction* trackAction_ = nullptr;
    QAction* dragAction_ = nullptr;
    QAction* orthoAction_ = nullptr;
    QAction* snapAction_ = nullptr;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
};

/// The facade through which the rest of the system talks to the application window: geometry,
/// tips, icon, cursor, the modified mark, the title and file name, the recent files, the status
/// bar, the menu bar and the tool bars. It owns the one main window.
class BaseForm {
public:
    BaseForm();
    virtual ~BaseForm();
    BaseForm(const BaseForm&) = delete;
    BaseForm& operator=(const BaseForm&) = delete;

    /// The main window of the current main form, the parent of message boxes and dialogs; null
    /// when there is none.
    static QWidget* mainWindowWidget();

    /// Whether the window may close; asked by the window's close event. True here.
    virtual bool maybeSave();
    /// Escape asks a running solve to stop; answers whether the event was consumed.
    virtual bool filterEvent(QEvent* event);
    /// A stop asked from the window: here the application's stop request.
    virtual void requestStop();
    /// Shows the window: flags 4 the stored style, 2 the stored layout, 1 the stored geometry
    /// (without it the window is maximised).
    virtual void show(int flags);
    virtual QByteArray saveState();
    virtual int x() const;
    virtual int y() const;
    virtual int height() const;
    virtual int width() const;
    virtual void setStatusTip(const QString& text);
    virtual QString statusTip() const;
    virtual void setToolTip(const QString& text);
    virtual QString toolTip() const;
    virtual void setWhatsThis(const QString& text);
    virtual QString whatsThis() const;
    virtual void setWindowIcon(const char* const* xpm);
    virtual void setWindowIconText(const QString& text);
    virtual QString windowIconText() const;
    /// A cursor from an XPM image, its hot spot in the middle.
    virtual void setCursor(const char* const* xpm);
    virtual void unsetCursor();
    /// Marks the window modified; only once the project has a file name.
    virtual void modified(bool on);
    virtual bool isModified() const;
    virtual QString title() const { return title_; }
    virtual void setTitle(const QString& title);
    /// Adds a file to the recent files (not the newest undo snapshot) and rebuilds the menu.
    virtual void addRecentFile(const QString& name);
    virtual QString fileName() const { return fileName_; }
    /// Stores a name with native separators and updates the title; an empty name empties it and
    /// leaves the title as it is.
    virtual void setFileName(const QString& name);
    /// The cursor position in model units (m), shown in display units.
    virtual void showCoordinates(double x, double y);
    /// An empty text clears the message; 0 ms shows it until replaced.
    virtual void showStatusMessage(const QString& text, int milliseconds);
    /// Shows the status label with the text; an empty text hides it.
    virtual void setStatusLabel(const QString& text);
    virtual QMenuBar* menuBar();
    virtual void addToolBar(Qt::ToolBarArea area, QToolBar* toolBar);
    virtual void addToolBar(QToolBar* toolBar);
    virtual QToolBar* addToolBar(const QString& title);
    virtual void insertToolBar(QToolBar* before, QToolBar* toolBar);
    virtual void addToolBarBreak(Qt::ToolBarArea area);
    virtual void updateRecentFiles() {}
    virtual void updateWindowTitle();
    /// The title alone (a project was closed).
    void showPlainTitle();

    /// The menu text of a recent file: at most about 40 characters, folders elided with "...".
    static QString shortenedPath(const QString& path);
    /// The default project file name, "Problem1.non" until a form sets its own.
    static QString& defaultFileName();
    /// The project file extension, "non" until a form sets its own.
    static QString& projectExtension();
    /// Makes the default file name unique in the home folder: Project1 becomes Project2 while a
    /// file of that name exists there.
    static void makeUniqueDefaultFileName();

    QForm* mainWindow = nullptr;

private:
    QString title_;
    QString fileName_;
};

} // namespace ovk
