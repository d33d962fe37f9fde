/*
 * Keeps a tab bar in step with the project's load case names and turns an in-place edit of a tab
 * into a rename of that load case. Tabs are rebuilt or relabelled with the bar's own change
 * handler disconnected, so the refresh itself sends no currentTabChanged. A double click lays a
 * line edit over the tab and notes the tab's index; the first end of the edit uses that index up,
 * and later ends find nothing to do.
 */
#include "ovk/ScenarioTabs.h"

#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/object/List.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace ovk {

namespace {
// Null when there is no application, no project or a project of another type, so callers test the
// result.
ult::Project* scenarioProject() {
    return kfx::Application::exists() ? dynamic_cast<ult::Project*>(kfx::Application::instance()->project())
                                      : nullptr;
}

/// The rename of one scenario, undone and redone by its key.
class ScenarioRenameAction : public kfx::Action {
public:
    ScenarioRenameAction(kfx::Object* scenario, const QString& oldName, const QString& newName)
        : kfx::Action(scenario), oldName_(oldName), newName_(newName) {
        const QString text = QCoreApplication::translate("ovk::ScenarioTabs", "Rename scenario %1 to %2")
                                 .arg(oldName, newName);
        setTexts(kfx::String(text), kfx::String(text));
    }
    void toggle() override {
        // One method serves undo and redo: done_ picks the name to write and then flips, even when
        // the scenario is no longer there.
        if (kfx::Object* scenario = object_.get())
            scenario->setName(done_ ? oldName_ : newName_);
        done_ = !done_;
    }

private:
    QString oldName_;
    QString newName_;
};
} // namespace

int& ScenarioTabs::mode() {
    // The initial 2 has bit 0 clear, so the bar waits for showTabs(). Assigning through the
    // reference does not refresh a bar; the new mode counts from its next applyVisibility().
    static int value = 2;
    return value;
}

ScenarioTabs::ScenarioTabs(QWidget* mainWindow) : QTabBar(mainWindow), mainWindow_(mainWindow) {
    installEventFilter(this);
    setExpanding(false);
    connect(this, &QTabBar::tabBarDoubleClicked, this, &ScenarioTabs::renameScenario);
    connect(this, &QTabBar::currentChanged, this, &ScenarioTabs::changeCurrentTab);
    setFocusPolicy(Qt::StrongFocus);
    applyVisibility();
}

// The editor is a child of the main window, not of this bar, so it is deleted here. The QPointer
// is null if the window deleted it first.
ScenarioTabs::~ScenarioTabs() { delete editor_; }

void ScenarioTabs::changeCurrentTab(int index) { emit currentTabChanged(index); }

void ScenarioTabs::showTabs() {
    solvedShown_ = true;
    applyVisibility();
}

void ScenarioTabs::hideTabs() {
    solvedShown_ = false;
    applyVisibility();
}

void ScenarioTabs::applyVisibility() { setVisible(count() > 0 && ((mode() & 1) || solvedShown_)); }

void ScenarioTabs::updateTabs(int current) {
    // Adding the first tab, removing tabs and setCurrentIndex() can all emit currentChanged, which
    // would pass for a user's choice of scenario.
    disconnect(this, &QTabBar::currentChanged, this, &ScenarioTabs::changeCurrentTab);
    QStringList names;
    if (ult::Project* project = scenarioProject())
        names = project->loadCaseNames();
    if (names.size() < 2)
        names.clear();
    // The same number of scenarios keeps its tabs (one may have been clicked just now): only
    // the names are written again.
    if (names.size() != count()) {
        while (count() > 0)
            removeTab(count() - 1);
        for (const QString& name : names)
            addTab(name);
    } else {
        for (int i = 0; i < count(); ++i)
            setTabText(i, names[i]);
    }
    if (current < 0)
        if (ult::Project* project = scenarioProject())
            current = project->currentLoadCaseIndex();
    // An index outside the tabs leaves the current tab as it is.
    if (current >= 0 && current < count())
        setCurrentIndex(current);
    connect(this, &QTabBar::currentChanged, this, &ScenarioTabs::changeCurrentTab);
    applyVisibility();
}

void ScenarioTabs::renameScenario(int index) {
    if (index < 0 || index >= count())
        return;
    delete editor_;
    editedTab_ = index;
    editor_ = new QLineEdit(mainWindow_);
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    connect(editor_.data(), &QLineEdit::editingFinished, this, &ScenarioTabs::editingFinished);
    editor_->show();
    editor_->setText(tabText(index));
    editor_->selectAll();
    editor_->setFocus();
    const QRect tab = tabRect(index);
    // The editor is placed in the main window's coordinates, so the tab's corner is mapped there.
    // A 120 by 30 tab at (40, 500) gets an editor at (50, 500) of 100 by 28.
    const QPoint topLeft = mapTo(mainWindow_, tab.topLeft());
    editor_->setGeometry(topLeft.x() + 10, topLeft.y(), tab.width() - 20, tab.height() - 2);
}

void ScenarioTabs::editingFinished() {
    // Return and the loss of focus both end an edit: only the first one applies it.
    const int index = editedTab_;
    // Cleared before hide(), because hiding takes the focus away and can bring editingFinished in
    // again; that call then sees -1 and returns.
    editedTab_ = -1;
    if (!editor_ || index < 0 || index >= count())
        return;
    const QString name = editor_->text();
    editor_->hide();
    if (name.isEmpty() || name == tabText(index))
        return;
    setTabText(index, name);
    ult::Project* project = scenarioProject();
    if (!project)
        return;
    // Load cases are numbered from 1 and tabs from 0: tab 0 is load case 1.
    ult::LoadCase* scenario = project->loadCase(static_cast<unsigned>(index + 1));
    if (!scenario)
        return;
    // Read before setName() overwrites it, as the undo needs it.
    const QString oldName = scenario->name();
    scenario->setName(name);
    // While solved the tabs are the solved copy's: the model as drawn, which the unlock shows
    // again, takes the name as well.
    if (kfx::Object* drawn = kfx::Application::instance()->drawnObjectOf(scenario);
        drawn && drawn != scenario)
        drawn->setName(name);
    new ScenarioRenameAction(scenario, oldName, name);
}

bool ScenarioTabs::eventFilter(QObject* object, QEvent* event) {
    // The editor does not follow the bar, so a move or resize of the bar ends the edit and applies
    // its text.
    if (object == this && editor_ && editor_->isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        editingFinished();
    return QTabBar::eventFilter(object, event);
}

void ScenarioTabs::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click beside the tabs sends -1, which renameScenario() turns away.
    emit tabBarDoubleClicked(tabAt(event->pos()));
}

} // namespace ovk
