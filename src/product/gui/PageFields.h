#pragma once

#include <QPixmap>
#include <QString>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace ovk {
class NumericEditor;
class TabWidget;
} // namespace ovk

namespace vireo {

/// Unit ids the wizard pages give their fields.
enum WizardUnit : int {
    NoUnit = -1,
    LengthUnit = 2,
    ForcePerLengthUnit = 27,
    AngleUnit = 30,
    PressureUnit = 43
};

/// How a field of a wizard page is made: its label, its editor, the unit it shows and the range
/// its validator allows (decimals below 0: no validator; integer: an integer validator).
struct FieldSpec {
    const char* labelName;
    const char* labelText;
    const char* editorName;
    /// The name the editor's calculator shows; null takes the label's text.
    const char* parameterName;
    int unitId;
    double bottom = 0.0;
    double top = 0.0;
    int decimals = -1;
    bool integer = false;
    /// A label between the row's text and its editor for a symbol that code sets (null: none).
    const char* symbolName = nullptr;
    /// A translated unit text after the symbol, its tags replaced with the row's (null: none).
    const char* unitText = nullptr;
};

/// The labelled numeric fields of a wizard page and the record values they show: one table that
/// makes the rows, sets their texts, units and validators, shows the values and reads them back
/// (values in internal units: metres, kN, degrees).
class PageFields {
public:
    /// Texts are translated in the context given.
    explicit PageFields(const char* context);

    /// Appends a row (right-aligned label, 75 x 20 editor) to the layout, bound to a value of the
    /// page's record (null: bound to nothing) shown with the precision given.
    ovk::NumericEditor* add(QBoxLayout* layout, const FieldSpec& spec, double* value, int precision = 2);
    /// A row of a page's table of fields: the field, its value and the precision it is shown with.
    struct BoundField {
        FieldSpec spec;
        double* value;
        int precision = 2;
    };
    /// Appends a row for each field of the table, in order.
    void add(QBoxLayout* layout, std::initializer_list<BoundField> fields);

    /// The texts of the labels and "Numeric field" in the editors.
    void retranslate();
    /// The editors' units and the labels' unit tags.
    void setUnits();
    /// The calculator names: the given one, else the label's text as it stands.
    void setParameterNames();
    void show();
    void write();

    ovk::NumericEditor* editor(const char* name) const;
    /// The row label, or the symbol label, of that object name.
    QLabel* label(const char* name) const;
    /// Shows or hides a row.
    void setRowVisible(const char* editorName, bool visible);
    QString tr(const char* text) const;

    struct Field {
        FieldSpec spec;
        QLabel* label;
        ovk::NumericEditor* editor;
        double* value;
        int precision;
        QLabel* symbol = nullptr;
        QLabel* unit = nullptr;
    };
    const std::vector<Field>& fields() const { return fields_; }

private:
    const char* context_;
    std::vector<Field> fields_;
};

/// A group box with a vertical layout for rows of fields.
QGroupBox* fieldGroup(QWidget* parent, const char* name, int minimumWidth, QBoxLayout*& rows);
/// A new page of the stack, named, with a vertical layout for its rows.
QWidget* addStackPage(QStackedWidget* stack, const char* name, QVBoxLayout*& rows);
/// A centred picture label.
QLabel* pictureLabel(QWidget* parent, const char* name);
/// The page picture of the given file name: the program's resource when it has one, else a
/// sketch of the model drawn for the name.
QPixmap wizardPicture(const QString& fileName);
/// Puts the picture into the label (an empty name shows nothing).
void showPicture(QLabel* label, const QString& fileName);

} // namespace vireo
