/*
 * Edits a physical value as text, converting between the model's units and the unit shown, and
 * pairs the field with a calculator. The inner line edit turns mouse and focus events into
 * signals; the outer widget answers them by becoming the calculator's active field or by giving
 * that up. The text is the only store of the value, so a reading goes back through the locale and
 * the unit factor. A dialog field is connected to the calculator on activation and disconnected on
 * deactivation.
 */
#include "ovk/NumericEditor.h"

#include "kfx/app/Settings.h"
#include "kfx/units/Units.h"
#include "kfxcore/Exception.h"
#include "ovk/Calculator.h"
#include "ovk/FormIcons.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>

namespace ovk {

namespace {
// Marks a missing value and is compared exactly. It skips the unit factor in both directions, so
// its text 1e+30 reads back as the same number.
constexpr double noValue = 1e30;

QString numericEditorText(double value) { return QLocale().toString(value, 'g', 6); }

double numericEditorRead(const QString& text, bool* ok = nullptr) {
    bool read = false;
    const double value = QLocale().toDouble(text, &read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Editor

Editor::Editor(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("EditorClass"));
    setWindowTitle(QCoreApplication::translate("EditorClass", "Editor"));
    resize(QSize(400, 101).expandedTo(minimumSizeHint()));
}

void Editor::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The first press signals, which in dialog mode selects the whole text; the next one drops the
    // selection and leaves the cursor where the base class put it.
    if (deselectOnNextClick) {
        deselect();
        deselectOnNextClick = false;
    } else {
        emit editorClicked();
        deselectOnNextClick = true;
    }
}

void Editor::focusInEvent(QFocusEvent* event) {
    if (focusSeen)
        return;
    focusSeen = true;
    QLineEdit::focusInEvent(event);
    // Sent after the base class has handled the focus, so the selection made on activation comes
    // last.
    emit foucseInEditor();
}

void Editor::focusOutEvent(QFocusEvent* event) {
    if (!focusSeen)
        return;
    focusSeen = false;
    // Sent before the base class runs, because that emits editingFinished: a dialog field
    // deactivated by this signal no longer passes its text to the calculator then.
    emit foucseOutEditor();
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------------------------
// NumericEditor

NumericEditor::NumericEditor(QWidget* parent, int mode, Calculator* calculator)
    : QWidget(parent), calculator_(calculator), mode_(mode) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    editor_ = new Editor(this);
    setFocusProxy(editor_);
    setFocusPolicy(Qt::StrongFocus);
    calculatorButton_ = new QToolButton(this);
    calculatorButton_->setFixedWidth(18);
    calculatorButton_->setIcon(formIcon(FormIcon::CalculatorKey));
    // A button that took the focus would make the editor report a focus-out, and a dialog field
    // would hide the button while it is being clicked.
    calculatorButton_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(editor_);
    layout->addWidget(calculatorButton_);

    connect(calculatorButton_, &QToolButton::clicked, this, &NumericEditor::showCalculator);
    connect(editor_, &Editor::editorClicked, this, &NumericEditor::editorClicked);
    connect(editor_, &Editor::foucseInEditor, this, &NumericEditor::foucseInEditor);
    connect(editor_, &Editor::foucseOutEditor, this, &NumericEditor::foucseOutEditor);
    connect(editor_, &QLineEdit::textChanged, this, &NumericEditor::textChanged);
    if (mode_ != 0) {
        editor_->setFrame(true);
        calculatorButton_->hide();
        editor_->setFixedSize(75, 20);
    } else {
        editor_->setFrame(false);
        connectCalculator();
    }
}

NumericEditor::~NumericEditor() {
    // The calculator may outlive the field and must not keep a pointer to it.
    if (calculator_ && calculator_->activeEditor() == this)
        calculator_->setActiveEditor(nullptr);
}

Calculator* NumericEditor::calculator() {
    if (!calculator_) {
        calculator_ = Calculator::instance();
        if (!calculator_) {
            // No main form: the field keeps a calculator of its own.
            if (!ownCalculator_)
                ownCalculator_ = new Calculator(this);
            calculator_ = ownCalculator_;
        }
    }
    return calculator_;
}

void NumericEditor::connectCalculator() {
    Calculator* c = calculator();
    // Activation can run twice in a row, on focus-in and again on the mouse press; unique
    // connections keep each slot from being called twice per signal.
    connect(c, &Calculator::calculatorToBeHidden, this, &NumericEditor::setLineEditValue,
            Qt::UniqueConnection);
    connect(editor_, &QLineEdit::editingFinished, this, &NumericEditor::setCalculatorValue,
            Qt::UniqueConnection);
    connect(editor_, &QLineEdit::textChanged, this, &NumericEditor::setCalculatorValue, Qt::UniqueConnection);
}

void NumericEditor::disconnectCalculator() {
    if (calculator_)
        disconnect(calculator_, &Calculator::calculatorToBeHidden, this, &NumericEditor::setLineEditValue);
    disconnect(editor_, &QLineEdit::editingFinished, this, &NumericEditor::setCalculatorValue);
    disconnect(editor_, &QLineEdit::textChanged, this, &NumericEditor::setCalculatorValue);
}

QString NumericEditor::formatValue(double value, int unitId, int precision) {
    if (value == noValue)
        return numericEditorText(value);
    double shown = value / kfx::Units::factor(unitId);
    kfx::Settings* settings = kfx::Settings::instance();
    // With a factor of 1000, 12345.6 is shown as 12.3456; at precision 3 the rounding makes it
    // 12.3. Precision 0 turns this rounding off, but the general format still cuts to 6 digits.
    if (precision != 0 && settings && settings->imperialUnits() && settings->isRoundedUnitValues())
        shown = numericEditorRead(QLocale().toString(shown, 'G', precision));
    return numericEditorText(shown);
}

double NumericEditor::value() const {
    const double read = numericEditorRead(editor_->text());
    if (read == noValue)
        return read;
    // Digits lost when the text was made are not recovered: 1.23456789 set with a factor of 1
    // reads back as 1.23457.
    return read * kfx::Units::factor(kfx::Units::currentId(quantity_));
}

void NumericEditor::setValue(double value, int precision) {
    editor_->setText(formatValue(value, kfx::Units::currentId(quantity_), precision));
}

int NumericEditor::setUnit(int unitId) {
    quantity_ = kfx::Units::quantityOf(unitId);
    return quantity_;
}

void NumericEditor::setText(const QString& text) {
    editor_->setText(text);
    bool number = false;
    numericEditorRead(text, &number);
    // The comparison is on the text, not the number: "0.0" throws although it is zero, while words
    // and an empty text pass.
    if (number && !text.isEmpty() && text != QLatin1String("0"))
        throw kfx::Exception(
            "Unexpected error setting up dialog (numeric values should always be set in the code, "
            "not in the .ui file)",
            setupErrorCode, false);
}

QString NumericEditor::text() const { return editor_->text(); }

void NumericEditor::setNumber(double number) { editor_->setText(numericEditorText(number)); }

bool NumericEditor::isNumber() const {
    bool number = false;
    numericEditorRead(editor_->text(), &number);
    return number;
}

void NumericEditor::clear() { editor_->clear(); }

void NumericEditor::setValidator(const QValidator* validator) { editor_->setValidator(validator); }

// Only the display is blanked; the text stays, so value() still reads it.
void NumericEditor::hideValue() { editor_->setEchoMode(QLineEdit::NoEcho); }

void NumericEditor::showValue() {
    editor_->setEchoMode(QLineEdit::Normal);
    if (editor_->text().isEmpty())
        editor_->setText(QStringLiteral("0"));
}

void NumericEditor::updateCalculator() {
    Calculator* c = calculator();
    if (!c->isVisible())
        return;
    c->setUnit(kfx::Units::currentId(quantity_));
    c->setExpression(editor_->text());
}

QString NumericEditor::fieldName() const {
    if (!fieldName_.isEmpty())
        return fieldName_;
    const QString parameter = property("parameterName").toString();
    return parameter.isEmpty() ? objectName() : parameter;
}

QString NumericEditor::refusal() const {
    if (!rule_)
        return {};
    return fieldRefusal(fieldName(), editor_->text(), *rule_,
                        kfx::Units::factor(kfx::Units::currentId(quantity_)));
}

bool NumericEditor::isActive() const { return calculator_ && calculator_->activeEditor() == this; }

void NumericEditor::textChanged(const QString& newText) {
    // The number sent is the one typed, in the shown unit and not converted as in value();
    // unreadable text is sent as 0.
    emit valueChanged(static_cast<float>(numericEditorRead(newText)));
    emit valueChanged();
}

void NumericEditor::showCalculator() {
    Calculator* c = calculator();
    c->setExpression(editor_->text());
    c->activateWindow();
    c->setUnit(kfx::Units::currentId(quantity_));
    c->execForField();
}

void NumericEditor::setCalculatorValue() { calculator()->setExpression(editor_->text()); }

// Setting the text emits textChanged, so a calculator result is announced through valueChanged
// just like typed input.
void NumericEditor::setLineEditValue() {
    Calculator* c = calculator();
    // Only a value goes back, unrounded; an expression in error leaves the field as it was.
    if (c->hasResult())
        editor_->setText(QLocale().toString(c->resultValue(), 'g', QLocale::FloatingPointShortest));
}

void NumericEditor::editorClicked() {
    if (mode_ != 0)
        activate();
    updateCalculator();
    calculator()->setTargetName(QString());
}

void NumericEditor::foucseInEditor() {
    if (mode_ != 0)
        editorClicked();
}

void NumericEditor::foucseOutEditor() {
    if (mode_ != 0) {
        Calculator* c = calculator();
        if (!c->isVisible() && c->activeEditor())
            c->activeEditor()->deactivate();
    }
    // The real focus belongs to the inner editor, so the outer widget is sent an event of its own
    // for handlers and event filters that watch it.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(this, &focusOut);
}

void NumericEditor::activate() {
    if (mode_ == 0)
        return;
    Calculator* c = calculator();
    // The previous field must let go first: its deactivation sets the active editor to null, which
    // would wipe out this field if it ran after the registration below.
    if (c->activeEditor() && c->activeEditor() != this)
        c->activeEditor()->deactivate();
    calculatorButton_->show();
    connectCalculator();
    c->setActiveEditor(this);
    editor_->selectAll();
}

void NumericEditor::deactivate() {
    // Tests the calculator already held and does not create one, so past this point calculator_ is
    // not null.
    if (mode_ == 0 || !isActive())
        return;
    calculatorButton_->hide();
    disconnectCalculator();
    calculator_->setActiveEditor(nullptr);
    editor_->deselect();
}

} // namespace ovk
