/*
 * Builds a dialog that lists diagnostic messages under three fixed category rows and lets the user
 * choose how readily it is displayed. The constructor creates the widgets and category rows and
 * reads the stored level into the combo box. updateCounts then sorts a set of messages into the
 * rows through addMessage and refreshes the titles. The chosen level is written back only when the
 * dialog is accepted.
 */
#include "ovk/DiagnosticDialog.h"

#include "ovk/Output.h"
#include "ult/DiagnosticMessages.h"
#include "ult/Settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ovk {

DiagnosticDialog::DiagnosticDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiagnosticDialog"));
    resize(550, 500);
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(QCoreApplication::translate("DiagnosticDialog", "Diagnostics"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("diagnosticMessageTree"));
    tree_->setColumnCount(1);
    tree_->headerItem()->setText(0, QStringLiteral("1"));
    tree_->header()->hide();
    tree_->setAlternatingRowColors(true);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A wrapped message can make a row many lines tall, so scrolling by whole rows would jump past
    // text.
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree_->setAnimated(false);
    layout->addWidget(tree_);

    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto* label = new QLabel(QCoreApplication::translate("DiagnosticDialog", "Display this dialog"), this);
    label->setObjectName(QStringLiteral("label"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("comboBoxWarningLevel"));
    // The item's index is the value stored in the settings (0, 1 or 2), so reordering these
    // entries would change the meaning of levels already saved.
    combo_->addItems({QCoreApplication::translate("DiagnosticDialog", "Always"),
                      QCoreApplication::translate("DiagnosticDialog", "Warnings and errors only"),
                      QCoreApplication::translate("DiagnosticDialog", "Errors only")});
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons_->setObjectName(QStringLiteral("buttonBox"));
    row->addWidget(label);
    row->addWidget(combo_);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(buttons_);
    layout->addLayout(row);
    connect(buttons_, &QDialogButtonBox::accepted, this, &DiagnosticDialog::accept);
    // Rejecting, by Cancel or Escape, bypasses accept(), so a changed combo choice is dropped.
    connect(buttons_, &QDialogButtonBox::rejected, this, &DiagnosticDialog::reject);

    information_ = new QTreeWidgetItem(QStringList(tr("Information")));
    warning_ = new QTreeWidgetItem(QStringList(tr("Warning")));
    error_ = new QTreeWidgetItem(QStringList(tr("Error")));
    // The tree takes ownership of the three rows here. They must be in it before addMessage runs,
    // since an item widget can only be set on an item that belongs to the tree.
    tree_->addTopLevelItems({information_, warning_, error_});

    combo_->setCurrentIndex(ult::Settings::instance()->onSolveWarningDisplayLevel());
}

void DiagnosticDialog::addMessage(QTreeWidgetItem* category, const QString& text) {
    // Constructing the item with its category as parent appends it there, which is what
    // childCount() later counts.
    auto* item = new QTreeWidgetItem(category);
    // The text goes in as markup, not as plain text, so its tags and links take effect.
    auto* label = new QLabel(QStringLiteral("<html><body>%1</html></body>").arg(text));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // Links made from names of the model never reach the system's browser: the window's own link
    // protocol handles them.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse |
                                   Qt::LinksAccessibleByMouse);
    connect(label, &QLabel::linkActivated, this,
            [](const QString& link) { Output::dispatchLink(QUrl(link)); });
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    label->setContentsMargins(0, 0, 0, 0);
    // The label has no parent until this call, which hands it to the tree.
    tree_->setItemWidget(item, 0, label);
}

void DiagnosticDialog::updateCounts(const DiagnosticMessages& messages) {
    for (int i = 0; i < messages.size(); ++i) {
        const DiagnosticMessages::Message message = messages.message(i);
        const int level = message.level();
        // A level outside 0 to 2 gives no category, so that message is neither shown nor counted.
        QTreeWidgetItem* category = level == 0   ? information_
                                    : level == 1 ? warning_
                                    : level == 2 ? error_
                                                 : nullptr;
        if (category)
            addMessage(category, message.text());
    }
    // Counts come from the rows, not from the messages passed in, so rows added directly through
    // addMessage are included: two rows under the warnings give "Warning (2)".
    information_->setText(0, tr("Information (%1)").arg(information_->childCount()));
    warning_->setText(0, tr("Warning (%1)").arg(warning_->childCount()));
    error_->setText(0, tr("Error (%1)").arg(error_->childCount()));
    error_->setExpanded(true);
    warning_->setExpanded(true);
    // Information opens by itself only when there is nothing more serious; with three information
    // messages and one warning it starts collapsed.
    information_->setExpanded(messages.count(1) == 0 && messages.count(2) == 0);
}

// The constructor has already connected the box's rejected signal, so the added button works
// without further wiring.
void DiagnosticDialog::addCancelButton() { buttons_->addButton(QDialogButtonBox::Cancel); }

void DiagnosticDialog::accept() {
    ult::Settings* settings = ult::Settings::instance();
    settings->setOnSolveWarningDisplayLevel(combo_->currentIndex());
    settings->writeOnSolveWarningDisplayLevel();
    // Closing comes last, so the new level is already stored when exec() returns or accepted() is
    // emitted.
    QDialog::accept();
}

} // namespace ovk
