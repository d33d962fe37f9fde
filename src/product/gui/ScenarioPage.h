#pragma once

class QWidget;

namespace ovk {
class WizardTabs;
}

namespace vireo {

/// The scenarios page of the wizards (partial-factor sets and scenarios of the project), made
/// with the wizard as parent.
ovk::WizardTabs* createScenarioPage(QWidget* wizard);

} // namespace vireo
