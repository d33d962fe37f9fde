#pragma once

#include <QDialog>

class QDialogButtonBox;

namespace ovk {

class WizardTabs;

/// A dialog that hosts one wizard page alone with OK and Cancel.
class ViewWizardPage : public QDialog {
    Q_OBJECT
public:
    ViewWizardPage(WizardTabs* page, QWidget* parent = nullptr);

    WizardTabs* page() const { return page_; }
    QDialogButtonBox* buttonBox() const { return buttons_; }

public slots:
    /// Applies a page that validates and updates the main form's views; stays open otherwise.
    void ok();
    void cancel();

private:
    WizardTabs* page_;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace ovk
