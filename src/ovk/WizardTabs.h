#pragma once

#include <QTabWidget>
#include <QWidget>

class QTabBar;

namespace ovk {

/// The tab widget of a wizard page's form; it makes its tab bar reachable for tab stepping.
class TabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TabWidget(QWidget* parent = nullptr) : QTabWidget(parent) {}
    QTabBar* tabBar() const { return QTabWidget::tabBar(); }
};

/// The base of every wizard page and of every page that can be shown alone: the protocol the
/// wizard and the page host drive (validate, save, apply, load, reset) and the stepping through
/// the page's own tabs. A last tab titled "New..." creates something and is never stepped onto.
class WizardTabs : public QWidget {
    Q_OBJECT
public:
    explicit WizardTabs(QWidget* parent = nullptr);

    /// Moves to the next tab (enabling it); false at the last tab or before "New...".
    virtual bool nextTab();
    /// Moves to the previous tab; false at the first.
    virtual bool previousTab();
    virtual void resetData() {}
    virtual void applyData() {}
    virtual void loadData() {}
    virtual void retranslateUi() = 0;
    virtual void updateControls() {}
    virtual void updateUnits() {}
    virtual QString helpSection() const { return {}; }
    void showFirstTab();
    /// The last tab, or the one before a last "New..." tab.
    void showLastTab();

    /// The tab bar of the page's tab widget; set by the page's constructor.
    QTabBar* tabBar = nullptr;

public slots:
    virtual void saveData() {}
    virtual bool validateInput() { return true; }
    virtual void updateData(bool flag) { (void)flag; }
};

} // namespace ovk
