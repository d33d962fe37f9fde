/*
 * Builds the chooser and handles the ways of leaving it without a choice. Cancel and Escape both
 * end in dismiss(), which hides the dialog and, when projectStarted_ is set, has the current form
 * close its project. The first row is made current when the dialog is shown through
 * showWithFirstSelected() and again after a resize.
 */
#include "lo/gui/ProjectSelectorDialog.h"

#include "ovk/Form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lo {

ProjectSelectorDialog::ProjectSelectorDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProjectSelectorDialogClass"));
    setWindowTitle(tr("New Project"));
    // The dialog is still hidden here, so Qt holds the resize event back until it is shown.
    // resizeEvent() uses list_, which exists by then.
    resize(400, 440);
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* column = new QVBoxLayout();
    column->setSpacing(6);
    grid->addLayout(column, 0, 0);

    group_ = new QGroupBox(tr("Quick Create"), this);
    group_->setObjectName(QStringLiteral("groupBox"));
    group_->setMinimumSize(350, 260);
    auto* groupGrid = new QGridLayout(group_);
    groupGrid->setSpacing(6);
    groupGrid->setContentsMargins(11, 11, 11, 11);
    auto* groupColumn = new QVBoxLayout();
    groupColumn->setSpacing(6);
    groupGrid->addLayout(groupColumn, 0, 0);

    list_ = new QListWidget(group_);
    list_->setObjectName(QStringLiteral("listWidget"));
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setVerticalStretch(5);
    list_->setSizePolicy(policy);
    list_->setMinimumSize(300, 150);
    list_->setFocusPolicy(Qt::ClickFocus);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setDragDropMode(QAbstractItemView::NoDragDrop);
    list_->setIconSize(QSize(35, 35));
    list_->setTextElideMode(Qt::ElideNone);
    list_->setMovement(QListView::Static);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(false);
    list_->setResizeMode(QListView::Adjust);
    list_->setLayoutMode(QListView::SinglePass);
    list_->setSpacing(2);
    // The row height of 38 leaves room for the 35-pixel icons set above; change the two together.
    list_->setGridSize(QSize(0, 38));
    list_->setViewMode(QListView::ListMode);
    list_->setUniformItemSizes(true);
    list_->setWordWrap(true);
    groupColumn->addWidget(list_);

    auto* checkRow = new QHBoxLayout();
    checkRow->setSpacing(6);
    usePrevious_ = new QCheckBox(tr("Use previously entered values as defaults"), group_);
    usePrevious_->setObjectName(QStringLiteral("usePreviousValuesCheckBox"));
    usePrevious_->setEnabled(false);
    checkRow->addWidget(usePrevious_);
    checkRow->addStretch();
    groupColumn->addLayout(checkRow);
    column->addWidget(group_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addStretch();
    ok_ = new QPushButton(tr("&OK"), this);
    ok_->setObjectName(QStringLiteral("okPushButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return would then press
    // the one with the focus.
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelPushButton"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &ProjectSelectorDialog::cancel);
    // The slot is virtual, so a subclass's override receives the click without a connection of its
    // own.
    connect(list_, &QListWidget::clicked, this, &ProjectSelectorDialog::wizardProjectSelected);
}

ProjectSelectorDialog::~ProjectSelectorDialog() = default;

// show() returns at once, unlike exec(), so the caller cannot read a choice when this ends. With
// an empty list no row becomes current.
void ProjectSelectorDialog::showWithFirstSelected() {
    list_->setCurrentRow(0);
    show();
    // The list shows the row chosen, also when it was left scrolled down.
    list_->scrollToTop();
}

// Other keys go to QWidget and not to QDialog, whose handler would press the default button on
// Return. Escape is taken first, because QDialog's own handling would reject the dialog without
// passing through dismiss().
void ProjectSelectorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    // Return and Enter never accept the chooser: a kind is started by OK or a double click.
    QWidget::keyPressEvent(event);
}

// Removes the highlight but leaves the list's current row as it is.
void ProjectSelectorDialog::blankProjectSelected() { list_->clearSelection(); }

void ProjectSelectorDialog::cancel() { dismiss(); }

// The dialog is hidden, not destroyed, and can be shown again. projectStarted_ keeps its value, so
// it has to be set before a showing that needs the other one.
void ProjectSelectorDialog::dismiss() {
    hide();
    if (!projectStarted_)
        return;
    if (ovk::Form* form = ovk::Form::current())
        form->closeProject();
}

// reset() drops the view's selection, current row and scroll position, so the first row is made
// current again once the new size is handled. A row picked before the resize is not kept.
void ProjectSelectorDialog::resizeEvent(QResizeEvent* event) {
    list_->reset();
    QWidget::resizeEvent(event);
    list_->setCurrentRow(0);
}

} // namespace lo
