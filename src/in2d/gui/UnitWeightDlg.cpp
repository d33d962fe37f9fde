/*
 * Asks which unit weight a zone of mixed materials should use and keeps the answer in the plane
 * settings. The dialog opens with the stored choice checked, and OK writes the new choice back
 * before closing. The free function at the end runs the dialog and reads the answer from those
 * settings, relying on the accepted flag to tell OK from any other way of closing.
 */
#include "in2d/gui/UnitWeightDlg.h"

#include "in2d/Settings.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace in2d {

UnitWeightDlg::UnitWeightDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UnitWeightDlgClass"));
    resize(244, 169);
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(QCoreApplication::translate("UnitWeightDlgClass", "Corvane:VIREO"));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Unit Weight"), this);
    group->setObjectName(QStringLiteral("unitWeightGroupBox"));
    auto* groupLayout = new QVBoxLayout(group);
    const QString indent(11, QLatin1Char(' '));
    auto* label = new QLabel(
        QStringLiteral("<br>") + indent + tr("The problem contains one or more zones containing multiple") +
            QStringLiteral("<br>") + indent +
            tr("materials which have differing unit weights. Only one unit weight") + QStringLiteral("<br>") +
            indent + tr("can be used per zone. <br><br>Do you want to:"),
        group);
    label->setObjectName(QStringLiteral("label"));
    label->setTextFormat(Qt::RichText);
    // The lines are broken where the text says; wrapping them again would hide the question.
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    groupLayout->addWidget(label);
    // The three buttons share the group box as parent, which makes Qt keep them mutually
    // exclusive; a button with another parent would drop out of that.
    max_ = new QRadioButton(tr("Use maximum value"), group);
    max_->setObjectName(QStringLiteral("maxValue"));
    mean_ = new QRadioButton(tr("Use mean value"), group);
    mean_->setObjectName(QStringLiteral("meanValue"));
    min_ = new QRadioButton(tr("Use minimum value"), group);
    min_->setObjectName(QStringLiteral("minValue"));
    for (QRadioButton* b : {max_, mean_, min_})
        groupLayout->addWidget(b);
    column->addWidget(group);
    auto* row = new QHBoxLayout();
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    column->addLayout(row);
    // The buttons must exist by now. Called from the constructor, this runs the version of this
    // class even if a subclass overrides it.
    readSettings();
    connect(ok, &QPushButton::clicked, this, &UnitWeightDlg::onOK);
}

UnitWeightDlg::~UnitWeightDlg() = default;

void UnitWeightDlg::readSettings() {
    switch (Settings::layerSettings().unitWeightCalculationType()) {
    case Settings::UseMean:
        mean_->setChecked(true);
        break;
    case Settings::UseMinimum:
        min_->setChecked(true);
        break;
    // AskUser lands here too, so a user who has not chosen yet starts with the maximum checked.
    default:
        max_->setChecked(true);
        break;
    }
}

void UnitWeightDlg::onOK() {
    // The flag carries the outcome because close() ends the dialog as rejected, even after OK.
    // Callers must ask isAccepted() and not rely on the value exec() returns.
    accepted_ = true;
    // AskUser remains the choice if no button is checked.
    int choice = Settings::AskUser;
    if (max_->isChecked())
        choice = Settings::UseMaximum;
    else if (min_->isChecked())
        choice = Settings::UseMinimum;
    else if (mean_->isChecked())
        choice = Settings::UseMean;
    Settings& settings = Settings::layerSettings();
    settings.setUnitWeightCalculationType(choice);
    settings.writeUnitWeightCalculationType();
    close();
}

void UnitWeightDlg::onCancel() {
    accepted_ = false;
    close();
}

int askUnitWeightCalculation(QWidget* parent) {
    // The solve shows a wait cursor; the question needs the plain one meanwhile.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    // One cursor is taken off the override stack here and one is put back after the dialog, so the
    // caller's own restore still matches.
    if (waiting)
        QApplication::restoreOverrideCursor();
    UnitWeightDlg dialog(parent);
    dialog.exec();
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // onOK has already stored the choice by the time exec() returns, so the settings hold the new
    // answer.
    return dialog.isAccepted() ? Settings::layerSettings().unitWeightCalculationType()
                               : static_cast<int>(Settings::AskUser);
}

} // namespace in2d
