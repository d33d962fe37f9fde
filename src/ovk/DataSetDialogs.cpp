/*
 * Builds the dialogs that name, list and rename partial factor sets, plus the message helper they
 * share. The dialogs store nothing themselves: the caller reads the typed name, the copy-from row
 * or the state of the list rows once a dialog has closed. The manage dialog opens the rename
 * dialog for one row and hands it the names that are taken, and the rename dialog checks the new
 * name before it accepts. Warnings go through scenarioMessage, which also works when no
 * application object exists.
 */
#include "ovk/DataSetDialogs.h"

#include "kfx/app/Application.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ovk {

namespace {
// Qt finds a translation by context and source text together, so changing either string at a call
// loses the translated text and shows the English one.
QString dataSetDialogTr(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}
} // namespace

// The fallback result serves twice: it is returned directly when there is no application, and it
// is handed on to messageBox otherwise. Callers therefore get a usable button value in both cases.
int scenarioMessage(const QString& text, int kind, int buttons, int resultWithoutBox) {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->messageBox(text, kind, buttons, kfx::NoButton, resultWithoutBox)
                       : resultWithoutBox;
}

// ---------------------------------------------------------------------------------------------

NewDataSetDialog::NewDataSetDialog(const QStringList& setNames, QWidget* parent, const QString& baseName)
    : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(dataSetDialogTr("ovk::NewDataSetDialog", "Name"), this));
    // Counts upwards until the name is free. With the base name "Set" and the sets "Set 1" and
    // "Set 2", n stops at 3 and "Set 3" is proposed; a gap is filled first, so "Set 1" and "Set 3"
    // give "Set 2". The comparison is case-sensitive.
    int n = 1;
    QString candidate = QStringLiteral("%1 %2").arg(baseName).arg(n);
    while (setNames.contains(candidate))
        candidate = QStringLiteral("%1 %2").arg(baseName).arg(++n);
    nameEdit_ = new QLineEdit(candidate, this);
    layout->addWidget(nameEdit_);
    layout->addWidget(new QLabel(dataSetDialogTr("ovk::NewDataSetDialog", "Copy settings from"), this));
    copyFrom_ = new QComboBox(this);
    // The rows keep the order of setNames, so copyFromIndex() can be used as an index into the
    // list the caller passed in.
    copyFrom_->addItems(setNames);
    layout->addWidget(copyFrom_);
    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttonBox_);
    setWindowTitle(dataSetDialogTr("ovk::NewDataSetDialog", "Create New Partial Factor Set"));
    resize(300, 150);
}

QString NewDataSetDialog::name() const { return nameEdit_->text(); }
// Gives -1 when the combo box has no rows, so a caller that passed no set names must check before
// indexing with it.
int NewDataSetDialog::copyFromIndex() const { return copyFrom_->currentIndex(); }
void NewDataSetDialog::setCopyFromIndex(int index) { copyFrom_->setCurrentIndex(index); }
int NewDataSetDialog::findName(const QString& name) const {
    return copyFrom_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// ---------------------------------------------------------------------------------------------

ManageDataSetDialog::ManageDataSetDialog(QWidget* parent, const QStringList& userSetNames,
                                         const QStringList& namesInUse, const QString& currentName,
                                         const QStringList& otherNames)
    : QDialog(parent), namesInUse_(namesInUse), currentName_(currentName), otherNames_(otherNames) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ManageDataSetDialog"));
    setModal(true);
    resize(384, 339);
    // Takes away only the title bar's help button; the other window flags stay as Qt set them.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const char* context = "ManageDataSetDialog";
    setWindowTitle(dataSetDialogTr(context, "Manage User Defined Partial Factor Sets"));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    listWidget_ = new QListWidget(this);
    listWidget_->setObjectName(QStringLiteral("listWidget"));
    // Several rows can be selected for one deletion, whereas renaming works on the current row
    // alone.
    listWidget_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listWidget_->addItems(userSetNames);
    top->addWidget(listWidget_);
    auto* side = new QVBoxLayout();
    side->setObjectName(QStringLiteral("verticalLayout"));
    deleteButton_ = new QPushButton(dataSetDialogTr(context, "Delete"), this);
    deleteButton_->setObjectName(QStringLiteral("pushButtonDelete"));
    renameButton_ = new QPushButton(dataSetDialogTr(context, "Rename"), this);
    renameButton_->setObjectName(QStringLiteral("pushButtonRename"));
    side->addWidget(deleteButton_);
    side->addWidget(renameButton_);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addLayout(side);
    outer->addLayout(top);
    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton_ = new QPushButton(dataSetDialogTr(context, "OK"), this);
    okButton_->setObjectName(QStringLiteral("pushButtonOk"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(dataSetDialogTr(context, "Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("pushButtonCancel"));
    bottom->addWidget(okButton_);
    bottom->addWidget(cancelButton_);
    outer->addLayout(bottom);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(okButton_, &QPushButton::clicked, this, &ManageDataSetDialog::applyChanges);
    connect(cancelButton_, &QPushButton::clicked, this, &ManageDataSetDialog::cancelChanges);
    connect(deleteButton_, &QPushButton::clicked, this, &ManageDataSetDialog::deleteSet);
    connect(renameButton_, &QPushButton::clicked, this, &ManageDataSetDialog::renameSet);
}

void ManageDataSetDialog::applyChanges() { accept(); }
void ManageDataSetDialog::cancelChanges() { reject(); }

// Rows are hidden and not removed, so row numbers still match the order of the names handed in and
// the caller can tell which sets to delete. A mixed selection is handled in part: with "A" in use
// and "B" free, "B" is hidden and the warning names "A".
void ManageDataSetDialog::deleteSet() {
    QStringList inUse;
    for (QListWidgetItem* item : listWidget_->selectedItems()) {
        // The current set counts as in use even when namesInUse_ does not list it.
        if (namesInUse_.contains(item->text()) || item->text() == currentName_)
            inUse << item->text();
        else
            item->setHidden(true);
    }
    if (inUse.isEmpty())
        return;
    QString text;
    if (inUse.size() == 1) {
        text =
            dataSetDialogTr("ovk::ManageDataSetDialog",
                            "The selected partial factor set '%1' is currently in use and cannot be deleted!")
                .arg(inUse.front());
    } else {
        // Each name is quoted on its own before joining, giving 'A', 'B', so that names with
        // blanks or commas stay readable.
        QStringList quoted;
        for (const QString& name : inUse)
            quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
        text =
            dataSetDialogTr("ovk::ManageDataSetDialog",
                            "The selected partial factor sets %1 are currently in use and cannot be deleted!")
                .arg(quoted.join(QStringLiteral(", ")));
    }
    scenarioMessage(text, kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
}

void ManageDataSetDialog::renameSet() {
    // The current row is the one with the focus and may differ from the selection; there is none
    // in an empty list, and then nothing happens.
    QListWidgetItem* item = listWidget_->currentItem();
    if (!item)
        return;
    // A new name may take no name another set bears, as the rows now read.
    QStringList taken = otherNames_;
    // The row itself is left out, so confirming its old name is accepted. Hidden rows are left out
    // as well: once "A" is marked for deletion, another set may take the name "A" in the same
    // session. Visible rows count with their present text, including renames made a moment ago.
    for (int row = 0; row < listWidget_->count(); ++row)
        if (listWidget_->item(row) != item && !listWidget_->item(row)->isHidden())
            taken << listWidget_->item(row)->text();
    RenameDataSetDialog dialog(this, item->text(), taken);
    if (dialog.exec() == QDialog::Accepted)
        item->setText(dialog.name());
}

// ---------------------------------------------------------------------------------------------

RenameDataSetDialog::RenameDataSetDialog(QWidget* parent, const QString& currentName,
                                         const QStringList& takenNames)
    : QDialog(parent), takenNames_(takenNames) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(dataSetDialogTr("ovk::RenameDataSetDialog", "Name"), this));
    nameEdit_ = new QLineEdit(currentName, this);
    layout->addWidget(nameEdit_);
    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttonBox_);
    // OK leads to applyChanges and not straight to accept, so that the name is checked before the
    // dialog can close.
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &RenameDataSetDialog::applyChanges);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &RenameDataSetDialog::cancelChanges);
    setWindowTitle(dataSetDialogTr("ovk::RenameDataSetDialog", "Rename Partial Factor Set"));
    resize(200, 100);
}

QString RenameDataSetDialog::name() const { return nameEdit_->text(); }

// One text covers both the empty and the taken name. It is looked up under the ScenarioManager
// context, not under this dialog's.
QString RenameDataSetDialog::nameTakenText() {
    return dataSetDialogTr("ovk::ScenarioManager",
                           "Another data set with the same name has been detected, please rename.");
}

// The name is compared as typed, without trimming and with case, so "set 1" is accepted beside
// "Set 1".
void RenameDataSetDialog::applyChanges() {
    // Sets are told apart by their names in the selectors and in exchanged files.
    if (name().isEmpty() || takenNames_.contains(name())) {
        scenarioMessage(nameTakenText(), kfx::WarningMessage, kfx::OkButton, kfx::OkButton);
        return;
    }
    accept();
}

void RenameDataSetDialog::cancelChanges() { reject(); }

} // namespace ovk
