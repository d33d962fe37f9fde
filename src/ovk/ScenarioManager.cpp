/*
 * Runs a tree page whose columns after the first are scenarios, each with a drop-down of partial
 * factor sets over nine factor cells. Row i of the shared selector model is sets_[i], followed by
 * the command rows, and columnSets_[c - 1] is the set index that column c shows; code that adds,
 * renames or deletes sets must keep the three in step. A selector change travels through
 * comboBoxClicked to updateData, which runs a command or redraws the column with showSetInColumn.
 * Cell edits go through a delegate per column that writes straight into the shown DataSet.
 */
#include "ovk/ScenarioManager.h"

#include "eng/FactorSetFile.h"
#include "eng/Load.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/gui/NumericValidators.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Compare.h"
#include "ovk/DataSetDialogs.h"
#include "ovk/FileDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ovk {

namespace {

// Looks the text up in a fixed translation context, so free functions can use it too. Set names
// and commands are compared in their translated form, so both sides of such a comparison must come
// through here.
QString scenarioManagerTr(const char* text) {
    return QCoreApplication::translate("ovk::ScenarioManager", text);
}
QString scenarioFormTr(const char* text) { return QCoreApplication::translate("ScenarioManagerBase", text); }

// Three groups of three rows make the nine entries of DataSet::factors; factor f sits in group f /
// 3 at row f % 3.
constexpr int factorsPerGroup = 3;
constexpr int factorGroupCount = 3;

/// The selector's commands, after the set names.
QStringList selectorCommands() {
    // The order is a contract: updateData picks its action by position in this list, and the
    // list's length has to equal commandCount, which is used to find where the set names end.
    return {scenarioManagerTr("<New...>"), scenarioManagerTr("<Delete...>"), scenarioManagerTr("{Export...}"),
            scenarioManagerTr("{Import...}"), scenarioManagerTr("{Manage...}")};
}

// Does no range check, so callers test the index first or take it from a loop over the sets.
const DataSet& setOf(const std::vector<std::unique_ptr<DataSet>>& sets, int index) {
    return *sets[static_cast<std::size_t>(index)];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The form.

void ScenarioManagerUi::setupUi(WizardTabs* page) {
    // A name given to the page before setup is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ScenarioManagerBase"));
    page->resize(544, 500);
    auto* vboxLayout = new QVBoxLayout(page);
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    tabWidget = new TabWidget(page);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    auto* vboxLayout1 = new QVBoxLayout(tab);
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(9, 9, 9, 9);
    escapePushButton = new QPushButton(tab);
    escapePushButton->setObjectName(QStringLiteral("escapePushButton"));
    vboxLayout1->addWidget(escapePushButton);
    frame = new QFrame(tab);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    auto* vboxLayout2 = new QVBoxLayout(frame);
    vboxLayout2->setSpacing(6);
    vboxLayout2->setContentsMargins(0, 0, 0, 0);
    auto* hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    singleScenarioRadioButton = new QRadioButton(frame);
    singleScenarioRadioButton->setObjectName(QStringLiteral("singleScenarioRadioButton"));
    singleScenarioRadioButton->setChecked(true);
    multipleScenariosRadioButton = new QRadioButton(frame);
    multipleScenariosRadioButton->setObjectName(QStringLiteral("multipleScenariosRadioButton"));
    hboxLayout->addWidget(singleScenarioRadioButton);
    hboxLayout->addWidget(multipleScenariosRadioButton);
    hboxLayout->addStretch();
    vboxLayout2->addLayout(hboxLayout);
    treeWidget = new QTreeWidget(frame);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setColumnCount(1);
    treeWidget->setUniformRowHeights(true);
    treeWidget->setDropIndicatorShown(false);
    treeWidget->header()->setSectionsMovable(false);
    vboxLayout2->addWidget(treeWidget);
    vboxLayout1->addWidget(frame);
    explainLongTermLabel = new QLabel(tab);
    explainLongTermLabel->setObjectName(QStringLiteral("explainLongTermLabel"));
    explainLongTermLabel->setWordWrap(true);
    explainLongTermLabel->setFrameShadow(QFrame::Plain);
    explainLongTermLabel->setOpenExternalLinks(false);
    explainLongTermLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    vboxLayout1->addWidget(explainLongTermLabel);
    tabWidget->addTab(tab, QString());
    vboxLayout->addWidget(tabWidget);

    // The tree items have to exist before retranslateUi runs below, because it walks from
    // top-level item 0 down to the factor rows to give them their texts.
    auto* factors = new QTreeWidgetItem(treeWidget);
    // Enabled without the selectable or editable flag, so this heading and the group headings
    // below cannot be picked or typed into.
    factors->setFlags(Qt::ItemIsEnabled);
    factors->setSizeHint(0, QSize(100, 18));
    for (int g = 0; g < factorGroupCount; ++g) {
        auto* group = new QTreeWidgetItem(factors);
        group->setFlags(Qt::ItemIsEnabled);
        for (int r = 0; r < factorsPerGroup; ++r)
            new QTreeWidgetItem(group);
    }
    retranslateUi(page);
}

void ScenarioManagerUi::retranslateUi(WizardTabs* page) {
    page->setWindowTitle(scenarioFormTr("Form"));
    escapePushButton->setText(scenarioFormTr("Return to scenario manager"));
    singleScenarioRadioButton->setText(scenarioFormTr("Single scenario"));
    multipleScenariosRadioButton->setText(scenarioFormTr("Multiple scenarios"));
    treeWidget->headerItem()->setText(0, scenarioFormTr("Scenario"));
    QTreeWidgetItem* factors = treeWidget->topLevelItem(0);
    factors->setText(0, scenarioFormTr("Partial Factors"));
    // Texts are matched to items by position: group 2, row 1 reads rows[2 * 3 + 1], which is entry
    // 7, "tanPhi'". The order must stay that of DataSet::factors.
    const char* groups[] = {"Unfavourable loads", "Favourable loads", "Materials"};
    const char* rows[] = {"Permanent",  "Variable", "Accidental", "Permanent", "Variable",
                          "Accidental", "c'",       "tanPhi'",    "c_u"};
    for (int g = 0; g < factorGroupCount; ++g) {
        QTreeWidgetItem* group = factors->child(g);
        group->setText(0, scenarioFormTr(groups[g]));
        for (int r = 0; r < factorsPerGroup; ++r)
            group->child(r)->setText(0, scenarioFormTr(rows[g * factorsPerGroup + r]));
    }
    tabWidget->setTabText(tabWidget->indexOf(tab), scenarioFormTr("Scenarios"));
}

// ---------------------------------------------------------------------------------------------
// The delegate of a column's factor cells.

ScenarioManagerDelegate::ScenarioManagerDelegate(bool locked, DataSet* set, QObject* parent)
    : QItemDelegate(parent), locked_(locked), set_(set) {}

// Accepts a cell exactly two levels below the first top-level item, outside the label column. The
// row of the group and the row within it give the factor: the second row of the third group is 2 *
// 3 + 1 = 7. The parents are checked for validity, so headings and other top-level branches end in
// -1.
int ScenarioManagerDelegate::factorOfIndex(const QModelIndex& index) {
    const QModelIndex group = index.parent();
    const QModelIndex top = group.parent();
    if (!index.isValid() || index.column() == 0 || !group.isValid() || !top.isValid() ||
        top.parent().isValid() || top.row() != 0 || group.row() >= factorGroupCount ||
        index.row() >= factorsPerGroup)
        return -1;
    return group.row() * factorsPerGroup + index.row();
}

// Decides at the moment of editing whether the cell may be edited. Returning null opens no editor,
// which is how label cells, columns without a set and locked sets stay read-only.
QWidget* ScenarioManagerDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const {
    if (factorOfIndex(index) < 0 || !set_)
        return nullptr;
    // Has to come before the test of locked_: the page's slot is called directly during the emit
    // and may change this delegate's lock when the set is shared with another column.
    emit tryToUpdateUnLocked(index);
    if (locked_) {
        emit itemIsLocked(index);
        return nullptr;
    }
    auto* editor = new QLineEdit(parent);
    editor->setValidator(new DoubleValidator(0, 100, -1, editor));
    // QItemDelegate's own event filter turns Enter, Tab, Escape and loss of focus in the editor
    // into committing or closing it. The cast is needed because createEditor is const.
    editor->installEventFilter(const_cast<ScenarioManagerDelegate*>(this));
    return editor;
}

void ScenarioManagerDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

// Writes a valid entry to two places, the cell's text and the set's number, so that they stay in
// step. A text that is not a number leaves both as they were and sends no signal.
void ScenarioManagerDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    const int factor = factorOfIndex(index);
    if (!line || factor < 0 || !set_)
        return;
    // Comes before the parsing, so the number is read from the text as it stands after the check.
    if (auto* validator = qobject_cast<const DoubleValidator*>(line->validator()))
        const_cast<DoubleValidator*>(validator)->check();
    bool ok = false;
    // The user's locale goes first, the C locale second: where the comma is the decimal sign,
    // "1,35" is read here, and a text this locale refuses gets a second try with a decimal point.
    double value = QLocale().toDouble(line->text(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(line->text(), &ok);
    if (!ok)
        return;
    model->setData(index, line->text(), Qt::DisplayRole);
    set_->factors[static_cast<std::size_t>(factor)] = value;
    // Sent after the set holds the new value, since updateAllSets redraws the other columns from
    // the set.
    emit itemIsUpdated(index);
}

void ScenarioManagerDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// ---------------------------------------------------------------------------------------------
// The page.

ScenarioManager::ScenarioManager(QWidget* parent) : WizardTabs(parent) {
    ui_.setupUi(this);
    tabBar = ui_.tabWidget->tabBar();
    // Kept because the selectors, factor rows and material labels are all reached through this
    // item; it must be set before showMaterialFactorLabels runs.
    factorsItem_ = ui_.treeWidget->topLevelItem(0);
    showMaterialFactorLabels();
    ui_.treeWidget->expandAll();
    ui_.treeWidget->setItemsExpandable(false);

    connect(this, &ScenarioManager::comboBoxClicked, this, qOverload<int>(&ScenarioManager::updateData));
    connect(ui_.singleScenarioRadioButton, &QRadioButton::toggled, this,
            &ScenarioManager::allowMultipleScenarios);
    connect(ui_.treeWidget, &QTreeWidget::itemDoubleClicked, this, &ScenarioManager::pickMode);
    connect(ui_.escapePushButton, &QPushButton::clicked, this, &ScenarioManager::escapeMode);
    // Editable is a flag of a whole tree item, and showSetInColumn sets it on the factor rows, so
    // without a delegate that refuses editors the labels in column 0 could be typed over.
    auto* labels = new ScenarioManagerDelegate(true, nullptr, this);
    ui_.treeWidget->setItemDelegateForColumn(0, labels);
    ui_.escapePushButton->hide();
}

// Defined here, where DataSetDialogs.h is included, because the unique_ptr to NewDataSetDialog
// needs the complete type to delete it and the header has just a forward declaration.
ScenarioManager::~ScenarioManager() = default;

QString ScenarioManager::noneName() { return scenarioManagerTr("<None>"); }

// Column 0 holds the labels and has no selector. Callers must expect null, also for a column that
// has been removed.
QComboBox* ScenarioManager::selector(int column) const {
    if (column < 1 || column >= ui_.treeWidget->columnCount())
        return nullptr;
    return qobject_cast<QComboBox*>(ui_.treeWidget->itemWidget(factorsItem_, column));
}

ScenarioManagerDelegate* ScenarioManager::columnDelegate(int column) const {
    return qobject_cast<ScenarioManagerDelegate*>(ui_.treeWidget->itemDelegateForColumn(column));
}

// Factor 7 gives group 7 / 3 = 2 and row 7 % 3 = 1, the inverse of factorOfIndex. The argument is
// not checked and must lie in 0 to 8.
QTreeWidgetItem* ScenarioManager::factorItem(int factor) const {
    return factorsItem_->child(factor / factorsPerGroup)->child(factor % factorsPerGroup);
}

// The form's texts overwrite the material rows, so the symbols have to be put back after each
// translation.
void ScenarioManager::retranslateUi() {
    ui_.retranslateUi(this);
    if (factorsItem_)
        showMaterialFactorLabels();
}

// The three texts the form cannot hold as they read: the material factors in the symbols an
// engineer writes, tan φ′ and cᵤ.
void ScenarioManager::showMaterialFactorLabels() {
    QTreeWidgetItem* materials = factorsItem_->child(2);
    materials->setText(0, scenarioManagerTr("Material*"));
    materials->child(1)->setText(0, QStringLiteral("tan \u03C6\u2032"));
    materials->child(2)->setText(0, QStringLiteral("c\u1D64"));
}

void ScenarioManager::showEvent(QShowEvent* event) {
    ui_.treeWidget->clearSelection();
    WizardTabs::showEvent(event);
}

// A switch, not a counter: one call with true reconnects however many calls with false came
// before, so a muted stretch must not call a method that switches back on halfway. The unique
// connection keeps a repeated true from making updateData run twice per change. Other receivers of
// comboBoxClicked are not muted.
void ScenarioManager::connectSelectorsToUpdate(bool on) {
    if (on)
        connect(this, &ScenarioManager::comboBoxClicked, this, qOverload<int>(&ScenarioManager::updateData),
                Qt::UniqueConnection);
    else
        disconnect(this, &ScenarioManager::comboBoxClicked, this,
                   qOverload<int>(&ScenarioManager::updateData));
}

void ScenarioManager::resetData() {
    ui_.escapePushButton->hide();
    singleScenario_ = true;
    columnSets_.clear();
    {
        // With its signals blocked the button does not call allowMultipleScenarios, which would
        // change columns in the middle of the reset.
        const QSignalBlocker blocker(ui_.singleScenarioRadioButton);
        ui_.singleScenarioRadioButton->setChecked(true);
        ui_.multipleScenariosRadioButton->setChecked(false);
    }
    // Columns go before the sets, because their delegates hold plain pointers into sets_ and their
    // selectors use the model that createDefaultSets replaces. An override of setupColumns must
    // still remove a column on each call, or this loop does not end.
    while (ui_.treeWidget->columnCount() > 1)
        setupColumns();
    columnSets_.clear();
    sets_.clear();
    selectorItems_.clear();
    createDefaultSets();
}

// Appends to sets_ and selectorItems_ in the same order, which makes a selector row equal to a set
// index. It does not clear them first; resetData does that.
void ScenarioManager::createDefaultSets() {
    struct Default {
        const char* name;
        std::array<double, 9> factors;
        bool locked;
    };
    // Factors stand in table order: unfavourable loads, favourable loads, materials. EC7 DA1/1
    // thus puts 1.35 on unfavourable permanent and 1.5 on unfavourable variable loads. The -1
    // values of "<None>" do not reach the table, as fillSetItems puts "-" over them.
    const Default defaults[] = {
        {"<None>", {-1, -1, -1, -1, -1, -1, -1, -1, -1}, true},
        {"Unity", {1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {"EC7 DA1/1", {1.35, 1.5, 1, 1, 0, 0, 1, 1, 1}, true},
        {"EC7 DA1/2", {1, 1.3, 1, 1, 0, 0, 1.25, 1.25, 1.4}, true},
        {"User", {1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
    };
    for (const Default& d : defaults) {
        if (!includeUserSet && !d.locked)
            continue;
        auto set = std::make_unique<DataSet>();
        set->name = scenarioManagerTr(d.name);
        set->factors = d.factors;
        set->locked = d.locked;
        selectorItems_ << set->name;
        sets_.push_back(std::move(set));
    }
    selectorItems_ << selectorCommands();
    // Every column's selector shares the model; the old one goes with the columns that used it.
    QStringListModel* old = selectorModel_;
    selectorModel_ = new QStringListModel(selectorItems_, this);
    delete old;
}

// Repeats until the name is free or the set proves to be a duplicate. For example, a "Unity" with
// other values than the existing one is renamed and checked again; if the new name is also there
// with equal values, the result is null. A candidate whose first name is free keeps the lock it
// came with, while a clash unlocks it.
std::unique_ptr<DataSet> ScenarioManager::admitSet(DataSet candidate, bool keepUserSet) {
    for (;;) {
        DataSet* existing = nullptr;
        for (const auto& set : sets_)
            if (set->name == candidate.name) {
                existing = set.get();
                break;
            }
        if (!existing)
            return std::make_unique<DataSet>(candidate);
        if (existing->holdsEqualValues(candidate))
            return nullptr;
        candidate.locked = false;
        // The values are copied into the existing object instead of replacing it, so delegates
        // that point to it stay valid. Null tells the caller that there is nothing to append.
        if (candidate.name == scenarioManagerTr("User") && !keepUserSet) {
            *existing = candidate;
            return nullptr;
        }
        candidate.name = kfx::Application::modifiedName(candidate.name);
        keepUserSet = false;
    }
}

// The name goes in just above the commands: with five sets and five commands the model has 10
// rows, so the new name gets row 10 - 5 = 5, the index the set takes in sets_. The selectors are
// muted because inserting a row can move their current entry, which would otherwise look like a
// choice by the user.
void ScenarioManager::appendSet(std::unique_ptr<DataSet> set) {
    const int row = selectorModel_->rowCount() - commandCount;
    const QString name = set->name;
    sets_.push_back(std::move(set));
    connectSelectorsToUpdate(false);
    selectorModel_->insertRows(row, 1);
    selectorModel_->setData(selectorModel_->index(row), name);
    connectSelectorsToUpdate(true);
}

void ScenarioManager::buildScenarioCombos(int setIndex, bool selectNone) {
    QTreeWidget* tree = ui_.treeWidget;
    // Column 0 is the label column, so the old column count is both the new column's index and its
    // scenario number: with a count of 3 this adds "Scenario 3".
    const int n = tree->columnCount();
    tree->setColumnCount(n + 1);
    tree->headerItem()->setText(n, scenarioManagerTr("Scenario %1").arg(n));
    tree->setColumnWidth(n - 1, 120);
    auto* combo = new QComboBox();
    combo->setModel(selectorModel_);
    combo->setAutoFillBackground(true);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tree->setItemWidget(factorsItem_, n, combo);
    factorsItem_->setSizeHint(n, QSize(100, 18));
    // Reserves the column's entry with a provisional value. showSetInColumn stores the real index,
    // but just for columns that columnSets_ already covers.
    columnSets_.append(combo->currentIndex());
    const int row =
        selectNone ? combo->findText(noneName(), Qt::MatchExactly | Qt::MatchCaseSensitive) : setIndex;
    combo->setCurrentIndex(row);
    showSetInColumn(row, n);
    // Connected after the first row is chosen, so filling a new column does not count as a user's
    // choice. The captured n stays right because columns are added and removed at the right end;
    // deleting one in the middle shifts the selected rows instead.
    connect(combo, &QComboBox::currentTextChanged, this, [this, n] { emit comboBoxClicked(n); });
}

// Redraws the cells from the set, gives the column a new delegate bound to that set and records
// the index. An index outside sets_, such as -1 or a command row, shows "-" and gets a locked
// delegate without a set, so nothing can be edited. It does not move the selector; that is up to
// the caller.
void ScenarioManager::showSetInColumn(int setIndex, int column) {
    const bool known = setIndex >= 0 && setIndex < static_cast<int>(sets_.size());
    DataSet* set = known ? sets_[static_cast<std::size_t>(setIndex)].get() : nullptr;
    const QColor colour = !set || set->locked ? QColor(Qt::gray) : QColor(Qt::black);
    for (int f = 0; f < 9; ++f) {
        QTreeWidgetItem* item = factorItem(f);
        // The cell shows at most six significant digits in the user's locale, while the set keeps
        // the full value.
        item->setText(column, set ? QLocale().toString(set->factors[static_cast<std::size_t>(f)], 'g', 6)
                                  : QStringLiteral("-"));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setForeground(column, colour);
    }
    fillSetItems(column, set && set->name != noneName());
    if (ScenarioManagerDelegate* old = columnDelegate(column)) {
        // A delegate may be running the edit that brought the page here.
        ui_.treeWidget->setItemDelegateForColumn(column, nullptr);
        old->deleteLater();
    }
    auto* delegate = new ScenarioManagerDelegate(set ? set->locked : true, set, this);
    // Queued so that the modal new-set dialog opens after createEditor has returned to the view,
    // not inside it. The tryToUpdateUnLocked connection below must stay direct, because
    // createEditor reads the lock right after that emit.
    connect(delegate, &ScenarioManagerDelegate::itemIsLocked, this, &ScenarioManager::lockedItemClicked,
            Qt::QueuedConnection);
    connect(delegate, &ScenarioManagerDelegate::itemIsUpdated, this, &ScenarioManager::updateAllSets);
    connect(delegate, &ScenarioManagerDelegate::tryToUpdateUnLocked, this,
            &ScenarioManager::unlockedItemUpdated);
    ui_.treeWidget->setItemDelegateForColumn(column, delegate);
    if (column >= 1 && column <= columnSets_.size())
        columnSets_[column - 1] = setIndex;
}

// Does nothing for a shown set, since showSetInColumn has already written its numbers. For no set
// or "<None>" it replaces them with "-".
void ScenarioManager::fillSetItems(int column, bool setShown) {
    if (setShown)
        return;
    for (int f = 0; f < 9; ++f)
        factorItem(f)->setText(column, QStringLiteral("-"));
}

// Takes away the selector, the delegate and the column, then the matching entry of columnSets_.
// With just the label column left it returns without change.
void ScenarioManager::setupColumns() {
    QTreeWidget* tree = ui_.treeWidget;
    const int last = tree->columnCount() - 1;
    if (last < 1)
        return;
    // The selector may be the one whose signal is being handled, so it is cut off from the page
    // first and can no longer report a column that is gone.
    if (QWidget* combo = tree->itemWidget(factorsItem_, last))
        combo->disconnect(this);
    tree->removeItemWidget(factorsItem_, last);
    if (ScenarioManagerDelegate* delegate = columnDelegate(last)) {
        // The view must let go of the delegate before it is deleted; deletion is deferred because
        // the delegate may still be in use further up the call stack.
        tree->setItemDelegateForColumn(last, nullptr);
        delegate->deleteLater();
    }
    tree->setColumnCount(last);
    if (!columnSets_.isEmpty())
        columnSets_.removeLast();
}

// Deletes a column by removing the last one and moving the choices to its right one place left.
// With four scenarios (count 5) and column 2 deleted, column 2 takes rows[3] and column 3 takes
// rows[4].
void ScenarioManager::updateColumns() {
    // A local copy is needed because each selector change below runs updateData, which overwrites
    // currentColumn_.
    const int c = currentColumn_;
    const int count = ui_.treeWidget->columnCount();
    if (c < 1 || c >= count)
        return;
    // Read before the removal, which would lose the last column's choice. Index 0 stands for the
    // label column, so that rows can be indexed by column number.
    QList<int> rows;
    for (int i = 0; i < count; ++i)
        rows << (selector(i) ? selector(i)->currentIndex() : 0);
    // Not the derived page's removal: a page that keeps records per column moves them itself.
    ScenarioManager::setupColumns();
    for (int i = c; i < count - 1; ++i)
        if (QComboBox* combo = selector(i))
            combo->setCurrentIndex(i + 1 < count ? rows[i + 1] : 0);
}

// Changes just the selector. The cells need no redraw when a command is undone, as choosing a
// command does not touch them.
void ScenarioManager::restoreSelector(int column, int row) {
    QComboBox* combo = selector(column);
    if (!combo)
        return;
    connectSelectorsToUpdate(false);
    combo->setCurrentIndex(row);
    connectSelectorsToUpdate(true);
}

QStringList ScenarioManager::selectedSetNames() const {
    QStringList names;
    for (int c = 1; c < ui_.treeWidget->columnCount(); ++c)
        if (QComboBox* combo = selector(c))
            names << combo->currentText();
    return names;
}

// Entry point for each selector change. The selector has already moved, so the set shown before is
// taken from columnSets_, which still holds it. Set names end in the last branch, which redraws
// the column and then adjusts the number of columns.
void ScenarioManager::updateData(int column) {
    QComboBox* combo = selector(column);
    if (!combo || column > columnSets_.size())
        return;
    currentColumn_ = column;
    const QString text = combo->currentText();
    const int row = combo->currentIndex();
    const int previous = columnSets_[column - 1];
    ui_.treeWidget->clearSelection();
    const QStringList commands = selectorCommands();
    if (text == commands[0]) {
        // The selector is left on the command here: accepting the dialog moves it to the new set,
        // and cancelling returns it to the former one.
        openNewSetDialog();
    } else if (text == commands[1]) {
        updateColumns();
    } else if (text == commands[2]) {
        // Returned to its set before the file dialog opens, so the column shows a real set
        // meanwhile and also when the dialog is cancelled.
        restoreSelector(column, previous);
        exportSets();
    } else if (text == commands[3]) {
        restoreSelector(column, previous);
        importSets();
    } else if (text == commands[4]) {
        // Restoring is left to manageSets, because deleting sets can shift the row to return to.
        manageSets(column, previous);
    } else {
        showSetInColumn(row, column);
        // With multiple scenarios one "<None>" column is kept at the right end. With k = 3,
        // choosing a set in column 2 adds column 3 as "<None>"; with k = 4, setting column 2 back
        // to "<None>" removes column 3, and column 2 becomes the empty end.
        const int k = ui_.treeWidget->columnCount();
        if (column == k - 1 && !singleScenario_) {
            if (text != noneName()) {
                buildScenarioCombos(0, true);
                ui_.treeWidget->setColumnWidth(column, 100);
            }
        } else if (column == k - 2 && k > 3 && text == noneName()) {
            setupColumns();
        }
    }
}

// Shows the dialog modally and keeps it in a member, where newDataSetDialogOk reads the name and
// source. currentColumn_ must be set beforehand, as it names the column that receives the result.
void ScenarioManager::openNewSetDialog() {
    newSetDialog_.reset();
    QStringList names;
    for (const auto& set : sets_)
        names << set->name;
    newSetDialog_ = std::make_unique<NewDataSetDialog>(names, this, QStringLiteral("New"));
    QComboBox* combo = selector(currentColumn_);
    int r = combo ? combo->currentIndex() : -1;
    // When opened through "<New...>" the selector stands on a command row, not a set, so "Unity"
    // is offered as the source: with five sets that row is 5, and 10 - 5 = 5 fails the test.
    // Opened from a locked cell, the column's own set is offered.
    if (r < 0 || r >= selectorModel_->rowCount() - commandCount || r >= static_cast<int>(sets_.size()))
        r = newSetDialog_->findName(scenarioManagerTr("Unity"));
    newSetDialog_->setCopyFromIndex(r);
    // Accepting goes to the page, not to the dialog, so that a name already in use leaves the
    // dialog open for another try.
    connect(newSetDialog_->buttonBox(), &QDialogButtonBox::accepted, this,
            &ScenarioManager::newDataSetDialogOk);
    connect(newSetDialog_->buttonBox(), &QDialogButtonBox::rejected, newSetDialog_.get(), &QDialog::reject);
    connect(newSetDialog_.get(), &QDialog::rejected, this, &ScenarioManager::newDataSetDialogCancel);
    newSetDialog_->exec();
}

// The comparison is exact and case-sensitive, and a match also shows the warning, so callers need
// not report it again.
bool ScenarioManager::isSetNameTaken(const QString& name) {
    // Only a name another set bears is refused; an empty name is a name.
    bool taken = false;
    for (const auto& set : sets_)
        taken = taken || set->name == name;
    if (taken)
        scenarioMessage(RenameDataSetDialog::nameTakenText(), kfx::WarningMessage, kfx::OkButton,
                        kfx::OkButton);
    return taken;
}

void ScenarioManager::newDataSetDialogOk() {
    if (!newSetDialog_)
        return;
    const QString name = newSetDialog_->name();
    const int from = newSetDialog_->copyFromIndex();
    if (isSetNameTaken(name) || from < 0 || from >= static_cast<int>(sets_.size()))
        return;
    auto set = std::make_unique<DataSet>(setOf(sets_, from));
    set->name = name;
    // The copy takes over the source's lock; without this a set made from a built-in one could not
    // be edited.
    set->locked = false;
    appendSet(std::move(set));
    // The set has to be appended first, so that its row exists. Selectors are live again here, so
    // this change runs updateData, which draws the new set in the column.
    if (QComboBox* combo = selector(currentColumn_))
        combo->setCurrentIndex(static_cast<int>(sets_.size()) - 1);
    newSetDialog_->accept();
}

void ScenarioManager::newDataSetDialogCancel() {
    if (currentColumn_ >= 1 && currentColumn_ <= columnSets_.size())
        restoreSelector(currentColumn_, columnSets_[currentColumn_ - 1]);
}

// Reached when an edit was refused. The column is recorded first, so the new set lands in the
// column that was double-clicked or otherwise opened for editing.
void ScenarioManager::lockedItemClicked(const QModelIndex& index) {
    currentColumn_ = index.column();
    openNewSetDialog();
}

// One slot serves both radio buttons, because they exclude each other and the toggled signal of
// the single one reports both directions. Going to single keeps the labels and scenario 1; going
// to multiple adds an empty column to choose in.
void ScenarioManager::allowMultipleScenarios(bool single) {
    singleScenario_ = single;
    if (single) {
        while (ui_.treeWidget->columnCount() > 2)
            setupColumns();
    } else {
        buildScenarioCombos(0, true);
    }
}

// Runs before an editor opens, not after an edit. It asks when the set is shown more than once:
// with columnSets_ {2, 4, 4}, editing column 3 finds index 4 twice and asks, while column 1 goes
// ahead without a question. Locked sets return early, since createEditor refuses those itself.
void ScenarioManager::unlockedItemUpdated(const QModelIndex& index) {
    const int column = index.column();
    if (column < 1 || column > columnSets_.size())
        return;
    const int shown = columnSets_[column - 1];
    if (shown < 0 || shown >= static_cast<int>(sets_.size()) || setOf(sets_, shown).locked)
        return;
    if (columnSets_.count(shown) < 2)
        return;
    const int answer = scenarioMessage(
        scenarioManagerTr(
            "The partial factors you are editing are used in at least one other scenario. Do you "
            "want to create and edit a new partial factor set?"),
        kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer, kfx::OkButton);
    // Yes locks the delegate, so createEditor refuses the edit and its itemIsLocked leads to the
    // new-set dialog. No leaves it unlocked, and the edit changes the set for each column that
    // shows it.
    if (ScenarioManagerDelegate* delegate = columnDelegate(column)) {
        if (answer == kfx::YesButton)
            delegate->setLocked(true);
        else if (answer == kfx::NoButtonAnswer)
            delegate->setLocked(false);
    }
}

void ScenarioManager::updateAllSets(const QModelIndex& index) {
    const int column = index.column();
    if (column < 1 || column > columnSets_.size())
        return;
    const int shown = columnSets_[column - 1];
    // The edited column is left out: its cell already has the new text, and its delegate is still
    // at work.
    for (int c = 1; c <= columnSets_.size(); ++c)
        if (c != column && columnSets_[c - 1] == shown)
            showSetInColumn(shown, c);
}

// Offers the unlocked sets for renaming and deleting, then applies the result to sets_, the
// selector model and columnSets_ together. The column's selector still reads "{Manage...}" at this
// point, so the name of its set is passed to the dialog separately.
void ScenarioManager::manageSets(int column, int previous) {
    std::vector<int> userSets;
    QStringList userNames;
    QStringList otherNames;
    for (int i = 0; i < static_cast<int>(sets_.size()); ++i) {
        if (setOf(sets_, i).locked) {
            otherNames << setOf(sets_, i).name;
        } else {
            userSets.push_back(i);
            userNames << setOf(sets_, i).name;
        }
    }
    const bool known = previous >= 0 && previous < static_cast<int>(sets_.size());
    ManageDataSetDialog dialog(this, userNames, selectedSetNames(),
                               known ? setOf(sets_, previous).name : QString(), otherNames);
    if (dialog.exec() == QDialog::Accepted) {
        // Renaming and removing model rows can change the text or row of selectors, which
        // updateData would take for choices while the sets are half changed.
        connectSelectorsToUpdate(false);
        QListWidget* list = dialog.listWidget();
        // List row j belongs to userSets[j], as the names were handed over in that order. Renaming
        // comes before deleting, while these indices still match sets_. A hidden row marks a set
        // to delete.
        for (int j = 0; j < list->count() && j < static_cast<int>(userSets.size()); ++j) {
            const int index = userSets[static_cast<std::size_t>(j)];
            QListWidgetItem* item = list->item(j);
            if (!item->isHidden() && item->text() != setOf(sets_, index).name) {
                sets_[static_cast<std::size_t>(index)]->name = item->text();
                selectorModel_->setData(selectorModel_->index(index), item->text());
            }
        }
        // From the last, so the indices of the sets still to delete stay valid.
        for (int j = std::min(list->count(), static_cast<int>(userSets.size())) - 1; j >= 0; --j) {
            if (!list->item(j)->isHidden())
                continue;
            const int index = userSets[static_cast<std::size_t>(j)];
            // Erasing moves the unique_ptrs, not the sets themselves, so delegates of the
            // remaining sets keep valid pointers. Indices above the erased one drop by one: after
            // set 5 goes, a column that showed 6 must hold 5.
            sets_.erase(sets_.begin() + index);
            selectorModel_->removeRows(index, 1);
            for (int& shown : columnSets_)
                if (shown > index)
                    --shown;
            if (previous > index)
                --previous;
        }
        connectSelectorsToUpdate(true);
    }
    restoreSelector(column, previous);
}

// ---------------------------------------------------------------------------------------------
// Set files.

void ScenarioManager::exportSets() {
    FileDialog dialog(nullptr, scenarioManagerTr("Export"), scenarioManagerTr("CSV comma delimited (*.csv)"));
    const QString fileName = dialog.getSaveFileName();
    if (!fileName.isEmpty())
        exportSetsTo(fileName);
}

void ScenarioManager::importSets() {
    FileDialog dialog(nullptr, scenarioManagerTr("Import"), scenarioManagerTr("CSV comma delimited(*.csv)"));
    const QString fileName = dialog.getOpenFileName();
    if (!fileName.isEmpty())
        importSetsFrom(fileName);
}

// Writes name and factors without the lock. "<None>" is left out because its -1 entries stand for
// no set. A failure is reported here, so callers need just the result.
bool ScenarioManager::exportSetsTo(const QString& fileName) {
    std::vector<eng::FactorSet> file;
    for (const auto& set : sets_)
        if (set->name != noneName())
            file.push_back({set->name, set->factors});
    QString problem;
    if (eng::factorSetFile::save(fileName, file, problem))
        return true;
    scenarioMessage(
        scenarioManagerTr("The partial factor sets could not be written to %1: %2.").arg(fileName, problem),
        kfx::CriticalMessage, kfx::OkButton, kfx::OkButton);
    return false;
}

// The file is read completely before a set is added, so a failed read leaves the page unchanged.
// True means the file was read, even when no set was new: importing sets whose names and values
// are already there adds none.
bool ScenarioManager::importSetsFrom(const QString& fileName) {
    std::vector<eng::FactorSet> file;
    QString problem;
    if (!eng::factorSetFile::load(fileName, file, problem)) {
        scenarioMessage(scenarioManagerTr(
                            "The partial factor sets could not be read from %1: %2. No dataset was imported.")
                            .arg(fileName, problem),
                        kfx::CriticalMessage, kfx::OkButton, kfx::OkButton);
        return false;
    }
    int count = 0;
    for (const eng::FactorSet& read : file) {
        DataSet candidate;
        candidate.name = read.name;
        candidate.factors = read.factors;
        // With keepUserSet true, a "User" in the file with other values does not overwrite the
        // page's own; it comes in under a modified name.
        if (std::unique_ptr<DataSet> admitted = admitSet(candidate, true)) {
            // DataSet starts out locked, and admitSet leaves that alone when the name is free, so
            // without this an imported set could not be edited.
            admitted->locked = false;
            appendSet(std::move(admitted));
            ++count;
        }
    }
    QString text;
    if (count == 0)
        text = scenarioManagerTr("No dataset was imported.");
    else if (count == 1)
        text = scenarioManagerTr(
            "One dataset was successfully imported. You may now access it from the dropdown list.");
    else
        text = scenarioManagerTr(
                   "%1 datasets were successfully imported. You may now access them from the dropdown "
                   "list.")
                   .arg(count);
    scenarioMessage(text, kfx::InformationMessage, kfx::OkButton, kfx::OkButton);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Link rows and the way back.

void ScenarioManager::pickMode(QTreeWidgetItem* item, int column) {
    // An underlined label is what marks a row as a link; double-clicks on other rows or in
    // scenario columns do nothing here.
    if (!item || column != 0 || !item->font(0).underline())
        return;
    ui_.escapePushButton->show();
    ui_.frame->hide();
    // After the frame is hidden, since hidden widgets no longer count towards the layout's minimum
    // height.
    resize(width(), minimumSizeHint().height());
    // The row names a zone and one of its loads ("zone-load"), or the zone's self weight
    // ("zone-selfweight"): the zone, or its loads of that name that carry a force, are selected.
    const QStringList parts = item->text(0).split(QLatin1Char('-'), Qt::KeepEmptyParts);
    // Cleared before the checks below, so a link that matches nothing leaves an empty selection
    // instead of the former one.
    kfx::shownSelection().clear();
    kfx::Application* application = kfx::Application::instance();
    kfx::Project* project = application ? application->project() : nullptr;
    if (parts.size() < 2 || !project)
        return;
    const QString& zoneName = parts[0];
    const QString& loadName = parts[1];
    // Goes through all parts without stopping at a match, so several zones of the same name are
    // all handled. Parts that are not zones are passed over by the cast.
    for (kfx::Part* part : project->parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone || zone->name() != zoneName)
            continue;
        if (loadName == QLatin1String("selfweight")) {
            zone->select();
            continue;
        }
        // A load is selected as its owner selects it (through its zone).
        if (auto* loads = zone->loads())
            for (eng::AttachedLoad* load : loads->elements())
                if (load && load->name() == loadName && !kfx::isZeroVector(load))
                    load->select();
    }
}

// Undoes pickMode's layout, not its selection in the project. Showing the page again runs
// showEvent, which clears the highlighted row in the tree.
void ScenarioManager::escapeMode() {
    hide();
    ui_.escapePushButton->hide();
    ui_.frame->show();
    resize(width(), 450);
    show();
}

} // namespace ovk
