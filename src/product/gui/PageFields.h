#pragma once

#include "kfx/object/ValueRange.h"

#include <QColor>
#include <QLineF>
#include <QPixmap>
#include <QPolygonF>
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
/// it accepts, in internal units (decimals below 0: any number; 0 or integer: a whole number).
/// The field takes any text while it is typed; its page refuses to be left, and its dialog to
/// close, while the text is not a number of the range (ovk::acceptFields).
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
    /// The top of the range is not a value (an angle of friction below 90 degrees).
    bool topExcluded = false;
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
    /// The names refusals give the fields: the row's texts as shown (label, symbol, unit).
    void setFieldNames();
    /// Sets the range of a field (internal units) in place of the one it was made with.
    void setRange(const char* editorName, const kfx::ValueRange& range, bool wholeNumber = false);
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

/// A drawing of a model to scale, from the dimensions a page's fields give: filled outlines,
/// lines (a pile), the surcharge and the symbols of the fields on dimension lines. Coordinates
/// are the model's (x to the right, y up, metres).
struct ModelPreview {
    struct Shape {
        QPolygonF outline;
        QColor fill;
    };
    struct Line {
        QLineF line;
        QColor colour;
        double width = 3.0;
    };
    /// A dimension between two model points, drawn shifted by a number of pixels.
    struct Dimension {
        QPointF from, to;
        const char* letter;
        const char* sub;
        QPointF shift;
    };
    std::vector<Shape> shapes;
    std::vector<Line> lines;
    std::vector<Dimension> dimensions;
    /// The ground the surcharge stands on (null: none).
    QLineF surcharge;
    /// Colours of the drawings: the soils of the layers and the structure.
    static QColor soilA();
    static QColor soilB();
    static QColor soilC();
    static QColor structure();
};

/// The drawing fitted into a picture of the size given, the model's proportions kept.
QPixmap drawPreview(const ModelPreview& preview, QSize size = QSize(420, 180));

/// A group box with a vertical layout for rows of fields.
QGroupBox* fieldGroup(QWidget* parent, const char* name, int minimumWidth, QBoxLayout*& rows);
/// A new page of the stack, named, with a vertical layout for its rows.
QWidget* addStackPage(QStackedWidget* stack, const char* name, QVBoxLayout*& rows);
/// A centred picture label.
QLabel* pictureLabel(QWidget* parent, const char* name);
/// A right-aligned wrapped label's text, its lines kept a little clear of the label's right edge:
/// a label draws nothing past the width its text is laid out in, and the end of a glyph that
/// closes a line (a comma, the raised prime of c') reaches past that width.
QString clearOfRightEdge(const QString& text);
/// Appends the text to the label's own, unless its shown text already ends with it.
void appendToLabel(QLabel* label, const QString& suffix);
/// The page picture of the given file name: the program's resource when it has one, else a
/// sketch of the model drawn for the name.
QPixmap wizardPicture(const QString& fileName);
/// Puts the picture into the label (an empty name shows nothing).
void showPicture(QLabel* label, const QString& fileName);

} // namespace vireo
