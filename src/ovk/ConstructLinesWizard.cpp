/*
 * Assembles a wizard of up to two pages and carries what they hold into the project. The
 * constructor takes the details page from the current form, which may supply none, and makes the
 * drawing page itself; that order of insertion also fixes the order of the icons and list titles.
 * Showing the first page puts both pages back to their starting values, and finishing validates
 * the drawing page before either page writes anything.
 */
#include "ovk/ConstructLinesWizard.h"

#include "ovk/ConstructionLinesSnapGridTab.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"

#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace ovk {

namespace {
QString constructLinesTr(const char* text) { return QCoreApplication::translate("ovk::Wizard", text); }
} // namespace

ConstructLinesWizard::ConstructLinesWizard(QWidget* parent) : Wizard(parent) {
    Form* form = Form::current();
    details_ = form ? form->createProjectDetailsPage() : nullptr;
    if (details_)
        insertPage(details_);
    draw_ = new ConstructionLinesSnapGridTab(form ? static_cast<QWidget*>(form->mainWindow) : nullptr);
    insertPage(draw_);
    setWindowTitle(constructLinesTr(" Empty Project"));
    initialize();
    connect(buttonFinish, &QPushButton::clicked, this, &ConstructLinesWizard::finish);
}

void ConstructLinesWizard::setUpIcons() {
    iconPairs.clear();
    // One icon pair per inserted page, so that createPageItems finds a picture at the same index
    // as each title.
    for (std::size_t i = 0; i < pages().size(); ++i)
        iconPairs.append(
            {QStringLiteral(":/icons/vireoProject.png"), QStringLiteral(":/icons/vireoProjectb.png")});
    listGlobalOptions->setMaximumWidth(iconWidth + 10);
    listGlobalOptions->setBaseSize(iconWidth + 20, 100);
    listGlobalOptions->setIconSize(QSize(iconWidth, iconHeight));
}

void ConstructLinesWizard::createPageItems() {
    listGlobalOptions->setFixedWidth(iconWidth + 10);
    QStringList titles;
    // The titles must follow the insertion order of the constructor: without a details page, the
    // drawing page is item 0.
    if (details_)
        titles << constructLinesTr("Project");
    titles << constructLinesTr("Draw");
    for (int i = 0; i < titles.size(); ++i) {
        const QIcon icon(wizardPagePicture(iconPairs.value(i).first, iconWidth, iconHeight));
        listGlobalOptions->addItem(new QListWidgetItem(icon, titles[i]));
    }
}

void ConstructLinesWizard::showFirstPage() {
    Wizard::showFirstPage();
    if (details_)
        details_->resetData();
    draw_->setDefaults();
}

void ConstructLinesWizard::finish() {
    if (!draw_->validateInput())
        return;
    // The details page writes into the project through its apply; its save keeps nothing.
    if (details_)
        details_->applyData();
    draw_->saveData();
    if (Form* form = Form::current())
        form->setDefaultScenarios();
    Wizard::finish();
}

} // namespace ovk
