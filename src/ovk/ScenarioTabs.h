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
    /// The product's mode: bit 0 shows the bar from the start, bit 1 shows it in the solved state.
    static int& mode();

    explicit ScenarioTabs(QWidget* mainWindow);
    ~ScenarioTabs() override;

    /// Brings the tabs up to the project's scenario names (none for fewer than two; the tabs stay
    /// and are renamed while their number is the same), without signalling a change of the
    /// current tab; the tab at `current` (0-based) is made current.
    void updateTabs(int current = 0);
    virtual void showTabs() { show(); }
    virtual void hideTabs() { hide(); }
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
    QWidget* mainWindow_;
    QPointer<QLineEdit> editor_;
    int editedTab_ = -1;
};

} // namespace ovk
