/*
 * Lays out a message, a check box and one or two buttons in code, and lets exec() decide whether
 * the user is asked at all. A button slot emits the state of the check box before it closes the
 * dialog, so a listener hears it while exec() is still running. The automatic answers of exec()
 * emit nothing.
 */
#include "ovk/MessageDialog.h"

#include "kfx/app/Application.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovk {

MessageDialog::MessageDialog(QWidget* parent, int kind) : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("MessageDialog"));
    resize(420, 91);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(7);

    auto* messageRow = new QHBoxLayout();
    messageRow->setObjectName(QStringLiteral("horizontalLayout"));
    messageRow->setSpacing(0);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon"));
    icon_->setMaximumSize(50, 50);
    icon_->setLineWidth(0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setLineWidth(0);
    // The text is read as markup, so a caller has to escape "<" and "&" in plain text.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    messageRow->addWidget(icon_);
    messageRow->addWidget(label);
    layout->addLayout(messageRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("hboxLayout"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    checkBox = new QCheckBox(this);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    // The box stays disabled until the caller enables it with setCheckBoxEnabled().
    checkBox->setEnabled(false);
    button1 = new QPushButton(this);
    button1->setObjectName(QStringLiteral("button1"));
    button2 = new QPushButton(this);
    button2->setObjectName(QStringLiteral("button2"));
    buttonRow->addWidget(checkBox);
    buttonRow->addSpacerItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(button1);
    buttonRow->addWidget(button2);
    layout->addLayout(buttonRow);

    // Needs the widgets made above. Called from a constructor, it runs this class's version even
    // if a derived class overrides it.
    retranslateUi();
    // Any kind other than 0 is treated as Yes and No.
    if (kind_ == OkKind) {
        button2->hide();
        connect(button1, &QPushButton::clicked, this, &MessageDialog::okClicked);
    } else {
        connect(button1, &QPushButton::clicked, this, &MessageDialog::yesClicked);
        connect(button2, &QPushButton::clicked, this, &MessageDialog::noClicked);
    }
}

void MessageDialog::setButtonTexts() {
    if (kind_ == OkKind) {
        button1->setText(tr("OK"));
    } else {
        button1->setText(tr("Yes"));
        button2->setText(tr("No"));
    }
}

void MessageDialog::retranslateUi() {
    // The title goes back to the default here, so setTitle() has to be called again after a
    // retranslation; the message text is left alone.
    setWindowTitle(QCoreApplication::translate("MessageDialog", "Dialog"));
    icon_->setText(QString());
    checkBox->setText(QCoreApplication::translate("MessageDialog", "Do not show this again"));
    setButtonTexts();
}

void MessageDialog::setTitle(const QString& title) { setWindowTitle(title); }
void MessageDialog::setText(const QString& text) { label->setText(text); }
QString MessageDialog::text() const { return label->text(); }
void MessageDialog::setCheckBoxEnabled(bool enabled) { checkBox->setEnabled(enabled); }
void MessageDialog::setCheckBoxChecked(bool checked) { checkBox->setChecked(checked); }

int MessageDialog::exec() {
    kfx::Application* application = kfx::Application::instance();
    // The test run is checked before execute mode, so nothing is logged when both apply.
    const bool regressionRun = QCoreApplication::applicationName() == QLatin1String("test") ||
                               (application && application->isTestRun());
    if (regressionRun)
        return QDialog::Accepted;
    if (application && application->isExecuteMode()) {
        application->logBracketed(label->text());
        // A Yes and No question therefore counts as answered Yes.
        return QDialog::Accepted;
    }
    return QDialog::exec();
}

void MessageDialog::okClicked() {
    emit checkBoxClicked(checkBox->isChecked());
    accept();
}

void MessageDialog::yesClicked() {
    emit checkBoxClicked(checkBox->isChecked());
    accept();
}

// Escape reaches QDialog::reject() without passing here, so it gives the same result but no
// checkBoxClicked signal.
void MessageDialog::noClicked() {
    emit checkBoxClicked(checkBox->isChecked());
    reject();
}

} // namespace ovk
