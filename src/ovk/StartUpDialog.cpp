/*
 * Shows the choice between a new, an existing and a recent project, and keeps the OK button in
 * step with it. The recent files are read afresh when the dialog is shown, and choosing a recent
 * project needs a selected file before OK is enabled. The choice stays in the radio buttons for
 * the caller to read, while the check box writes its setting at once.
 */
#include "ovk/StartUpDialog.h"

#include "kfx/app/Application.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/Settings.h"
#include "ovk/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ovk {

StartUpDialog::StartUpDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StartUpDialogBase"));
    resize(426, 384);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(9, 9, 9, 9);
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("headerImage"));
    header_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(header_);
    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("whatToDoGroupBox"));
    auto* choices = new QVBoxLayout(group_);
    choices->setObjectName(QStringLiteral("vboxLayout1"));
    choices->setSpacing(6);
    choices->setContentsMargins(9, 9, 9, 9);
    newProject_ = new QRadioButton(group_);
    newProject_->setObjectName(QStringLiteral("newProjectRadioButton"));
    newProject_->setChecked(true);
    openProject_ = new QRadioButton(group_);
    openProject_->setObjectName(QStringLiteral("openProjectRadioButton"));
    openRecent_ = new QRadioButton(group_);
    openRecent_->setObjectName(QStringLiteral("openRecentFileRadioButton"));
    recent_ = new QListWidget(group_);
    recent_->setObjectName(QStringLiteral("recentFilesListWidget"));
    choices->addWidget(newProject_);
    choices->addWidget(openProject_);
    choices->addWidget(openRecent_);
    choices->addWidget(recent_);
    layout->addWidget(group_);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    showAgain_ = new QCheckBox(this);
    showAgain_->setObjectName(QStringLiteral("showDlgCheckBox"));
    // Set before the signal is connected below, so building the dialog does not write the setting.
    showAgain_->setChecked(true);
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("okButton"));
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(showAgain_);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(ok_);
    row->addWidget(cancel_);
    layout->addLayout(row);
    // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter press
    // them.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    connect(ok_, &QPushButton::clicked, this, &StartUpDialog::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &StartUpDialog::cancelClicked);
    connect(recent_, &QListWidget::itemClicked, this, &StartUpDialog::recentFileClicked);
    connect(openRecent_, &QRadioButton::toggled, this, &StartUpDialog::openRecentFileRadioButtonToggled);
    connect(showAgain_, &QCheckBox::toggled, this, &StartUpDialog::showDlgCheckBoxStateChanged);
    setModal(true);
    // The texts must be in place before the width is taken, because sizeHint() depends on them: a
    // hint of 400 gives 426, a hint of 500 gives 500. Called from the constructor, this runs
    // StartUpDialog's own retranslate(), not an override in a derived class.
    retranslate();
    // 426 wide at the least; wider where the system's font needs it, so no text is cut.
    setFixedWidth(qMax(426, sizeHint().width()));
    header_->setPixmap(QPixmap(QStringLiteral(":/images/resources/welcomeHeader.png")));
    setWindowTitle(tr("Welcome to ") + kfx::Application::displayName());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// The texts come from two translation contexts, "StartUpDialogBase" and the one tr() uses for this
// class; moving a text from one to the other loses its translation. The window title is not
// renewed here.
void StartUpDialog::retranslate() {
    group_->setTitle(QCoreApplication::translate("StartUpDialogBase", "What do you want to do?"));
    showAgain_->setText(QCoreApplication::translate("StartUpDialogBase", "Show this dialog next time"));
    ok_->setText(QCoreApplication::translate("StartUpDialogBase", "OK"));
    cancel_->setText(QCoreApplication::translate("StartUpDialogBase", "Cancel"));
    newProject_->setText(tr("Create a new project"));
    openProject_->setText(tr("Open an existing project"));
    openRecent_->setText(tr("Open a recently accessed project"));
}

void StartUpDialog::showEvent(QShowEvent* event) {
    // Emptied first, so showing the dialog again does not list the files twice. This also drops an
    // earlier selection.
    recent_->clear();
    recent_->addItems(kfx::RecentFiles().files());
    // With no recent files the third choice cannot be picked.
    openRecent_->setEnabled(recent_->count() > 0);
    QDialog::showEvent(event);
}

// QDialog treats close() as a rejection, so the result code does not tell OK from Cancel.
void StartUpDialog::okClicked() { close(); }

void StartUpDialog::cancelClicked() {
    close();
    // There may be no current form, and then cancelling just closes the dialog.
    if (Form* form = Form::current())
        form->closeProject();
}

void StartUpDialog::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same path as the Cancel button, including closing the project. Other keys
    // go to QWidget, passing over QDialog's own handling, so Enter does not press a default
    // button.
    if (event->key() == Qt::Key_Escape) {
        cancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StartUpDialog::recentFileClicked() {
    ok_->setEnabled(true);
    // If the button was off, this runs openRecentFileRadioButtonToggled() at once, which looks at
    // the list's selection to decide on OK.
    openRecent_->setChecked(true);
    if (QListWidgetItem* item = recent_->currentItem())
        item->setSelected(true);
}

// Runs when the button goes on and when another choice turns it off. Turning it on with no file
// selected disables OK until recentFileClicked() enables it.
void StartUpDialog::openRecentFileRadioButtonToggled() {
    if (openRecent_->isChecked() && recent_->selectedItems().isEmpty()) {
        ok_->setEnabled(false);
        return;
    }
    // Dropping the selection means that coming back to this choice asks for a file again.
    if (!openRecent_->isChecked())
        recent_->clearSelection();
    ok_->setEnabled(true);
}

void StartUpDialog::showDlgCheckBoxStateChanged(bool checked) {
    // Stored at once, so Cancel does not take it back. Without a settings object the change is not
    // stored.
    if (kfx::Settings* settings = kfx::Settings::instance())
        settings->setShowStartUpDialog(checked);
}

} // namespace ovk
