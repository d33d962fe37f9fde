/*
 * Steps a page through its tabs by index on the tab bar; the methods use tabBar unchecked, so the
 * page must set it before they run.
 */
#include "ovk/WizardTabs.h"

#include <QApplication>
#include <QTabBar>

namespace ovk {

namespace {
bool isCreationTab(const QTabBar* bar, int index) { return bar->tabText(index) == QLatin1String("New..."); }
} // namespace

WizardTabs::WizardTabs(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(QApplication::layoutDirection());
}

bool WizardTabs::nextTab() {
    const int current = tabBar->currentIndex();
    if (current + 1 >= tabBar->count() || isCreationTab(tabBar, current + 1))
        return false;
    tabBar->setTabEnabled(current + 1, true);
    tabBar->setCurrentIndex(current + 1);
    return true;
}

bool WizardTabs::previousTab() {
    const int current = tabBar->currentIndex();
    if (current <= 0)
        return false;
    tabBar->setCurrentIndex(current - 1);
    return true;
}

void WizardTabs::showFirstTab() { tabBar->setCurrentIndex(0); }

void WizardTabs::showLastTab() {
    // With two tabs, the second titled "New...", last is 1 and tab 0 is selected; a lone "New..."
    // tab is selected itself.
    const int last = tabBar->count() - 1;
    tabBar->setCurrentIndex(isCreationTab(tabBar, last) && last > 0 ? last - 1 : last);
}

} // namespace ovk
