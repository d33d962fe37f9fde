#pragma once

#include "ovk/WizardTabs.h"

#include <QItemDelegate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTreeWidget;
class QTreeWidgetItem;

namespace ovk {

class NewDataSetDialog;

/// A partial factor set of the scenario page: F1 to F3 on unfavourable permanent, variable and
/// accidental loads, F4 to F6 on favourable ones, F7 to F9 dividing c', tan phi' and cu.
struct DataSet {
    QString name = QStringLiteral("New");
    std::array<double, 9> factors{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    /// A built-in set, edited only through a copy.
    bool locked = true;

    /// The nine factors compare equal (name and lock are not compared).
    bool holdsEqualValues(const DataSet& other) const { return factors == other.factors; }
    bool operator==(const DataSet& other) const = default;
};

/// The widgets of the scenario page.
struct ScenarioManagerUi {
    void setupUi(WizardTabs* page);
    void retranslateUi(WizardTabs* page);

    TabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QPushButton* escapePushButton = nullptr;
    QFrame* frame = nullptr;
    QRadioButton* singleScenarioRadioButton = nullptr;
    QRadioButton* multipleScenariosRadioButton = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QLabel* explainLongTermLabel = nullptr;
};

/// Edits the factor cells of one scenario column and writes them into the set the column shows.
/// A locked set gives no editor: it signals itemIsLocked so that the page offers a copy.
class ScenarioManagerDelegate : public QItemDelegate {
    Q_OBJECT
public:
    ScenarioManagerDelegate(bool locked, DataSet* set, QObject* parent);
    void setLocked(bool locked) { locked_ = locked; }
    bool isLocked() const { return locked_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    /// The factor (0 to 8) a cell of the table edits; -1 for any other cell.
    static int factorOfIndex(const QModelIndex& index);

signals:
    void itemIsLocked(const QModelIndex& index) const;
    void itemIsUpdated(const QModelIndex& index) const;
    void tryToUpdateUnLocked(const QModelIndex& index) const;

private:
    bool locked_;
    DataSet* set_;
};

/// The page on which every scenario column picks its partial factor set, and which keeps the
/// sets: the built-in ones, "User" and the user's own, created, renamed, deleted, exported and
/// imported through the commands at the end of each column's selector. It keeps sets and columns
/// in memory only; a derived page exchanges them with the project.
class ScenarioManager : public WizardTabs {
    Q_OBJECT
public:
    explicit ScenarioManager(QWidget* parent = nullptr);
    ~ScenarioManager() override;

    using WizardTabs::updateData;

    /// Whether createDefaultSets adds "User"; a derived page sets it before resetting.
    bool includeUserSet = true;

    // The page's state, read by derived pages and tests.
    const std::vector<std::unique_ptr<DataSet>>& sets() const { return sets_; }
    const QList<int>& columnSets() const { return columnSets_; }
    bool isSingleScenario() const { return singleScenario_; }
    int currentColumn() const { return currentColumn_; }
    QStringListModel* selectorModel() const { return selectorModel_; }
    /// The selector of a scenario column (from 1); null for none.
    QComboBox* selector(int column) const;
    ScenarioManagerDelegate* columnDelegate(int column) const;
    NewDataSetDialog* newDataSetDialog() const { return newSetDialog_.get(); }
    ScenarioManagerUi& form() { return ui_; }
    const ScenarioManagerUi& form() const { return ui_; }
    /// The item of factor f (0 to 8) in the table.
    QTreeWidgetItem* factorItem(int factor) const;
    /// The number of selector rows that are commands, after the set names.
    static constexpr int commandCount = 5;

    /// Appends the built-in sets ("User" when includeUserSet) and builds the selector model.
    void createDefaultSets();
    /// The set to append for a candidate, or none: a set of the same name and values is not
    /// added again; "User" takes the candidate's values unless keepUserSet; any other name
    /// clash takes a "_modified" name and is checked again.
    std::unique_ptr<DataSet> admitSet(DataSet candidate, bool keepUserSet);
    /// Appends a set and inserts its name before the commands without any column reacting.
    void appendSet(std::unique_ptr<DataSet> set);
    /// Shows set setIndex in a scenario column with that set's delegate.
    void showSetInColumn(int setIndex, int column);
    void openNewSetDialog();
    /// Warns and answers true when a set bears the name (or the name is empty).
    bool isSetNameTaken(const QString& name);
    /// The current texts of the selectors of columns 1 to the last.
    QStringList selectedSetNames() const;
    /// The name of the set none, "<None>".
    static QString noneName();

    /// Writes every set but "<None>" to a file asked for; importSets reads one.
    void exportSets();
    void importSets();
    /// The same with a given file; false when nothing was written or read (reported).
    bool exportSetsTo(const QString& fileName);
    bool importSetsFrom(const QString& fileName);

    void retranslateUi() override;

signals:
    void comboBoxClicked(int column);

public slots:
    void pickMode(QTreeWidgetItem* item, int column);
    void escapeMode();
    void newDataSetDialogOk();
    void newDataSetDialogCancel();
    void updateData(int column);
    void lockedItemClicked(const QModelIndex& index);
    void allowMultipleScenarios(bool single);
    void unlockedItemUpdated(const QModelIndex& index);
    void updateAllSets(const QModelIndex& index);

    /// Back to the built-in sets and one empty table (no scenario column).
    void resetData() override;

public:
    /// Appends a scenario column showing set setIndex, or "<None>" when selectNone.
    virtual void buildScenarioCombos(int setIndex, bool selectNone);
    /// Removes the last scenario column.
    virtual void setupColumns();
    /// With setShown false the column's factor cells read "-".
    virtual void fillSetItems(int column, bool setShown);
    /// Deletes scenario column currentColumn, the columns after it moving left.
    virtual void updateColumns();

protected:
    void showEvent(QShowEvent* event) override;
    void setSingleScenario(bool single) { singleScenario_ = single; }
    /// The "{Manage...}" command of a column whose selector showed set previous.
    void manageSets(int column, int previous);
    /// Returns a column's selector to a row without any column reacting.
    void restoreSelector(int column, int row);
    void connectSelectorsToUpdate(bool on);
    /// The material group and its tan φ′ and cᵤ rows, which the form's texts cannot spell.
    void showMaterialFactorLabels();

    ScenarioManagerUi ui_;
    std::vector<std::unique_ptr<DataSet>> sets_;
    QList<int> columnSets_;
    std::unique_ptr<NewDataSetDialog> newSetDialog_;
    int currentColumn_ = 0;
    bool singleScenario_ = true;
    QStringList selectorItems_;
    QStringListModel* selectorModel_ = nullptr;
    std::vector<ScenarioManagerDelegate*> delegates_;
    QTreeWidgetItem* factorsItem_ = nullptr;
};

} // namespace ovk
