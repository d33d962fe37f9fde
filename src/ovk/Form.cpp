#include "ovk/Form.h"

#include "kfx/app/ShownProject.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "ovk/GeometryEditor.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/PropertyEditor.h"

#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"
#include "lic/AutoUpdate.h"
#include "lic/NetworkAccess.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/Calculator.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/FileDialog.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/GridInterpolationDialog.h"
#include "ovk/MainWidget.h"
#include "ovk/ModelViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Output.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/SolveFeedback.h"
#include "ovk/SolveServices.h"
#include "ovk/StandInViewer.h"
#include "ovk/SupportDialog.h"
#include "ovk/TestInformation.h"
#include "ovk/Viewer.h"
#include "ovk/ViewerHost.h"
#include "ult/DiagnosticMessages.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace ovk {

// ---------------------------------------------------------------------------------------------
// The model's seams, served by the form while it lives.

class Form::Seams : public kfx::Messenger, public kfx::ProjectInterface {
public:
    explicit Seams(Form& form) : form_(form) {}

    // kfx::Messenger
    int messageBox(const QString& title, const QString& text, int kind, int buttons,
                   int defaultButton) override {
        QMessageBox box(iconOf(kind), title, text, QMessageBox::StandardButtons(buttons), form_.mainWindow);
        if (defaultButton)
            box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
        const CursorLift lift;
        return box.exec();
    }
    int twoButtonBox(const QString& title, const QString& text, const QString& first,
                     const QString& second) override {
        return messageBoxWithButtons(title, text, kfx::InformationMessage, {first, second}, 0, 1);
    }
    int messageBoxWithButtons(const QString& title, const QString& text, int kind, const QStringList& buttons,
                              int defaultButton, int escapeButton) override {
        QMessageBox box(iconOf(kind), title, text, QMessageBox::NoButton, form_.mainWindow);
        QList<QPushButton*> added;
        for (const QString& caption : buttons)
            added << box.addButton(caption, QMessageBox::ActionRole);
        if (defaultButton >= 0 && defaultButton < added.size())
            box.setDefaultButton(added[defaultButton]);
        if (escapeButton >= 0 && escapeButton < added.size())
            box.setEscapeButton(added[escapeButton]);
        const CursorLift lift;
        box.exec();
        const int pressed = static_cast<int>(added.indexOf(static_cast<QPushButton*>(box.clickedButton())));
        return pressed < 0 ? std::max(0, escapeButton) : pressed;
    }
    void log(const QString& line) override {
        if (form_.output_)
            form_.output_->addText(line);
    }
    bool hasOutputPane() const override { return form_.output_ != nullptr; }
    void startTable(int columns) override {
        if (form_.output_)
            form_.output_->startTable(columns);
    }
    void addTableRow(const QStringList& cells) override {
        if (form_.output_)
            form_.output_->addRow(cells);
    }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        if (form_.output_)
            form_.output_->setRowCells(cells, firstColumn);
    }
    void clearOutput() override {
        if (form_.output_)
            form_.output_->clear();
    }
    void setWaitCursor() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void restoreOverrideCursor() override { QApplication::restoreOverrideCursor(); }
    bool editReportOptions(kfx::ReportOptionsData& options) override {
        return form_.editReportOptions(options);
    }
    void repaintWindow() override {
        if (form_.mainWindow)
            form_.mainWindow->repaint();
    }
    void informationWithDetails(const QString& title, const QString& text,
                                const QString& plainDetails) override {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, form_.mainWindow);
        box.setTextFormat(Qt::RichText);
        box.setDetailedText(plainDetails);
        const CursorLift lift;
        box.exec();
    }
    std::optional<kfx::Color> chooseColor(const kfx::Color& initial) override {
        const CursorLift lift;
        const QColor chosen = QColorDialog::getColor(initial.toQColor(), nullptr, QString());
        if (!chosen.isValid())
            return std::nullopt;
        return kfx::Color::fromQColor(chosen);
    }
    kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool isNew) override {
        const CursorLift lift;
        return GridInterpolationDialog::edit(form_.mainWindow, grid, kind, isNew);
    }
    void editCustomizedSupports() override {
        const CursorLift lift;
        SupportDialog dialog(form_.mainWindow);
        dialog.exec();
    }
    void refreshPropertyEditor() override {
        // Repaints the rows; the editor may be inside its own edit, so it is not rebuilt here.
        if (auto* editor = dynamic_cast<ModelViewer*>(form_.propertyEditor()))
            editor->refresh();
    }
    bool editTestInformation(kfx::TestInformation& record) override {
        const CursorLift lift;
        TestInformation dialog(form_.mainWindow, &record);
        return dialog.exec() == QDialog::Accepted;
    }
    QSize availableScreenSize() const override {
        QWidget* window = form_.mainWindow;
        QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().size() : QSize(1024, 768);
    }
    QString currentStyleName() const override {
        return QApplication::style() ? QApplication::style()->objectName() : QString();
    }
    /// The dialogs of the model's layers are the form's (the analysis forms implement them).
    kfx::LayerDialogs* windowDialogs() override {
        return dynamic_cast<kfx::LayerDialogs*>(static_cast<QObject*>(&form_));
    }

    // kfx::ProjectInterface
    void resetCamera() override { form_.resetViewer(); }
    void zoomAll() override { form_.viewer()->zoomAll(); }
    void showConstructionLines(bool on) override { form_.enableShowConstLn(on); }
    void showProgressText(const QString& text) override {
        if (form_.progressDialog_ && form_.progressDialog_->isVisible())
            form_.progressDialog_->setLabelText(text);
    }
    void refreshAfterOpen() override {
        form_.updateLoadCaseRange();
        form_.updateMainExplorers();
    }
    void showSolvedState(bool solved) override {
        if (solved) {
            form_.setLockedState();
            return;
        }
        // Unlocking the solved copy, by whichever route, shows the model as drawn again.
        form_.returnToDrawn();
        form_.setUnlockedState();
    }
    void beforeSave() override { form_.scaleSlider(0); }

private:
    /// A box shows the normal cursor while it is open, whatever operation set the wait cursor.
    struct CursorLift {
        bool lifted = QApplication::overrideCursor() != nullptr;
        CursorLift() {
            if (lifted)
                QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
        ~CursorLift() {
            if (lifted)
                QApplication::restoreOverrideCursor();
        }
    };
    static QMessageBox::Icon iconOf(int kind) {
        switch (kind) {
        case kfx::WarningMessage:
            return QMessageBox::Warning;
        case kfx::CriticalMessage:
            return QMessageBox::Critical;
        case kfx::QuestionMessage:
            return QMessageBox::Question;
        default:
            return QMessageBox::Information;
        }
    }
    Form& form_;
};

// ---------------------------------------------------------------------------------------------
// What the viewers ask of the window

class Form::Host : public ViewerHost {
public:
    explicit Host(Form& form) : form_(form) {}

    QWidget* mainWindow() override { return form_.mainWindow; }
    QRect centralWidgetGeometry() override {
        return form_.mainWidget_ ? form_.mainWidget_->geometry() : QRect();
    }
    BaseDesignViewer* designViewer() override { return form_.designViewer(); }
    QWidget* scenarioTabBar() override { return form_.scenarioTabs_; }
    void showStatusMessage(const QString& text, int timeout) override {
        form_.showStatusMessage(text, timeout);
    }
    void showCursorPosition(double x, double y) override { form_.showCoordinates(x, y); }
    void hideSelected() override { form_.hideSelected(); }
    bool modelBusy() override { return form_.isRunningSolve(); }
    bool deleteSelected() override {
        // The Delete key does what the Delete command does, and nothing while the command is off
        // (a solved, locked project).
        if (!form_.deleteAction || form_.deleteAction->isEnabled())
            form_.deleteSelected();
        return true;
    }
    void showEditToggles() override {
        form_.showDragAction(true);
        form_.showTrackAction(true);
        form_.showOrthoAction(true);
        form_.showSnapAction(true);
    }
    void setSnapToggle(bool checked) override {
        QAction* snap = form_.mainWindow->snapAction();
        const QSignalBlocker block(snap);
        snap->setChecked(checked);
    }
    void disconnectSelectionExplorers() override {
        form_.disconnectSelection();
        form_.disconnectedSelectionExplorers();
    }
    void connectSelectionExplorers() override {
        form_.connectSelection();
        form_.connectedSelectionExplorers();
    }
    void clearSelectionInExplorers() override { form_.clearSelectionInExplorers(); }
    void applyPendingGeometryEdits() override {
        if (auto* coordinates = dynamic_cast<GeometryEditor*>(form_.geometryEditor_))
            coordinates->askToApplyChanges();
    }
    void showConstructionLines(bool shown) override { form_.enableShowConstLn(shown); }
    QString defaultFilename() override { return form_.defaultFilename(); }
    void updateMainExplorers() override { form_.updateMainExplorers(); }
    bool requestStop() override {
        form_.requestStop();
        return true;
    }

private:
    Form& form_;
};

// ---------------------------------------------------------------------------------------------
// Construction

namespace {

/// Hands the keyboard back to the window a dialog or wizard belonged to when it closes while it
/// had the keyboard, as a window manager does. Without one (a bare X server) the main window
/// would take no shortcut, Ctrl+S among them, until it was clicked.
class FormFocusKeeper : public QObject {
public:
    FormFocusKeeper(QObject* owner, QWidget* window) : QObject(owner), window_(window) {
        if (!qApp)
            return;
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (!pending_)
                return;
            if (now && now->isVisible())
                pending_.clear();
            else
                giveBack();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* closed = static_cast<QWidget*>(watched);
        if (!closed->isWindow() || closed == window_ || !closed->windowHandle() ||
            QGuiApplication::focusWindow() != closed->windowHandle() || !belongs(closed))
            return false;
        pending_ = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, this, [this] { giveBack(); });
        return false;
    }

private:
    /// Whether a window is the main window's own (its parent chain reaches it).
    bool belongs(const QWidget* widget) const {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (up == window_)
                return true;
        return false;
    }

    /// Activates the closed window's owner while no visible window has the keyboard.
    void giveBack() {
        const QWindow* focus = QGuiApplication::focusWindow();
        if (pending_ && pending_->isVisible() && !(focus && focus->isVisible()) &&
            !QApplication::activePopupWidget())
            pending_->activateWindow();
    }

    QPointer<QWidget> window_;
    /// The window to take the keyboard back, until a visible window has it.
    QPointer<QWidget> pending_;
};

} // namespace

Form::Form()
    : QObject(nullptr), BaseForm(), seams_(std::make_unique<Seams>(*this)),
      host_(std::make_unique<Host>(*this)), solveFeedback_(std::make_unique<SolveFeedback>(*this)) {
    solvedFlag = false;
    kfx::Application::setMessenger(seams_.get());
    trayIcon_ = new QSystemTrayIcon(QIcon(formPixmap(FormIcon::Application, 128)), mainWindow);
    mainWindow->setWindowIcon(QIcon(formPixmap(FormIcon::Application, 128)));
    QDesktopServices::setUrlHandler(QStringLiteral("sec"), this, "helpLinkActivated");
    new FormFocusKeeper(this, mainWindow);
    // A switch of units asked for by a run that ended without closing its window (a crash) takes
    // effect at this start; after a normal close it has been made already.
    switchUnitsIfRequired();
}

Form::~Form() {
    finishRunningSolve();
    switchUnitsIfRequired();
    QDesktopServices::unsetUrlHandler(QStringLiteral("sec"));
    if (mainViewer_)
        mainViewer_->setFormInterfaces(nullptr);
    // The stand-in owns its widget; the design viewer leaves its widget behind in the window.
    QPointer<QWidget> view = mainViewer_ ? mainViewer_->widget() : nullptr;
    if (view && dynamic_cast<StandInViewer*>(mainViewer_))
        view->setParent(nullptr);
    ownedViewer_.reset();
    delete view.data();
    mainViewer_ = nullptr;
    viewers_.clear();
    delete output_;
    output_ = nullptr;
    openDialog_.reset();
    saveDialog_.reset();
    exportDialog_.reset();
    importDialog_.reset();
    backgroundDialog_.reset();
    delete progressDialog_;
    progressDialog_ = nullptr;
    if (trayIcon_) {
        trayIcon_->hide();
        delete trayIcon_;
        trayIcon_ = nullptr;
    }
    for (QWidget* loose : std::initializer_list<QWidget*>{magnificationSlider_, loadCaseSpin_})
        if (loose && !loose->parent())
            delete loose;
    if (&kfx::Application::messenger() == static_cast<kfx::Messenger*>(seams_.get()))
        kfx::Application::setMessenger(nullptr);
    if (kfx::Application::exists())
        kfx::Application::instance()->releaseForm(this);
}

Form* Form::current() {
    return kfx::Application::exists() ? dynamic_cast<Form*>(kfx::Application::instance()->currentForm())
                                      : nullptr;
}

kfx::Project* Form::project() {
    return kfx::Application::exists() ? kfx::Application::instance()->project() : nullptr;
}

QString Form::filesFolderName() const {
    QString name = kfx::Application::displayName();
    name.replace(QLatin1Char(':'), QLatin1Char(' '));
    return name + tr(" files");
}

QObject* Form::createPropertyEditor() { return new PropertyEditor(mainWindow); }

ProjectExplorer* Form::createProjectExplorer() {
    auto* explorer = new ProjectExplorer(mainWindow, ObjectsViewer::DetailsViewer, tr("Project Explorer"), 0,
                                         ProjectExplorer::TreeAndObjects);
    explorer->initialize({kfx::Part::buildId()}, kfx::Part::buildId(), nullptr);
    return explorer;
}

void Form::createDockWindows() {
    propertyEditor_ = createPropertyEditor();
    calculator_ = new Calculator(mainWindow);
    if (auto* editor = dynamic_cast<ModelViewer*>(propertyEditor_))
        modelViewers_.push_back(editor);
    const int rightArea = Qt::RightDockWidgetArea;
    auto* coordinates = new GeometryEditor(mainWindow, &rightArea);
    coordinates->createModel();
    mainWindow->addDockWidget(Qt::RightDockWidgetArea, coordinates);
    geometryEditor_ = coordinates;
    connect(&kfx::shownProject(), &kfx::ShownProject::selectionChanged, coordinates,
            &GeometryEditor::updateSelection);
    modelViewers_.push_back(coordinates);
    if (ProjectExplorer* explorer = createProjectExplorer()) {
        mainWindow->addDockWidget(Qt::LeftDockWidgetArea, explorer);
        primaryExplorer_ = explorer;
    }
    output_ = new Output(mainWindow);
    ensureHomePath();
    openDialog_ = std::make_unique<FileDialog>(this, QStringLiteral("Open"),
                                               QStringLiteral("IV file (*.iv);; All files (*.*)"));
    saveDialog_ =
        std::make_unique<FileDialog>(this, QStringLiteral("Save"), QStringLiteral("All files (*.*)"));
    exportDialog_ =
        std::make_unique<FileDialog>(this, QStringLiteral("Export"), QStringLiteral("dxf files (*.dxf)"));
    importDialog_ =
        std::make_unique<FileDialog>(this, QStringLiteral("Import"), QStringLiteral("dxf files (*.dxf)"));
    backgroundDialog_ = std::make_unique<FileDialog>(this, QStringLiteral("Select background image"),
                                                     QStringLiteral("Image (*.*)"));

    magnificationSlider_ = new NLSlider(Qt::Horizontal);
    magnificationSlider_->setRange(0, 10);
    magnificationSlider_->setMaximumWidth(100);
    magnificationSlider_->setEnabled(false);
    magnificationSlider_->setToolTipText(tr("Magnify displacements"));
    magnificationSlider_->setStatusTip(tr("Magnify displacements on the viewer after solving."));
    magnificationSlider_->setTickPosition(QSlider::TicksAbove);
    connect(magnificationSlider_, &QSlider::valueChanged, this, &Form::scaleDeformation);
    magnificationSlider_->setTracking(false);
    magnificationSlider_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    loadCaseSpin_ = new LoadCaseSpin();
    loadCaseSpin_->setMinimumWidth(130);
    loadCaseSpin_->setAlignment(Qt::AlignCenter);
    connect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::updateCurrentLoadCase);
    connect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::spinChanged);

    connect(mainWindow->dragAction(), &QAction::toggled, this, &Form::enableDrag);
    connect(mainWindow->trackAction(), &QAction::toggled, this, &Form::enableTrack);
    connect(mainWindow->orthoAction(), &QAction::toggled, this, &Form::enableOrtho);
    connect(mainWindow->snapAction(), &QAction::toggled, this, &Form::enableSnap);
    enableGrid(false);
    if (mainViewer_)
        mainViewer_->showConstructionLines(false);
    createProgressDialog();

    kfx::Settings* settings = kfx::Settings::instance();
    if (settings && settings->isFirstRun()) {
        setFirstRunSettings(*settings);
        settings->setIsFirstRun(false);
    }
    network_ = std::make_unique<kfx::NetworkAccess>(kfx::Application::instance());
    autoUpdate_ = new kfx::AutoUpdate(*network_, kfx::Application::instance());
    autoUpdate_->setParent(this);
    connect(autoUpdate_, &kfx::AutoUpdate::finishCheck, this, qOverload<bool>(&Form::checkUpdate));
    connect(autoUpdate_, &kfx::AutoUpdate::downloadingStatus, this, &Form::startUpdate);
    // Only a product that names its update server checks by itself.
    if (!updateAddress().isEmpty()) {
        autoUpdate_->setUrl(updateAddress());
        autoUpdate_->checkIfDue();
    }
}

QString Form::updateAddress() const { return {}; }

void Form::createProgressDialog() {
    progressDialog_ = new QProgressDialog(mainWindow);
    progressDialog_->close();
    progressDialog_->setWindowTitle(kfx::Application::displayName());
    progressDialog_->setCancelButton(nullptr);
    progressDialog_->setAutoClose(false);
    progressBar_ = new QProgressBar(progressDialog_);
    progressBar_->setRange(0, 100);
    progressBar_->setFormat(QString());
    progressBar_->setValue(20);
    progressDialog_->setBar(progressBar_);
    progressTimer_ = new QTimer(this);
    connect(progressTimer_, &QTimer::timeout, this, &Form::incrementProgressDialog);
}

void Form::ensureHomePath() {
    kfx::Settings* settings = kfx::Settings::instance();
    if (!settings)
        return;
    const QString home = settings->homePath();
    if (!home.isEmpty() && QDir(home).exists())
        return;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder the working files go to the per-user data folder, never the root.
    if (documents.isEmpty() || documents == QDir::rootPath())
        documents = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (documents.isEmpty()) {
        kfx::Application* application = kfx::Application::instance();
        if (application)
            application->messageBox(tr("Could not find a suitable directory to save working files in."),
                                    kfx::CriticalMessage, kfx::OkButton);
        return;
    }
    const QString folder = QDir(documents).filePath(filesFolderName());
    QDir().mkpath(folder);
    settings->setHomePath(QDir::toNativeSeparators(folder));
}

QWidget* Form::createMainWidget() { return new MainWidget(mainWindow); }

FormViewer* Form::createViewer(int* argument) {
    (void)argument;
    return wrapDesignViewer(
        [](QWidget* parent, ViewerHost* host) { return new BaseDesignViewer(parent, host); });
}

FormViewer* Form::wrapDesignViewer(const std::function<BaseDesignViewer*(QWidget*, ViewerHost*)>& make) {
    if (!Viewer::canOpen())
        return new StandInViewer();
    initialiseViewer(mainWindow);
    return new Viewer(make(mainWidget_, host_.get()));
}

BaseDesignViewer* Form::designViewer() const {
    auto* facade = dynamic_cast<Viewer*>(mainViewer_);
    return facade ? facade->designViewer : nullptr;
}

ViewerHost& Form::viewerHost() { return *host_; }

void Form::initViewer(int* mode, void* argument) {
    const int m = mode ? *mode : 0;
    if (m == 0) {
        QWidget* made = createMainWidget();
        mainWidget_ = qobject_cast<MainWidget*>(made);
        if (!mainWidget_) {
            delete made;
            mainWidget_ = new MainWidget(mainWindow);
        }
        FormViewer* created = createViewer(static_cast<int*>(argument));
        ownedViewer_.reset(created);
        mainViewer_ = created;
        viewers_.push_back(created);
        // The design viewer lays its widget out in the central widget itself.
        auto* layout = qobject_cast<QBoxLayout*>(mainWidget_->layout());
        if (!layout) {
            layout = new QVBoxLayout(mainWidget_);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        if (layout->indexOf(created->widget()) < 0)
            layout->addWidget(created->widget());
        // The scenarios' tabs hang below the view, pointing up at it.
        scenarioTabs_ = new ScenarioTabs(mainWindow);
        scenarioTabs_->setShape(QTabBar::TriangularSouth);
        // The bar paints its own background: the strip beside its tabs is the window's, not the
        // dark backdrop of the view's container behind it.
        scenarioTabs_->setAutoFillBackground(true);
        layout->addWidget(scenarioTabs_);
        mainWidget_->setMinimumWidth(100);
        created->setFormInterfaces(seams_.get());
    } else if (m == 1) {
        kfx::diagnostic("The multi viewer option does not work", "ovk::Form::initViewer", __LINE__, "Form");
    }
    resetAxisAction();
}

FormViewer* Form::viewer() {
    if (!mainViewer_) {
        int mode = 0;
        int argument = 1;
        initViewer(&mode, &argument);
    }
    return mainViewer_;
}

ScenarioTabs* Form::scenarioTabs() const { return scenarioTabs_; }

void Form::show(int flags) {
    kfx::Application* application = kfx::Application::instance();
    if (application && (application->isTestOrBatchRun() || application->isExecuteMode()))
        return;
    BaseForm::show(flags);
}

QByteArray Form::saveState() { return BaseForm::saveState(); }

int Form::runEventLoop() { return QApplication::exec(); }

void Form::resetActions() {
    createUi();
    enableEditActions(false);
    enableDrawingTools(false);
    enableSolveActions(false);
    enableSolutionActions(false);
    show(15);
    kfx::Application* application = kfx::Application::instance();
    if (!(application && application->isTestRun()))
        startPage();
    finishResetActions();
}

void Form::createUi() {
    createActions();
    createToolBars();
    addHelpToolBar();
    createMenus();
    resetUi();
}

void Form::guarded(const char* function, int line, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& exception) {
        if (kfx::Application::exists())
            kfx::Application::instance()->reportException(exception);
    } catch (...) {
        if (kfx::Application::exists())
            kfx::Application::instance()->handleCrash(function, line);
    }
}

} // namespace ovk
