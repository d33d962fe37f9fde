#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTabBar>

namespace ovk {

/// The tab bar of the scenarios (load cases) shown with the design view: a click makes a scenario
/// current, a double click renames it in place. The rename changes the scenario of the tab that
/// was double-clicked, once, as one undoable step.
class ScenarioTabs : public QTabBar {
    Q_OBJECT
public:
    /// The product's mode: bit 0 shows the bar at all times, bit 1 shows it in the solved state.
    /// Either way the bar shows only while it has tabs, that is for two scenarios or more.
    static int& mode();

    explicit ScenarioTabs(QWidget* mainWindow);
    ~ScenarioTabs() override;

    /// Brings the tabs up to the project's scenario names (none for fewer than two; the tabs stay
    /// and are renamed while their number is the same), without signalling a change of the
    /// current tab; the tab at `current` (0-based; the project's current scenario's when -1) is
    /// made current.
    void updateTabs(int current = -1);
    /// The solved state's showing of the bar, and its end.
    virtual void showTabs();
    virtual void hideTabs();
    QLineEdit* renameEditor() const { return editor_; }
    /// The tab being renamed, -1 when none.
    int tabUnderEdit() const { return editedTab_; }

signals:
    void createNewTab();
    void currentTabChanged(int index);
    void createNewScenario();

public slots:
    void renameScenario(int index);
    void editingFinished();
    void changeCurrentTab(int index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Visible while there are tabs and the mode or the solved state asks for the bar.
    void applyVisibility();

    QWidget* mainWindow_;
    bool solvedShown_ = false;
    QPointer<QLineEdit> editor_;
    int editedTab_ = -1;
};

} // namespace ovk
