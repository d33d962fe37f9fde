/*
 * Puts a single wizard page in its own modal-style window: the page is loaded while the dialog is
 * being built and written back when the user accepts. OK runs validate, apply, refresh and close
 * in that order, so a refused page leaves both the data and the dialog as they were. Cancel closes
 * without touching the data.
 */
#include "ovk/ViewWizardPage.h"

#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/WizardTabs.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace ovk {

ViewWizardPage::ViewWizardPage(WizardTabs* page, QWidget* parent) : QDialog(parent), page_(page) {
    setObjectName(QStringLiteral("ViewWizardPage"));
    setWindowTitle(QCoreApplication::translate("ViewWizardPage", "Project Details"));
    resize(550, 466);
    setMinimumSize(550, 460);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("widget"));
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setObjectName(QStringLiteral("vboxLayout1"));
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(0);
    auto* top = new QVBoxLayout();
    top->setObjectName(QStringLiteral("vboxLayout2"));
    top->setSpacing(6);
    innerLayout->addLayout(top);
    layout->addWidget(inner);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons_->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons_);
    if (page_) {
        // The page becomes a child of the dialog's inner widget, so it is destroyed with the
        // dialog and the caller must not delete it or use it afterwards.
        page_->setParent(inner);
        innerLayout->addWidget(page_);
        page_->loadData();
    }
    connect(buttons_, &QDialogButtonBox::accepted, this, &ViewWizardPage::ok);
    connect(buttons_, &QDialogButtonBox::rejected, this, &ViewWizardPage::cancel);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void ViewWizardPage::ok() {
    if (!page_ || !page_->validateInput())
        return;
    page_->applyData();
    // The form is optional; when there is one, the view is rebuilt before the zoom so that the fit
    // uses the applied data.
    if (Form* form = Form::current()) {
        form->viewer()->updateView();
        form->viewer()->zoomAll();
        form->updateMainExplorers();
    }
    accept();
}

void ViewWizardPage::cancel() { reject(); }

} // namespace ovk
