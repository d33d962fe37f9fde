#pragma once

#include "ovk/WizardTabs.h"

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;
class QPushButton;
class QTextEdit;

namespace lo {

/// The project details page: title, reference, location, map reference, engineer,
/// organization, comments and search tags of the current project. The first page of every model
/// wizard, and a page of its own for editing the details later. A wizard's reset proposes the
/// engineer and organization last entered, and the next apply remembers them.
class WizardProjectDetails : public ovk::WizardTabs {
    Q_OBJECT
public:
    explicit WizardProjectDetails(QWidget* parent = nullptr);

    void resetData() override;
    /// The editors into the current project.
    void applyData() override;
    /// The current project into the editors.
    void loadData() override;
    void retranslateUi() override;

    QLineEdit *lineEditTitle = nullptr, *lineEditRef = nullptr, *lineEditLocation = nullptr,
              *lineEditMap = nullptr, *lineEditAssessorName = nullptr,
              *lineEditAssessorOrganization = nullptr, *lineEditTags = nullptr;
    QTextEdit* textEditComments = nullptr;
    QPushButton* testInformationButton = nullptr;

public slots:
    void showTestInformation();
    /// Reaching the end of the tags adds the separator ";" once, the cursor before it.
    void updateTagsMask(int oldPosition, int newPosition);

private:
    bool saveDefaults_ = false;
    std::vector<std::pair<QLabel*, const char*>> labels_;
    QTabWidget* tabs_ = nullptr;
};

} // namespace lo
