/*
 * Builds the widget rows that dialogs share: a name-and-colour group, an OK and Cancel row, and
 * the swatch with its colour picker. The builders append to the layout they are given and hand
 * back plain pointers to widgets that Qt's parent chain owns. They connect no signals, so the
 * caller wires the buttons, for instance the colour button to chooseColour.
 */
#include "product/gui/DialogParts.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vireo {

NameAndColour addNameAndColour(QBoxLayout* rows, QWidget* parent, const NameAndColourSpec& spec) {
    NameAndColour made;
    made.group = new QGroupBox(spec.title, parent);
    // Object names come from the spec, so two dialogs can use the same group and still have their
    // widgets found under different names.
    made.group->setObjectName(QString::fromLatin1(spec.groupName));
    auto* groupRows = new QVBoxLayout(made.group);
    auto* nameRow = new QHBoxLayout();
    made.nameLabel = new QLabel(spec.labelText, made.group);
    made.nameLabel->setObjectName(QString::fromLatin1(spec.labelName));
    nameRow->addWidget(made.nameLabel);
    made.name = new QLineEdit(made.group);
    made.name->setObjectName(QString::fromLatin1(spec.editName));
    made.name->setMinimumWidth(203);
    nameRow->addWidget(made.name);
    groupRows->addLayout(nameRow);
    auto* colourRow = new QHBoxLayout();
    colourRow->addStretch();
    made.colourButton = new QPushButton(spec.colourText, made.group);
    made.colourButton->setObjectName(QStringLiteral("PushButtonColor"));
    colourRow->addWidget(made.colourButton);
    made.swatch = new QLabel(made.group);
    made.swatch->setObjectName(QStringLiteral("colorLabel"));
    made.swatch->setFixedSize(40, 22);
    made.swatch->setFrameShape(QFrame::Panel);
    made.swatch->setFrameShadow(QFrame::Sunken);
    colourRow->addWidget(made.swatch);
    groupRows->addLayout(colourRow);
    rows->addWidget(made.group, 0);
    return made;
}

void addOkCancel(QBoxLayout* rows, QWidget* parent, const QString& ok, const QString& cancel,
                 QPushButton*& okButton, QPushButton*& cancelButton) {
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    okButton = new QPushButton(ok, parent);
    okButton->setObjectName(QStringLiteral("buttonOk"));
    okButton->setDefault(true);
    buttons->addWidget(okButton);
    cancelButton = new QPushButton(cancel, parent);
    cancelButton->setObjectName(QStringLiteral("buttonCancel"));
    buttons->addWidget(cancelButton);
    rows->addLayout(buttons, 0);
}

// A label does not paint its own background unless auto-fill is on; without it the palette's
// Window colour set here might not show.
void showSwatch(QLabel* swatch, const QColor& colour) {
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
}

void chooseColour(QWidget* parent, QColor& colour, QLabel* swatch) {
    const QColor chosen = QColorDialog::getColor(colour, parent, QString());
    // Cancelling the colour dialog yields an invalid colour; both the caller's colour and the
    // swatch then stay as they were.
    if (!chosen.isValid())
        return;
    colour = chosen;
    showSwatch(swatch, colour);
}

} // namespace vireo
