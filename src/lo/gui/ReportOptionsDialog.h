#pragma once

#include "lo/ReportOptionsData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace lo {

class Project;
class ReportOptionsData;

/// Chooses, before a report is written, the scenario it describes and its sections; free-body
/// diagrams are offered only where they can be drawn (factoring loads, at most 500 target nodes
/// unless the preferences allow any number, and a solved project).
class ReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    /// Edits the options (not owned) for the current project; the parent is the main window.
    explicit ReportOptionsDialog(ReportOptionsData& options, QWidget* parent = nullptr);
    ~ReportOptionsDialog() override;

    /// The target number of nodes above which free-body diagrams are refused.
    static constexpr unsigned int freeBodyNodeLimit = lo::freeBodyNodeLimit;

    QComboBox* scenarioComboBox() const { return scenarios_; }
    QCheckBox* freeBodyDiagramsCheckBox() const { return freeBodies_; }
    QLabel* comment() const { return comment_; }
    /// The eight section boxes: About, Summary, Geometry, Water, Materials, Partial Factors, Loads,
    /// Free-Body Diagrams.
    QList<QCheckBox*> sectionBoxes() const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private slots:
    void applyChanges();
    void cancelChanges();
    void checkFreeBodiesCount();

private:
    ReportOptionsData& options_;
    lo::Project* project_ = nullptr;
    QComboBox* scenarios_ = nullptr;
    QCheckBox* verbose_ = nullptr;
    QCheckBox* summary_ = nullptr;
    QCheckBox* geometry_ = nullptr;
    QCheckBox* water_ = nullptr;
    QCheckBox* materials_ = nullptr;
    QCheckBox* partialFactors_ = nullptr;
    QCheckBox* loads_ = nullptr;
    QCheckBox* freeBodies_ = nullptr;
    QLabel* comment_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace lo
