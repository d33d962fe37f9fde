#include "product/gui/ScenarioPage.h"

#include "ovk/WizardTabs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace vireo {

namespace {
/// Until the scenario manager joins the wizards: the page tells that the project's scenarios
/// are the defaults and where they are changed.
class DefaultScenariosPage : public ovk::WizardTabs {
public:
    explicit DefaultScenariosPage(QWidget* parent) : ovk::WizardTabs(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        tabs_ = new ovk::TabWidget(this);
        layout->addWidget(tabs_);
        auto* tab = new QWidget();
        auto* column = new QVBoxLayout(tab);
        text_ = new QLabel(tab);
        text_->setWordWrap(true);
        column->addWidget(text_);
        column->addStretch();
        tabs_->addTab(tab, QString());
        tabBar = tabs_->tabBar();
        retranslateUi();
    }
    void retranslateUi() override {
        tabs_->setTabText(0, QCoreApplication::translate("vireo::Wizard", "Scenarios"));
        text_->setText(QCoreApplication::translate(
            "vireo::Wizard", "The model is built with the project's default partial factors and scenario. "
                             "Further partial factor sets and scenarios are added in the Scenario Manager."));
    }

private:
    ovk::TabWidget* tabs_ = nullptr;
    QLabel* text_ = nullptr;
};
} // namespace

ovk::WizardTabs* createScenarioPage(QWidget* wizard) { return new DefaultScenariosPage(wizard); }

} // namespace vireo
