/*
 * Extends the base scenario page with a Long term analysis box per scenario, and carries scenarios
 * and partial factor sets between the page and the current in2d project. Record i of columns_
 * belongs to tree column i + 1, because tree column 0 carries the row texts. The widgets hold the
 * user's latest choices, so readColumns must run before the records are used. loadFromProject
 * fills the page; applyToProject writes the sets first and then the scenarios, which find their
 * sets by name. applyToProject does not itself call validateInput.
 */
#include "product/gui/ScenarioManager.h"

#include "in2d/DesignFactors.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Exception.h"
#include "ovk/DataSetDialogs.h"
#include "ult/LoadCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

namespace vireo {

namespace {

QString productScenarioTr(const char* text) {
    return QCoreApplication::translate("vireo::ScenarioManager", text);
}

// One flag shared by all instances of the page. It asks for the next write to be recorded for
// undo, and applyToProject clears it once that write has ended or failed; a return before the
// write leaves it set.
bool recordUndoFlag = false;

// Top-level positions in the tree. They hold only if the base form has made exactly one top-level
// row before the constructor appends these two.
constexpr int optionsRow = 1;
constexpr int activeRow = 2;

/// The nine factors of a project's set in the page's order.
std::array<double, 9> factorsOf(const in2d::DesignFactors& set) {
    // The positions are a contract: 0 to 2 are unfavourable, 3 to 5 favourable and 6 to 8 material
    // factors. writeSets unpacks the same order, and validateInput tests 6 to 8.
    return {set.unfavourablePermanent(), set.unfavourableVariable(), set.unfavourableAccidental(),
            set.favourablePermanent(),   set.favourableVariable(),   set.favourableAccidental(),
            set.partialFactorCohesion(), set.partialFactorTanPhi(),  set.partialFactorUndrainedCohesion()};
}

} // namespace

ScenarioManager::ScenarioManager(QWidget* parent) : ovk::ScenarioManager(parent) {
    QTreeWidget* tree = form().treeWidget;
    auto* options = new QTreeWidgetItem(tree);
    // Enabled only, so the row can be neither selected nor edited.
    options->setFlags(Qt::ItemIsEnabled);
    new QTreeWidgetItem(options);
    auto* active = new QTreeWidgetItem(tree);
    active->setFlags(Qt::ItemIsEnabled);
    active->setSizeHint(0, QSize(100, 18));
    // The Active row is hidden, yet addColumn still gives it a box in each column, and the code
    // that removes columns has to clear those too.
    active->setHidden(true);
    tree->expandAll();
    tree->setItemsExpandable(false);
    // Only the page's own texts: the base's retranslation would undo its replaced row texts.
    retranslateProductTexts();
}

ScenarioManager::~ScenarioManager() = default;

void ScenarioManager::setRecordUndo(bool record) { recordUndoFlag = record; }
bool ScenarioManager::recordUndo() { return recordUndoFlag; }

void ScenarioManager::retranslateUi() {
    // The base goes first so that the product's texts are the ones left standing.
    ovk::ScenarioManager::retranslateUi();
    retranslateProductTexts();
}

void ScenarioManager::retranslateProductTexts() {
    QTreeWidget* tree = form().treeWidget;
    // Both product rows must exist before they can be labelled; without them there is nothing to
    // do.
    if (tree->topLevelItemCount() <= activeRow)
        return;
    tree->topLevelItem(optionsRow)->setText(0, productScenarioTr("Options"));
    tree->topLevelItem(optionsRow)->child(0)->setText(0, productScenarioTr("Long term analysis^"));
    tree->topLevelItem(activeRow)->setText(0, productScenarioTr("Active"));
    // The second paragraph is joined from four pieces that are translated separately. Its
    // paragraph and font tags open in the first piece and close in the last, so the pieces must
    // keep their order. The caret refers to the one in the row text above.
    form().explainLongTermLabel->setText(
        productScenarioTr("<p align = justify><font color= slategray>* Values used as divisors rather than "
                          "multipliers</p>") +
        productScenarioTr(
            "<p align = justify><font color= slategray>^ If a <b>Long term analysis</b> is selected, ") +
        productScenarioTr(
            "the drained properties (c' and <font face=\"symbol\">f</font>') of each material will "
            "normally ") +
        productScenarioTr("be used, otherwise the undrained shear strength (c<span style=\"font-size:large; "
                          "vertical-align:sub;\">u</span>) will be used. However, this can ") +
        productScenarioTr("be overridden [<a href=\"sec:analysisModes\">more...</a>].</font></p>"));
}

// Takes a tree column, not a record index. The result is null for column 0, for a column past the
// end and for a cell that holds no check box, so callers test it.
QCheckBox* ScenarioManager::longTermBox(int column) const {
    QTreeWidget* tree = form().treeWidget;
    if (column < 1 || column >= tree->columnCount())
        return nullptr;
    return qobject_cast<QCheckBox*>(tree->itemWidget(tree->topLevelItem(optionsRow)->child(0), column));
}

in2d::Project* ScenarioManager::currentProject() {
    kfx::Application* application = kfx::Application::instance();
    // Null when there is no application, no open project or a project of another type.
    return application ? dynamic_cast<in2d::Project*>(application->project()) : nullptr;
}

// Starts the page afresh with a single column built from a default record.
void ScenarioManager::setupPage() {
    ovk::ScenarioManager::resetData();
    columns_.clear();
    columns_.push_back({});
    addColumn(0, false);
    form().treeWidget->setColumnWidth(0, 200);
    form().treeWidget->setColumnWidth(1, 150);
}

// Builds the tree column for a record. For a new column the argument is ignored: a default record
// is appended and its index used instead. Otherwise the record must already be in columns_.
void ScenarioManager::addColumn(int column, bool isNew) {
    if (isNew) {
        columns_.push_back({});
        column = static_cast<int>(columns_.size()) - 1;
    }
    // A copy, so that growth of columns_ during the calls below cannot leave it dangling.
    const ScenarioColumn record = columns_[static_cast<std::size_t>(column)];
    // The qualified call is essential: this class's own override leads back into addColumn and
    // would recurse.
    ovk::ScenarioManager::buildScenarioCombos(record.setIndex, isNew);
    QTreeWidget* tree = form().treeWidget;
    // The base call is relied on to have appended the tree column, so the new one is the last.
    const int added = tree->columnCount() - 1;
    if (!isNew && kfx::Settings::instance() && kfx::Settings::instance()->showKeys()) {
        // Load cases are numbered from 1, so record 0 shows the key of load case 1. Columns beyond
        // the project's load cases get no key.
        if (in2d::Project* project = currentProject(); project && project->loadCaseCount() >= column + 1) {
            const int key = project->loadCase(static_cast<unsigned>(column + 1))->key();
            // A key is an identifier the user copies into -p:<property>:<key>=... on the command
            // line: plain digits, never a locale's group separators.
            tree->headerItem()->setText(added, tree->headerItem()->text(added) +
                                                   productScenarioTr(" (Key: %1)").arg(QString::number(key)));
            tree->resizeColumnToContents(added);
        }
    }
    // The tree takes ownership of widgets set on its items.
    auto* longTerm = new QCheckBox();
    longTerm->setChecked(record.longTerm);
    tree->setItemWidget(tree->topLevelItem(optionsRow)->child(0), added, longTerm);
    auto* active = new QCheckBox();
    active->setChecked(true);
    active->setEnabled(false);
    tree->setItemWidget(tree->topLevelItem(activeRow), added, active);
    tree->topLevelItem(activeRow)->setSizeHint(added, QSize(100, 18));
    // A new column starts without a set, which also disables its Long term analysis box.
    if (isNew)
        fillSetItems(added, false);
}

void ScenarioManager::buildScenarioCombos(int setIndex, bool selectNone) {
    // A column the base page adds (the trailing "<None>" column of multiple scenarios).
    if (selectNone) {
        // The 0 is only a placeholder, as addColumn finds the index of a new record itself.
        addColumn(0, true);
        return;
    }
    // The record is appended before its column is built, because addColumn reads it. With two
    // records present, the new one has index 2 and appears in tree column 3.
    columns_.push_back({setIndex, false});
    addColumn(static_cast<int>(columns_.size()) - 1, false);
}

void ScenarioManager::fillSetItems(int column, bool setShown) {
    // The long term choice can be changed only while the column shows a set.
    if (QCheckBox* box = longTermBox(column))
        box->setEnabled(setShown);
    ovk::ScenarioManager::fillSetItems(column, setShown);
}

// Clears what this class added to the last tree column before the base does its part. With three
// tree columns the last is 2, so the record erased is columns_[1]. A page with only the text
// column is left alone.
void ScenarioManager::setupColumns() {
    QTreeWidget* tree = form().treeWidget;
    const int last = tree->columnCount() - 1;
    if (last < 1)
        return;
    if (last - 1 < static_cast<int>(columns_.size()))
        columns_.erase(columns_.begin() + (last - 1));
    tree->removeItemWidget(tree->topLevelItem(optionsRow)->child(0), last);
    tree->removeItemWidget(tree->topLevelItem(activeRow), last);
    ovk::ScenarioManager::setupColumns();
}

// Brings the records in line with the tree: one for each column after the first. A column without
// a selector or box keeps what its record held, and records beyond the tree's columns are dropped.
void ScenarioManager::readColumns() {
    const int count = form().treeWidget->columnCount();
    columns_.resize(static_cast<std::size_t>(std::max(count - 1, 0)));
    for (int c = 1; c < count; ++c) {
        ScenarioColumn& record = columns_[static_cast<std::size_t>(c - 1)];
        // The selector's index is later used as an index into sets(), so the entries must stand in
        // the same order as the sets.
        if (QComboBox* combo = selector(c))
            record.setIndex = combo->currentIndex();
        if (QCheckBox* box = longTermBox(c))
            record.longTerm = box->isChecked();
    }
}

void ScenarioManager::updateColumns() {
    const int c = currentColumn();
    const int n = form().treeWidget->columnCount();
    // Shows the warning and puts the selector on its none entry. If the list lacks that entry,
    // findText gives -1 and the selector is left without a selection.
    const auto refuse = [this, c](const QString& text) {
        ovk::scenarioMessage(text, kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
        if (QComboBox* combo = selector(c)) {
            combo->setCurrentIndex(combo->findText(noneName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    };
    // Column numbers start at 0, so n == c + 1 means the current column is the last one. In
    // multiple mode that is the trailing column through which scenarios are added.
    if (n == c + 1 && !isSingleScenario()) {
        refuse(
            productScenarioTr("<p>The last column in a multiple scenario problem is required to add further "
                              "scenarios and cannot be deleted.</p><p>The partial factors are always set to "
                              "<b>None</b> and the scenario is ignored in the analysis.</p>"));
        return;
    }
    // With three tree columns in multiple mode, column 1 is the only scenario besides the trailing
    // column; in single mode the last column is the scenario itself. Either way its removal would
    // leave none.
    if ((n == c + 1 && isSingleScenario()) || (n == 3 && c == 1)) {
        refuse(productScenarioTr("You must set at least one valid scenario"));
        return;
    }
    // The long term choices must be saved before the base deletion, because they are put back from
    // this copy afterwards.
    readColumns();
    const std::vector<ScenarioColumn> before = columns_;
    // The base deletion drops the last tree column without touching the records.
    const int last = n - 1;
    form().treeWidget->removeItemWidget(form().treeWidget->topLevelItem(optionsRow)->child(0), last);
    form().treeWidget->removeItemWidget(form().treeWidget->topLevelItem(activeRow), last);
    ovk::ScenarioManager::updateColumns();
    // Shifts the choices one column left from the deleted one on. before[j] is the record of old
    // column j + 1, so after deleting column 2 the box in column 2 takes the choice that stood in
    // column 3.
    for (int j = c; j < form().treeWidget->columnCount(); ++j)
        if (QCheckBox* box = longTermBox(j); box && static_cast<std::size_t>(j) < before.size())
            box->setChecked(before[static_cast<std::size_t>(j)].longTerm);
    if (!columns_.empty())
        columns_.pop_back();
    // Picks up the set indexes as the selectors stand after the deletion.
    readColumns();
}

// Gives tree column numbers, counted from 1, so users subtract 1 to reach the record. The number
// of columns comes from columns_ but the choice from the live selector, which is why readColumns
// has to run first.
std::vector<int> ScenarioManager::validColumns() const {
    std::vector<int> valid;
    for (int c = 1; c <= static_cast<int>(columns_.size()); ++c) {
        QComboBox* combo = selector(c);
        if (combo && combo->currentText() != noneName())
            valid.push_back(c);
    }
    return valid;
}

// Checks in order that a scenario exists, that each has a listed set, that material factors are
// positive and that no two scenarios are alike. The first failure shows its message and ends the
// check. Only the last one leaves the decision to the user.
bool ScenarioManager::validateInput() {
    readColumns();
    const QString none = noneName();
    const std::vector<int> valid = validColumns();
    if (valid.empty()) {
        ovk::scenarioMessage(productScenarioTr("Please select at least one valid scenario."),
                             kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
        return false;
    }
    // A scenario read from a project whose set the page does not list would lose its factors.
    for (int c : valid) {
        // The index is -1 when loadFromProject found no listed set of the scenario's name.
        const int index = columns_[static_cast<std::size_t>(c - 1)].setIndex;
        if (index < 0 || index >= static_cast<int>(sets().size())) {
            ovk::scenarioMessage(
                productScenarioTr("Scenario %1 has no partial factor set of the list. Please choose "
                                  "one for it.")
                    .arg(c),
                kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
            return false;
        }
    }
    // Material factors divide strengths.
    for (const auto& set : sets()) {
        if (set->name == none)
            continue;
        // Applies to all sets except the none entry, whether or not a scenario uses them. The
        // negated comparison also refuses a value that is not a number.
        for (int f = 6; f < 9; ++f)
            if (!(set->factors[static_cast<std::size_t>(f)] > 0.0)) {
                ovk::scenarioMessage(
                    productScenarioTr("The material factors of the partial factor set '%1' must "
                                      "be greater than 0.")
                        .arg(set->name),
                    kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
                return false;
            }
    }
    for (int a : valid)
        for (int b : valid) {
            if (a == b)
                continue;
            const ScenarioColumn& first = columns_[static_cast<std::size_t>(a - 1)];
            const ScenarioColumn& second = columns_[static_cast<std::size_t>(b - 1)];
            // Scenarios count as identical when both the set and the long term choice agree; the
            // same set with different choices is accepted.
            if (first.setIndex != second.setIndex || first.longTerm != second.longTerm)
                continue;
            const int answer = ovk::scenarioMessage(
                kfx::Application::displayName() +
                    productScenarioTr(
                        " has detected that two or more scenarios are identical. Do you wish to proceed?"),
                kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer, kfx::YesButton);
            // Yes accepts the whole page at the first matching pair, so further pairs are not
            // asked about.
            if (answer == kfx::YesButton)
                return true;
            if (answer == kfx::NoButtonAnswer)
                return false;
        }
    return true;
}

// Overwrites the project's sets by position. For a list of none, A and B the count becomes 2, A
// goes to number 1 and B to number 2.
void ScenarioManager::writeSets(in2d::Project& project) {
    // "<None>" is the selector's entry for no set: it is not written as one.
    std::vector<const ovk::DataSet*> written;
    for (const auto& set : sets())
        if (set->name != noneName())
            written.push_back(set.get());
    // The count is set first, so that numbers 1 to the count can be fetched in the loop.
    project.setDesignFactorsCount(static_cast<unsigned>(written.size()));
    for (std::size_t i = 0; i < written.size(); ++i) {
        auto* target =
            dynamic_cast<in2d::DesignFactors*>(project.designFactors(static_cast<unsigned>(i + 1)));
        if (!target)
            continue;
        const ovk::DataSet& set = *written[i];
        target->setName(set.name);
        const auto& f = set.factors;
        target->setUnfavourablePermanent(f[0]);
        target->setUnfavourableVariable(f[1]);
        target->setUnfavourableAccidental(f[2]);
        target->setFavourablePermanent(f[3]);
        target->setFavourableVariable(f[4]);
        target->setFavourableAccidental(f[5]);
        // A material factor of the project must stay above 0.
        if (f[6] > 0.0)
            target->setPartialFactorCohesion(f[6]);
        if (f[7] > 0.0)
            target->setPartialFactorTanPhi(f[7]);
        if (f[8] > 0.0)
            target->setPartialFactorUndrainedCohesion(f[8]);
    }
}

// Must follow writeSets, since the sets are looked up in the project by name.
void ScenarioManager::writeScenarios(in2d::Project& project) {
    const QString none = noneName();
    const std::vector<int> valid = validColumns();
    project.setLoadCaseCount(static_cast<unsigned>(valid.size()));
    for (std::size_t n = 0; n < valid.size(); ++n) {
        const int column = valid[n];
        const ScenarioColumn& record = columns_[static_cast<std::size_t>(column - 1)];
        auto* scenario = dynamic_cast<in2d::Scenario*>(project.loadCase(static_cast<unsigned>(n + 1)));
        if (!scenario)
            continue;
        // The name keeps the tree column while the load cases are numbered without gaps: valid
        // columns 1 and 3 become load cases 1 and 2, named "Scenario 1" and "Scenario 3".
        scenario->setName(productScenarioTr("Scenario %1").arg(column));
        const bool listed = record.setIndex >= 0 && record.setIndex < static_cast<int>(sets().size());
        // Looked up by name because page index and project number differ: the none entry is on the
        // page but is not written, so later sets move down. A set that is not found gives the
        // scenario no factors.
        const int number =
            listed ? project.designFactorsNumber(sets()[static_cast<std::size_t>(record.setIndex)]->name)
                   : -1;
        scenario->setDesignFactors(number > 0 ? project.designFactors(static_cast<unsigned>(number))
                                              : nullptr);
        scenario->setIsLongTerm(record.longTerm);
    }
    // The first load case becomes the current one after every write that leaves any.
    if (project.loadCaseCount() > 0)
        project.loadCase(1)->makeCurrent();
}

void ScenarioManager::applyToProject() {
    in2d::Project* project = currentProject();
    if (!project)
        return;
    // A locked project is written only if the user agrees to unlock it; a refusal leaves project
    // and page unchanged.
    if (project->isLocked()) {
        bool unlocked = false;
        project->askToUnlock(unlocked);
        if (!unlocked)
            return;
        // The unlock shows the model as drawn: the scenarios are written there.
        if (!(project = currentProject()))
            return;
    }
    readColumns();
    std::unique_ptr<kfx::DefaultAction> undo;
    const bool record = recordUndoFlag;
    if (record)
        kfx::DefaultAction::start(
            undo, kfx::String(productScenarioTr("Edits in %1").arg(productScenarioTr("Scenario Manager"))));
    // Sets and scenarios are written under one undo action. If a kfx exception stops the write,
    // that action is cancelled instead of ended, the message is shown and the project is not
    // marked as modified here.
    try {
        writeSets(*project);
        writeScenarios(*project);
    } catch (const kfx::Exception& e) {
        if (record)
            kfx::DefaultAction::cancel(undo);
        recordUndoFlag = false;
        ovk::scenarioMessage(QString::fromUtf8(e.message()), kfx::CriticalMessage, kfx::OkButton,
                             kfx::OkButton);
        return;
    }
    if (record) {
        kfx::DefaultAction::end(undo);
        recordUndoFlag = false;
    }
    if (kfx::Application* app = kfx::Application::instance(); app && app->project())
        app->project()->markModified();
}

void ScenarioManager::loadFromProject() {
    in2d::Project* project = currentProject();
    if (!project) {
        // Without an in2d project the page shows one default column.
        setupPage();
        return;
    }
    const QString userName = productScenarioTr("User");
    const QString none = noneName();
    includeUserSet = project->designFactorsNumber(userName) > 0;
    ovk::ScenarioManager::resetData();
    columns_.clear();
    for (int i = 1; i <= project->designFactorsCount(); ++i) {
        const auto* set =
            dynamic_cast<const in2d::DesignFactors*>(project->designFactors(static_cast<unsigned>(i)));
        // "<None>" is the page's own entry (files of earlier versions hold it among the sets).
        if (!set || set->name() == none)
            continue;
        ovk::DataSet candidate;
        candidate.name = set->name();
        candidate.factors = factorsOf(*set);
        candidate.locked = false;
        // A null result means the set was not admitted, and nothing is appended. The scenarios
        // below search sets() by name, so they still find a set the page already lists under that
        // name.
        if (std::unique_ptr<ovk::DataSet> admitted = admitSet(candidate, false)) {
            admitted->locked = false;
            appendSet(std::move(admitted));
        }
    }
    const int cases = project->loadCaseCount();
    // More than one load case needs multiple mode, which is switched on before the columns are
    // built.
    if (cases > 1)
        setSingleScenario(false);
    for (int k = 1; k <= cases; ++k) {
        const auto* scenario =
            dynamic_cast<const in2d::Scenario*>(project->loadCase(static_cast<unsigned>(k)));
        if (!scenario)
            continue;
        // Stays -1 when no listed set has the scenario's set name; validateInput then asks for a
        // choice. With several sets of one name, the first wins.
        int index = -1;
        const QString name = scenario->designFactors() ? scenario->designFactors()->name() : QString();
        for (int s = 0; s < static_cast<int>(sets().size()); ++s)
            if (sets()[static_cast<std::size_t>(s)]->name == name) {
                index = s;
                break;
            }
        // Each record is appended just before its column is built, so record and tree column stay
        // in step even if a load case of another type was skipped.
        columns_.push_back({index, scenario->isLongTerm()});
        addColumn(static_cast<int>(columns_.size()) - 1, false);
    }
    // Checking the button adds the trailing "<None>" column through which scenarios are added.
    if (!isSingleScenario())
        form().multipleScenariosRadioButton->setChecked(true);
    // A project without load cases still gets one column, so there is a selector to choose a set
    // in.
    if (cases == 0) {
        columns_.push_back({});
        addColumn(0, false);
    }
    form().treeWidget->setColumnWidth(0, 200);
}

} // namespace vireo
