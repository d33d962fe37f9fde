#pragma once

#include "ovk/FieldCheck.h"

#include <QLineEdit>
#include <QPointer>

#include <optional>

class QToolButton;
class QValidator;

namespace ovk {

class Calculator;

/// The text field of a numeric editor. Every second mouse press deselects instead of signalling,
/// and a focus-in is reported once until the focus leaves again.
class Editor : public QLineEdit {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);

signals:
    void editorClicked();
    void foucseInEditor();
    void foucseOutEditor();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool focusSeen = false;
    bool deselectOnNextClick = false;
};

/// A field for a physical value: the text is shown in the default unit of the field's quantity in
/// the current unit system and read back in the model's units; a button opens the calculator,
/// whose value comes back unrounded. Cell mode (0) is an in-place editor always connected to the
/// calculator; any other mode is a framed field of a dialog, of which only the active one (the
/// one the user works in) shows its button and takes the calculator's result.
class NumericEditor : public QWidget {
    Q_OBJECT
public:
    /// The code of the exception setText throws for a number in a form description.
    static constexpr int setupErrorCode = 2001;

    /// The calculator is the given one, else the main form's, else one of the field's own.
    NumericEditor(QWidget* parent, int mode, Calculator* calculator = nullptr);
    ~NumericEditor() override;

    /// The text in the model's units: read with the locale (0 when no number) and multiplied by
    /// the factor of the quantity's default unit; 1e30 (no value) is not converted.
    double value() const;
    /// Shows a value given in the model's units.
    void setValue(double value, int precision);
    /// The text of a model value in a unit: divided by its factor, rounded to precision digits
    /// first in the imperial system when rounding is on, in the general format with 6 digits.
    static QString formatValue(double value, int unitId, int precision);
    /// The quantity becomes that of the unit (-1 for an unknown id); answers it.
    int setUnit(int unitId);
    void setQuantity(int quantity) { quantity_ = quantity; }
    int quantity() const { return quantity_; }
    /// Sets the text; a number other than "0" throws kfx::Exception (code 2001) after it was set:
    /// numbers are set by code, not by form descriptions.
    void setText(const QString& text);
    QString text() const;
    /// Shows the number as it is (no unit conversion), 6 significant digits.
    void setNumber(double number);
    bool isNumber() const;
    void clear();
    void setValidator(const QValidator* validator);
    void hideValue();
    /// Shows the text again; an empty text becomes "0".
    void showValue();
    /// When the calculator is shown: gives it the field's unit and text.
    void updateCalculator();

    /// What the field accepts (range in the model's units). A field with a rule takes any text
    /// while it is typed and is checked when its page or dialog is accepted (acceptFields).
    void setRule(const FieldRule& rule) { rule_ = rule; }
    const std::optional<FieldRule>& rule() const { return rule_; }
    /// The name a refusal gives the field: the one set, else its calculator name, else its
    /// object name.
    void setFieldName(const QString& name) { fieldName_ = name; }
    QString fieldName() const;
    /// Why the field refuses its text (fieldRefusal in the field's unit); empty when it takes it
    /// or has no rule.
    QString refusal() const;

    Editor* editor() const { return editor_; }
    QToolButton* calculatorButton() const { return calculatorButton_; }
    Calculator* calculator();
    int mode() const { return mode_; }
    bool isActive() const;

    /// Dialog mode: shows the button and connects the field to the calculator.
    virtual void activate();
    virtual void deactivate();

signals:
    void valueChanged(float value);
    void valueChanged();

private slots:
    void textChanged(const QString& newText);
    void showCalculator();
    void setCalculatorValue();
    void setLineEditValue();
    void editorClicked();
    void foucseInEditor();
    void foucseOutEditor();

private:
    void connectCalculator();
    void disconnectCalculator();

    Editor* editor_ = nullptr;
    QToolButton* calculatorButton_ = nullptr;
    QPointer<Calculator> calculator_;
    Calculator* ownCalculator_ = nullptr;
    int mode_ = 0;
    int quantity_ = -1;
    std::optional<FieldRule> rule_;
    QString fieldName_;
};

} // namespace ovk
