#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vireo {

/// The named group of a creation dialog: a name field, and under it a colour button and the
/// swatch of the chosen colour.
struct NameAndColour {
    QGroupBox* group = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* colourButton = nullptr;
    QLabel* swatch = nullptr;
};

/// Texts and object names of the group (the texts already translated).
struct NameAndColourSpec {
    const char* groupName;
    QString title;
    const char* labelName;
    QString labelText;
    const char* editName;
    QString colourText;
};

NameAndColour addNameAndColour(QBoxLayout* rows, QWidget* parent, const NameAndColourSpec& spec);
/// OK (the default button) and Cancel at the right end of a row appended to the layout.
void addOkCancel(QBoxLayout* rows, QWidget* parent, const QString& ok, const QString& cancel,
                 QPushButton*& okButton, QPushButton*& cancelButton);
/// Fills the swatch with the colour.
void showSwatch(QLabel* swatch, const QColor& colour);
/// Asks for a colour starting from the one given; a valid choice replaces it and fills the swatch.
void chooseColour(QWidget* parent, QColor& colour, QLabel* swatch);

} // namespace vireo
