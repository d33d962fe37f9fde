#pragma once

#include "ovk/Form.h"

class QMenu;
class QToolBar;

namespace ovk {

class ReportViewWindow;

/// The main form with the complete menu bar and tool bars, the report window and the project
/// file commands that ask before a project is closed.
class FullForm : public Form {
    Q_OBJECT
public:
    FullForm();
    ~FullForm() override;

    void createDockWindows() override;
    void createMenus() override;
    void createToolBars() override;
    void addHelpToolBar() override;
    /// Whether closing may go on: asks to save a modified, non-empty project.
    bool maybeSave() override;
    /// Writes the project to the file (compressed when asked); false when it was not written.
    virtual bool saveProjectFile(const QString& fileName, bool compress = false);
    bool isReportWindowVisible() const override;
    bool isReportSaved() const override;
    void closeReportWindow(bool save) override;
    ReportViewWindow* reportWindow() const { return reportWindow_; }

    QMenu* fileMenu = nullptr;
    QMenu* importMenu = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* selectMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* drawMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* zoomMenu = nullptr;
    QMenu* explorersMenu = nullptr;
    QMenu* view3DMenu = nullptr;
    QMenu* toolBarsMenu = nullptr;
    QMenu* analysisMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* debugMenu = nullptr;

    QToolBar* fileToolBar = nullptr;
    QToolBar* editToolBar = nullptr;
    QToolBar* selectToolBar = nullptr;
    QToolBar* cursor1ToolBar = nullptr;
    QToolBar* cursor2ToolBar = nullptr;
    QToolBar* view1ToolBar = nullptr;
    QToolBar* view2ToolBar = nullptr;
    QToolBar* zoomToolBar = nullptr;
    QToolBar* propertiesToolBar = nullptr;
    QToolBar* analysisToolBar = nullptr;
    QToolBar* scaleToolBar = nullptr;
    QToolBar* loadCasesToolBar = nullptr;
    QToolBar* helpToolBar = nullptr;
    QToolBar* drawToolBar = nullptr;

public slots:
    void resetUi() override;
    virtual void refreshToolBars();
    void selectFilterType() override;
    void setModified() { BaseForm::modified(true); }
    void exitApplication() override;
    /// Closes the current project after the save question and starts an empty one.
    bool closeProject() override;
    /// The save question.
    bool mayReplaceProject() override { return maybeSave(); }
    void newProject() override;
    /// Writes the report of the current project and shows it in the report window.
    void reportView() override;
    void viewDiagnosticAct() override;

private:
    QToolBar* makeToolBar(const char* objectName);
    void addViewerActions(QWidget* target, const QStringList& texts);

    ReportViewWindow* reportWindow_ = nullptr;
    QAction* deltaLabelAction_ = nullptr;
};

} // namespace ovk
