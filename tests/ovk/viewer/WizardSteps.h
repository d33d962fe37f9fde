#pragma once

#include "product/gui/Form.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace viewertest {

/// After File > New: the kind chosen in the project selector and OK, as the user does, and its
/// wizard paged on to the analysis page. Answers the wizard there, or nullptr with the test failed
/// when the selector, the wizard or the page does not come.
inline vireo::Wizard* wizardAtAnalysisPage(vireo::Form& form, int kind) {
    vireo::ProjectSelectorDialog* selector = form.projectSelector();
    if (!selector || !selector->isVisible()) {
        ADD_FAILURE() << "File > New showed no project selector";
        return nullptr;
    }
    selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::rowOfWizardKind(kind));
    QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
    auto* wizard = qobject_cast<vireo::Wizard*>(form.wizardOfKind(kind));
    if (!wizard || !QTest::qWaitForWindowExposed(wizard)) {
        ADD_FAILURE() << "the project selector's OK showed no wizard of kind " << kind;
        return nullptr;
    }
    for (int page = 0; page < 40 && wizard->currentPage() != vireo::Wizard::AnalysisPage; ++page)
        QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
    if (wizard->currentPage() != vireo::Wizard::AnalysisPage) {
        ADD_FAILURE() << "the wizard's Next never reached its analysis page";
        return nullptr;
    }
    return wizard;
}

} // namespace viewertest
