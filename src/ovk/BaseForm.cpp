/*
 * Builds the application's main window and keeps its look, place and titles between runs. BaseForm
 * creates and owns one QForm and hands most of its calls on to it, while QForm keeps a pointer
 * back and asks the form before it handles an event or closes. Closing writes the style, geometry
 * and docking state to the settings, and show reads them back as its flags direct. The file name
 * and the title held by BaseForm together make up the window title, whose placeholder carries the
 * modified mark.
 */
#include "ovk/BaseForm.h"

#include "kfx/app/Application.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/Settings.h"
#include "kfx/app/UndoFolder.h"
#include "kfx/units/Units.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace ovk {

namespace {
kfx::Settings& baseFormSettings() {
    if (kfx::Settings* settings = kfx::Settings::instance())
        return *settings;
    // Stands in while there is no settings object; being static, it is the same object on each
    // call, so references to it stay valid.
    static kfx::Settings plain;
    return plain;
}

QAction* makeToggle(QForm* window, bool checked) {
    auto* action = new QAction(window);
    action->setCheckable(true);
    action->setChecked(checked);
    // A hidden action gets no button in the tool bar, so each toggle stays out of sight until
    // something makes it visible.
    action->setVisible(false);
    return action;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// QForm

QForm::QForm(BaseForm* form) : form_(form) {
    // The side dock areas take both bottom corners and so reach down to the status bar; a bottom
    // dock lies between them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setAccessibleName(QStringLiteral("kfx form"));
    setAccessibleDescription(QStringLiteral("kfx form"));
    statusBar()->showMessage(tr("Ready"), 3000);
    statusBar()->setFixedHeight(35);

    statusLabel_ = new QLabel(statusBar());
    statusLabel_->setFrameShape(QFrame::NoFrame);
    statusLabel_->setFixedHeight(32);
    // Kept hidden while it has no text; setStatusLabel shows it.
    statusLabel_->hide();

    dragLockToolBar_ = new QToolBar(this);
    dragLockToolBar_->setObjectName(QStringLiteral("Drag Lock"));
    dragLockToolBar_->setWindowTitle(QStringLiteral("Drag Lock"));
    dragLockToolBar_->setFixedHeight(32);
    // A permanent widget sits at the right end of the status bar, where temporary messages do not
    // cover it.
    statusBar()->addPermanentWidget(dragLockToolBar_, 0);

    trackAction_ = makeToggle(this, true);
    dragAction_ = makeToggle(this, true);
    orthoAction_ = makeToggle(this, false);
    snapAction_ = makeToggle(this, false);
    dragLockToolBar_->addAction(trackAction_);
    dragLockToolBar_->addAction(dragAction_);
    dragLockToolBar_->addAction(orthoAction_);
    dragLockToolBar_->addAction(snapAction_);
    dragLockToolBar_->addSeparator();
    // The fixed width keeps the tool bar from shifting as the coordinates grow or shrink.
    for (QLabel** label : {&xLabel_, &yLabel_}) {
        *label = new QLabel(dragLockToolBar_);
        (*label)->setFrameShape(QFrame::NoFrame);
        (*label)->setFixedSize(100, 26);
        (*label)->setAlignment(Qt::AlignCenter);
        dragLockToolBar_->addWidget(*label);
    }
    // Must come after the actions and both labels are created, since it uses them without a null
    // check.
    resetUi();
    setIconSize(QSize(32, 32));
}

// Sets the translated texts and can be run again. The coordinate labels are filled only while the
// x label is empty, so a repeated call does not reset coordinates already shown.
void QForm::resetUi() {
    trackAction_->setText(tr("TRACK"));
    trackAction_->setToolTip(tr("Auto-zoom on objects selected in explorers."));
    dragAction_->setText(tr("DRAG"));
    dragAction_->setToolTip(tr("Allow objects to be dragged."));
    orthoAction_->setText(tr("ORTHO"));
    orthoAction_->setToolTip(tr("Constrain object movement to the Cartesian axes."));
    orthoAction_->setShortcut(QKeySequence(tr("f8")));
    snapAction_->setText(tr("SNAP"));
    snapAction_->setToolTip(tr("Toggle object snap."));
    snapAction_->setShortcut(QKeySequence(tr("f3")));
    if (xLabel_->text().isEmpty()) {
        xLabel_->setText(tr("x: %1").arg(0));
        yLabel_->setText(tr("y: %1").arg(0));
    }
}

bool QForm::event(QEvent* event) {
    // The form sees the event first; when it returns true, QMainWindow never gets it.
    if (form_ && form_->filterEvent(event))
        return true;
    return QMainWindow::event(event);
}

void QForm::closeEvent(QCloseEvent* event) {
    // A refusal leaves the window open and the stored settings untouched.
    if (form_ && !form_->maybeSave()) {
        event->ignore();
        return;
    }
    kfx::Settings& settings = baseFormSettings();
    // Stores the name of the style, which show passes to QApplication::setStyle.
    settings.setStyle(QApplication::style() ? QApplication::style()->objectName() : QString());
    settings.setIsMaximized(isMaximized());
    settings.setFormX(x());
    // A window pushed above the top edge is stored at the edge, so y = -8 becomes 0 and the title
    // bar can be reached next time.
    settings.setFormY(std::max(0, y()));
    settings.setFormH(height());
    settings.setFormW(width());
    // The version 0 must match the one given to restoreState in show; Qt rejects a state saved
    // under another version.
    settings.setFormState(QMainWindow::saveState(0));
    settings.setViewersState(form_ ? form_->saveState() : QByteArray());
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// BaseForm

BaseForm::BaseForm() {
    mainWindow = new QForm(this);
    QApplication::setActiveWindow(mainWindow);
    title_ = QStringLiteral("Kfx Window");
    updateWindowTitle();
}

BaseForm::~BaseForm() {
    // The status bar, tool bar, labels and actions are children of the window and go with it.
    delete mainWindow;
    mainWindow = nullptr;
}

// Null without an application, without a current form, or when the current form is not a BaseForm.
QWidget* BaseForm::mainWindowWidget() {
    if (!kfx::Application::exists())
        return nullptr;
    auto* form = dynamic_cast<BaseForm*>(kfx::Application::instance()->currentForm());
    return form ? form->mainWindow : nullptr;
}

bool BaseForm::maybeSave() { return true; }

bool BaseForm::filterEvent(QEvent* event) {
    // The type is tested before the cast, because only key events may be read as QKeyEvent. Esc is
    // consumed here and becomes a stop request.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        requestStop();
        return true;
    }
    return false;
}

void BaseForm::requestStop() { kfx::Application::setStopRequested(true); }

// The flags are bits: 1 restores size and position, 2 the docking state, 4 the style. With 6 the
// style and docks come back and the window opens maximized, the stored geometry being ignored; 7
// restores everything.
void BaseForm::show(int flags) {
    kfx::Settings& settings = baseFormSettings();
    if (flags & 4) {
        const QString style = settings.style();
        if (!style.isEmpty())
            QApplication::setStyle(style);
    }
    if (flags & 2)
        mainWindow->restoreState(settings.formState(), 0);
    if (!(flags & 1)) {
        mainWindow->showMaximized();
        return;
    }
    mainWindow->resize(settings.formW(), settings.formH());
    const QPoint position(settings.formX(), settings.formY());
    mainWindow->show();
    // The stored position may lie on a screen that is no longer connected, or outside the area
    // left free by task bars; the window then goes to (0, 0).
    QScreen* screen = QGuiApplication::screenAt(position);
    mainWindow->move(screen && screen->availableGeometry().contains(position) ? position : QPoint(0, 0));
    if (settings.isMaximized())
        mainWindow->showMaximized();
    else
        mainWindow->showNormal();
}

QByteArray BaseForm::saveState() { return {}; }
int BaseForm::x() const { return mainWindow->x(); }
int BaseForm::y() const { return mainWindow->y(); }
int BaseForm::height() const { return mainWindow->height(); }
int BaseForm::width() const { return mainWindow->width(); }
void BaseForm::setStatusTip(const QString& text) { mainWindow->setStatusTip(text); }
QString BaseForm::statusTip() const { return mainWindow->statusTip(); }
void BaseForm::setToolTip(const QString& text) { mainWindow->setToolTip(text); }
QString BaseForm::toolTip() const { return mainWindow->toolTip(); }
void BaseForm::setWhatsThis(const QString& text) { mainWindow->setWhatsThis(text); }
QString BaseForm::whatsThis() const { return mainWindow->whatsThis(); }
void BaseForm::setWindowIcon(const char* const* xpm) { mainWindow->setWindowIcon(QIcon(QPixmap(xpm))); }
void BaseForm::setWindowIconText(const QString& text) { mainWindow->setWindowIconText(text); }
QString BaseForm::windowIconText() const { return mainWindow->windowIconText(); }
// A hot spot of -1, -1 means the centre of the pixmap.
void BaseForm::setCursor(const char* const* xpm) { mainWindow->setCursor(QCursor(QPixmap(xpm), -1, -1)); }
void BaseForm::unsetCursor() { mainWindow->unsetCursor(); }

// Ignored without a file name, for on and off alike: the title then has no "[*]" placeholder,
// which Qt needs to show the mark.
void BaseForm::modified(bool on) {
    if (!fileName_.isEmpty())
        mainWindow->setWindowModified(on);
}

bool BaseForm::isModified() const { return mainWindow->isWindowModified(); }

void BaseForm::setTitle(const QString& title) {
    title_ = title;
    updateWindowTitle();
}

void BaseForm::addRecentFile(const QString& name) {
    // Undo snapshots, the recovery file and copies of rescued work are no files the user opened.
    if (kfx::Application* application = kfx::Application::instance();
        application && application->hasUndoFolder()) {
        const kfx::UndoFolder& undo = application->undoFolder();
        // Both sides are brought to canonical form, so different spellings of one path compare
        // equal. The folder test matches files directly in the undo folder, not those in its
        // subfolders.
        const QString file = kfx::RecentFiles::canonicalPath(name);
        const QString folder = kfx::RecentFiles::canonicalPath(undo.path());
        if (!folder.isEmpty() && QFileInfo(file).absolutePath() == folder)
            return;
        for (const QString& copy : undo.recoveryCopies())
            if (kfx::RecentFiles::canonicalPath(copy) == file)
                return;
    }
    kfx::RecentFiles().addFile(name);
    updateRecentFiles();
}

// An empty name only clears the stored one; the title bar keeps its text until updateWindowTitle
// runs again.
void BaseForm::setFileName(const QString& name) {
    if (name.isEmpty()) {
        fileName_.clear();
        return;
    }
    fileName_ = QDir::toNativeSeparators(name);
    updateWindowTitle();
}

void BaseForm::showCoordinates(double x, double y) {
    // Values arrive in internal units and are converted for display, with five decimals in the
    // user's number format.
    auto text = [](double value) { return QLocale().toString(kfx::Units::unscale(value, 0), 'f', 5); };
    mainWindow->xLabel()->setText(QForm::tr("x: %1").arg(text(x)));
    mainWindow->yLabel()->setText(QForm::tr("y: %1").arg(text(y)));
}

// An empty text clears the message; with 0 milliseconds a message stays until it is cleared or
// replaced.
void BaseForm::showStatusMessage(const QString& text, int milliseconds) {
    if (text.isEmpty())
        mainWindow->statusBar()->clearMessage();
    else
        mainWindow->statusBar()->showMessage(text, milliseconds);
}

void BaseForm::setStatusLabel(const QString& text) {
    mainWindow->statusLabel()->setText(text);
    mainWindow->statusLabel()->setVisible(!text.isEmpty());
}

QMenuBar* BaseForm::menuBar() { return mainWindow->menuBar(); }
void BaseForm::addToolBar(Qt::ToolBarArea area, QToolBar* toolBar) { mainWindow->addToolBar(area, toolBar); }
void BaseForm::addToolBar(QToolBar* toolBar) { mainWindow->addToolBar(toolBar); }
QToolBar* BaseForm::addToolBar(const QString& title) { return mainWindow->addToolBar(title); }
void BaseForm::insertToolBar(QToolBar* before, QToolBar* toolBar) {
    mainWindow->insertToolBar(before, toolBar);
}
void BaseForm::addToolBarBreak(Qt::ToolBarArea area) { mainWindow->addToolBarBreak(area); }

// Qt replaces "[*]" with the modified mark or removes it. A file b.non under the title T gives
// "b.non - T[*]"; without a file the default name is used and there is no placeholder.
void BaseForm::updateWindowTitle() {
    if (fileName_.isEmpty())
        mainWindow->setWindowTitle(defaultFileName() + QStringLiteral(" - ") + title_);
    else
        mainWindow->setWindowTitle(QFileInfo(fileName_).fileName() + QStringLiteral(" - ") + title_ +
                                   QStringLiteral("[*]"));
}

void BaseForm::showPlainTitle() { mainWindow->setWindowTitle(title_); }

// Keeps the start of the path and the file name and drops folders between them.
// "/home/user/projects/tunnels/north/section12.non" has 47 characters: the folders fit up to
// projects, then 13 + 7 + 20 reaches 40 at tunnels, giving
// "/home/user/projects/.../section12.non". A path within the limit is returned as it came,
// separators included.
QString BaseForm::shortenedPath(const QString& path) {
    constexpr int limit = 40;
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() <= limit)
        return path;
    const QChar separator = QDir::separator();
    const QStringList parts = native.split(separator, Qt::KeepEmptyParts);
    QString name = parts.last();
    QString result = parts.first() + separator;
    for (int i = 1; i + 1 < parts.size(); ++i) {
        if (name.size() + parts[i].size() + result.size() >= limit) {
            result += QStringLiteral("...") + separator;
            break;
        }
        result += parts[i] + separator;
    }
    // A long file name is cut too. With 60 characters after "/.../" the excess is 65 - 43 = 22, so
    // 38 characters and the dots remain, 46 in all.
    const int excess = static_cast<int>(name.size() + result.size()) - (limit + 3);
    if (excess > 0)
        name = name.left(name.size() - excess) + QStringLiteral("...");
    return result + name;
}

// Returned by reference to a single static string, so an assignment through it changes the default
// name for the whole process.
QString& BaseForm::defaultFileName() {
    static QString name = QStringLiteral("Problem1.non");
    return name;
}

QString& BaseForm::projectExtension() {
    static QString extension = QStringLiteral("non");
    return extension;
}

void BaseForm::makeUniqueDefaultFileName() {
    const QString home = baseFormSettings().homePath();
    QString name = QDir::fromNativeSeparators(defaultFileName());
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QDir folder(home);
    // A bounded search: a name without a number gets one.
    for (int guard = 0; guard < 100000 && folder.exists(name); ++guard) {
        const QString base = name.left(
            name.lastIndexOf(QLatin1Char('.')) < 0 ? name.size() : name.lastIndexOf(QLatin1Char('.')));
        int firstDigit = -1;
        for (int i = 0; i < base.size(); ++i)
            if (base.at(i).isDigit()) {
                firstDigit = i;
                break;
            }
        const QString stem = firstDigit < 0 ? base : base.left(firstDigit);
        // The number is everything from the first digit on. A base without digits counts as 1, so
        // Plan becomes Plan2; text after the digits makes toInt return 0, so Plan3b becomes Plan1.
        const int number = firstDigit < 0 ? 1 : base.mid(firstDigit).toInt();
        name = stem + QString::number(number + 1) + QLatin1Char('.') + projectExtension();
    }
    // The name is stored with its folder, which the next call strips again before searching.
    defaultFileName() = QDir::toNativeSeparators(folder.filePath(name));
}

} // namespace ovk
