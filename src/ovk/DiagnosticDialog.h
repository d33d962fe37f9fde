#pragma once

#include <QDialog>

class DiagnosticMessages;
class QComboBox;
class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace ovk {

/// The messages of the pre-solve check as a tree grouped by level (information, warnings,
/// errors), with the choice of when the solver shows the dialog by itself. The links in the
/// messages go through the output pane's link protocol.
class DiagnosticDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiagnosticDialog(QWidget* parent = nullptr);

    void updateCounts(const DiagnosticMessages& messages);
    void addMessage(QTreeWidgetItem* category, const QString& text);
    void addCancelButton();

    QTreeWidget* tree() const { return tree_; }
    QComboBox* levelCombo() const { return combo_; }
    QDialogButtonBox* buttonBox() const { return buttons_; }
    QTreeWidgetItem* informationRow() const { return information_; }
    QTreeWidgetItem* warningRow() const { return warning_; }
    QTreeWidgetItem* errorRow() const { return error_; }

public slots:
    /// Stores the chosen display level, then closes with Accepted.
    void accept() override;

private:
    QTreeWidget* tree_ = nullptr;
    QComboBox* combo_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QTreeWidgetItem* information_ = nullptr;
    QTreeWidgetItem* warning_ = nullptr;
    QTreeWidgetItem* error_ = nullptr;
};

} // namespace ovk
