/*
 * Builds a ScenarioManager but hands it out as its ovk::WizardTabs base.
 */
#include "product/gui/ScenarioPage.h"

#include "product/gui/ScenarioManager.h"

namespace vireo {

ovk::WizardTabs* createScenarioPage(QWidget* wizard) { return new ScenarioManager(wizard); }

} // namespace vireo
