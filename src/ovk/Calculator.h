#pragma once

#include "ovk/NumericEditor.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ovk {

/// The pocket calculator that numeric fields open: an expression typed or built with the keys is
/// evaluated at once (see ExpressionEvaluator), converted from the unit it is written in to the
/// default unit of the field's quantity, kept in a memory and handed back to the field.
///
/// The main form owns the application's calculator (instance() finds it through the form). OK is
/// enabled only while the expression has a value, so an invalid expression is never handed over;
/// the value goes back at full precision (resultValue), not as the 6-digit text shown.
class Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr);
    ~Calculator() override;

    /// The main form's calculator; null when there is no main form.
    static Calculator* instance();

    /// Chooses the quantity of the unit (-1: none) and fills both unit lists.
    void setUnit(int unitId);
    int quantity() const { return quantity_; }
    void setExpression(const QString& text);
    QString expression() const;
    /// The result field: a value in the general format with 6 digits, or an error message.
    QString resultText() const;
    /// Whether the expression has a value now.
    bool hasResult() const { return hasResult_; }
    /// The value of the expression in the result unit, unrounded (0 without a result).
    double resultValue() const { return resultValue_; }
    /// Evaluates a text: false for an empty text (error untouched) or with the error message.
    bool evaluate(const QString& text, double& value, QString& error) const;
    /// Shows the name of the value being calculated, its unit tags replaced.
    void setTargetName(const QString& name);
    /// Empties the expression, the result and the name, then shows the given display name.
    void setTarget(const QString& displayName);
    double memory() const { return memory_; }

    /// The dialog-mode field connected to the calculator, if any.
    NumericEditor* activeEditor() const { return activeEditor_; }
    void setActiveEditor(NumericEditor* editor) { activeEditor_ = editor; }
    /// Runs the calculator modally for a field that takes the value back (as OK hands it over).
    int execForField();
    /// Whether a field waits for the value: one the calculator runs for, or the active field.
    /// Return in the expression then hands the value over and closes; without one it
    /// evaluates and the calculator stays open, so that the result is not thrown away.
    bool handsOver() const { return forField_ || activeEditor_; }

    /// Sets the texts again (the interface language changed).
    virtual void retranslate();

    // The controls, by the names the form gives them.
    QLineEdit* expressionLineEdit = nullptr;
    QLineEdit* resultLineEdit = nullptr;
    QComboBox* expUnitTypeCombo = nullptr;
    QComboBox* resUnitTypeCombo = nullptr;
    QLabel* monitorTargetNameLabel = nullptr;
    QRadioButton* radianRadioButton = nullptr;
    QRadioButton* degreeRadioButton = nullptr;
    QLineEdit* memoryLineEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* clearButton = nullptr;
    /// The keys by their texts ("0".."9", the decimal separator key is "dot", "+", "pi", ...).
    QPushButton* key(const QString& name) const;
    /// The function keys: "sqrt", "x²", "sin", "cos", "tan", "abs", "ln".
    QPushButton* functionKey(const QString& name) const;
    QPushButton* memoryKey(const QString& name) const;

public slots:
    void expUnitListChanged(int index);
    void resUnitListChanged(int index);

signals:
    /// Just before the calculator hides itself to hand its result over.
    void calculatorToBeHidden();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void parseInTime();
    void keyboardBtnClicked();
    void functionClicked();
    void angleMeasurementChanged();
    void clear();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();
    void okClicked();

private:
    void buildForm();
    void fillResultUnits(int index);
    void convertResult(int index);
    void showValue(double value);
    double resultFieldValue() const;

    double memory_ = 0.0;
    int quantity_ = -1;
    bool hasResult_ = false;
    bool forField_ = false;
    double resultValue_ = 0.0;
    QPointer<NumericEditor> activeEditor_;
    QLabel* monitorTargetLabel_ = nullptr;
    QLabel* expressionLabel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QGroupBox* monitorGroupBox_ = nullptr;
    QGroupBox* keyboardGroupBox_ = nullptr;
    QGroupBox* functionsGroupBox_ = nullptr;
    QGroupBox* memoryGroupBox_ = nullptr;
};

} // namespace ovk
