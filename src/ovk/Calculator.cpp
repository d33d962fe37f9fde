/*
 * Shows a dialog that evaluates an expression while it is being typed and converts the result from
 * the expression's unit to the result unit. The keyboard and function keys only edit the
 * expression field, so clicking and typing take the same path: a change of text runs
 * parseInTime(), which evaluates, shows the value or the error, converts it and enables OK.
 * Changing a unit runs the conversion again. setUnit() chooses the units on offer, and OK emits
 * calculatorToBeHidden() and hides the dialog once there is a result.
 */
#include "ovk/Calculator.h"

#include "kfx/app/Application.h"
#include "kfxcore/ExpressionEvaluator.h"
#include "kfx/units/Units.h"
#include "ovk/Form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace ovk {

namespace {
QString calculatorNumberText(double value) { return QLocale().toString(value, 'g', 6); }

// A key can span columns: "0" starts in column 0 and takes two, so the separator key follows in
// column 2.
struct CalculatorKey {
    const char* objectName;
    const char* text;
    int row, column, columnSpan;
};

// The keyboard in its grid; the decimal separator key gets the locale's separator as its text.
const CalculatorKey calculatorKeys[] = {
    {"keyboardButtons7", "7", 0, 0, 1},   {"keyboardButtons8", "8", 0, 1, 1},
    {"keyboardButtons9", "9", 0, 2, 1},   {"keyboardButtons12", "+", 0, 3, 1},
    {"keyboardButtons16", "(", 0, 4, 1},  {"keyboardButtons4", "4", 1, 0, 1},
    {"keyboardButtons5", "5", 1, 1, 1},   {"keyboardButtons6", "6", 1, 2, 1},
    {"keyboardButtons13", "-", 1, 3, 1},  {"keyboardButtons17", ")", 1, 4, 1},
    {"keyboardButtons1", "1", 2, 0, 1},   {"keyboardButtons2", "2", 2, 1, 1},
    {"keyboardButtons3", "3", 2, 2, 1},   {"keyboardButtons14", "*", 2, 3, 1},
    {"keyboardButtons18", "^", 2, 4, 1},  {"keyboardButtons0", "0", 3, 0, 2},
    {"keyboardButtonsDot", ".", 3, 2, 1}, {"keyboardButtons15", "/", 3, 3, 1},
    {"keyboardButtons11", "pi", 3, 4, 1},
};

// These texts are UTF-8 and must be read with fromUtf8(), as buildForm() and functionKey() do; the
// other two tables are read as Latin-1.
const struct {
    const char* objectName;
    const char* text;
} calculatorFunctionKeys[] = {
    {"squareRootButton", "sqrt"}, {"squareButton", "x\xc2\xb2"}, {"sinButton", "sin"}, {"cosButton", "cos"},
    {"tanButton", "tan"},         {"absButton", "abs"},          {"lnButton", "ln"},
};

const struct {
    const char* objectName;
    const char* text;
} calculatorMemoryKeys[] = {{"setMemoryButton", "MS"},
                            {"readMemoryButton", "MR"},
                            {"clearMemoryButton", "MC"},
                            {"addToMemoryButton", "M+"}};
} // namespace

Calculator::Calculator(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Calculator"));
    buildForm();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expressionLineEdit->installEventFilter(this);

    connect(expressionLineEdit, &QLineEdit::textChanged, this, &Calculator::parseInTime);
    // Connected before the combo box is filled below. The first item added to an empty combo box
    // becomes current, so that filling already runs fillResultUnits() once.
    connect(expUnitTypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Calculator::expUnitListChanged);
    connect(resUnitTypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Calculator::resUnitListChanged);
    // The buttons are found by the object names that buildForm() gave them from this same table,
    // so buildForm() has to run first.
    for (const CalculatorKey& k : calculatorKeys)
        connect(findChild<QPushButton*>(QString::fromLatin1(k.objectName)), &QPushButton::clicked, this,
                &Calculator::keyboardBtnClicked);
    for (const auto& k : calculatorFunctionKeys)
        connect(findChild<QPushButton*>(QString::fromLatin1(k.objectName)), &QPushButton::clicked, this,
                &Calculator::functionClicked);
    connect(radianRadioButton, &QRadioButton::clicked, this, &Calculator::angleMeasurementChanged);
    connect(degreeRadioButton, &QRadioButton::clicked, this, &Calculator::angleMeasurementChanged);
    connect(clearButton, &QPushButton::clicked, this, &Calculator::clear);
    connect(memoryKey(QStringLiteral("MC")), &QPushButton::clicked, this, &Calculator::clearMemory);
    connect(memoryKey(QStringLiteral("MR")), &QPushButton::clicked, this, &Calculator::readMemory);
    connect(memoryKey(QStringLiteral("MS")), &QPushButton::clicked, this, &Calculator::setMemory);
    connect(memoryKey(QStringLiteral("M+")), &QPushButton::clicked, this, &Calculator::addToMemory);
    connect(okButton, &QPushButton::clicked, this, &Calculator::okClicked);

    memory_ = 0.0;
    // Until a field gives its unit, the expression may be written in any unit of the table.
    for (const kfx::Unit& unit : kfx::Units::instance())
        expUnitTypeCombo->addItem(unit.label());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The texts must be in place before the size is fixed, because sizeHint() depends on them.
    retranslate();
    // 365 by 400 at the least; more where the system's font needs it, so no key is squeezed.
    setFixedSize(sizeHint().expandedTo(QSize(365, 400)));
    okButton->setEnabled(false);
}

Calculator::~Calculator() = default;

// The calculator belongs to the current form, so another form may give another one. The result is
// null without an application or when the current form is no Form.
Calculator* Calculator::instance() {
    if (!kfx::Application::exists())
        return nullptr;
    auto* form = dynamic_cast<Form*>(kfx::Application::instance()->currentForm());
    return form ? form->calculator() : nullptr;
}

void Calculator::buildForm() {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);

    monitorGroupBox_ = new QGroupBox(this);
    monitorGroupBox_->setObjectName(QStringLiteral("monitorGroupBox"));
    auto* monitor = new QGridLayout(monitorGroupBox_);
    monitor->setObjectName(QStringLiteral("gridLayout3"));
    monitor->setSpacing(2);
    monitor->setContentsMargins(10, 10, 10, 10);
    monitorTargetLabel_ = new QLabel(monitorGroupBox_);
    monitorTargetLabel_->setObjectName(QStringLiteral("monitorTargetLabel"));
    monitorTargetNameLabel = new QLabel(monitorGroupBox_);
    monitorTargetNameLabel->setObjectName(QStringLiteral("monitorTargetNameLabel"));
    monitorTargetNameLabel->setWordWrap(true);
    expressionLabel_ = new QLabel(monitorGroupBox_);
    expressionLabel_->setObjectName(QStringLiteral("expressionLabel"));
    expressionLineEdit = new QLineEdit(monitorGroupBox_);
    expressionLineEdit->setObjectName(QStringLiteral("expressionLineEdit"));
    expUnitTypeCombo = new QComboBox(monitorGroupBox_);
    expUnitTypeCombo->setObjectName(QStringLiteral("expUnitTypeCombo"));
    expUnitTypeCombo->setMinimumWidth(85);
    resultLabel_ = new QLabel(monitorGroupBox_);
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLineEdit = new QLineEdit(monitorGroupBox_);
    resultLineEdit->setObjectName(QStringLiteral("resultLineEdit"));
    resUnitTypeCombo = new QComboBox(monitorGroupBox_);
    resUnitTypeCombo->setObjectName(QStringLiteral("resUnitTypeCombo"));
    monitor->addWidget(monitorTargetLabel_, 0, 0);
    monitor->addWidget(monitorTargetNameLabel, 0, 1, 1, 2);
    monitor->addWidget(expressionLabel_, 1, 0);
    monitor->addWidget(expressionLineEdit, 1, 1);
    monitor->addWidget(expUnitTypeCombo, 1, 2);
    monitor->addWidget(resultLabel_, 2, 0);
    monitor->addWidget(resultLineEdit, 2, 1);
    monitor->addWidget(resUnitTypeCombo, 2, 2);

    keyboardGroupBox_ = new QGroupBox(this);
    keyboardGroupBox_->setObjectName(QStringLiteral("keyboardGroupBox"));
    auto* keyboard = new QGridLayout(keyboardGroupBox_);
    keyboard->setObjectName(QStringLiteral("gridLayout2"));
    keyboard->setSpacing(2);
    keyboard->setContentsMargins(10, 10, 10, 10);
    for (const CalculatorKey& k : calculatorKeys) {
        auto* button = new QPushButton(QString::fromLatin1(k.text), keyboardGroupBox_);
        button->setObjectName(QString::fromLatin1(k.objectName));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // click a key instead of finishing the expression.
        button->setAutoDefault(false);
        keyboard->addWidget(button, k.row, k.column, 1, k.columnSpan);
    }
    radianRadioButton = new QRadioButton(keyboardGroupBox_);
    radianRadioButton->setObjectName(QStringLiteral("radianRadioButton"));
    degreeRadioButton = new QRadioButton(keyboardGroupBox_);
    degreeRadioButton->setObjectName(QStringLiteral("degreeRadioButton"));
    // Radio buttons with the same parent exclude each other, so checking one is enough; evaluate()
    // asks only the radian button.
    degreeRadioButton->setChecked(true);
    keyboard->addWidget(radianRadioButton, 0, 5);
    keyboard->addWidget(degreeRadioButton, 1, 5);

    functionsGroupBox_ = new QGroupBox(this);
    functionsGroupBox_->setObjectName(QStringLiteral("functionsGroupBox"));
    auto* functions = new QHBoxLayout(functionsGroupBox_);
    functions->setObjectName(QStringLiteral("hboxLayout1"));
    functions->setSpacing(2);
    functions->setContentsMargins(10, 10, 10, 10);
    for (const auto& k : calculatorFunctionKeys) {
        auto* button = new QPushButton(QString::fromUtf8(k.text), functionsGroupBox_);
        button->setObjectName(QString::fromLatin1(k.objectName));
        button->setAutoDefault(false);
        functions->addWidget(button);
    }

    memoryGroupBox_ = new QGroupBox(this);
    memoryGroupBox_->setObjectName(QStringLiteral("memoryGroupBox"));
    auto* memoryLayout = new QGridLayout(memoryGroupBox_);
    memoryLayout->setObjectName(QStringLiteral("gridLayout1"));
    memoryLayout->setSpacing(5);
    memoryLayout->setContentsMargins(10, 10, 10, 10);
    int column = 0;
    for (const auto& k : calculatorMemoryKeys) {
        auto* button = new QPushButton(QString::fromLatin1(k.text), memoryGroupBox_);
        button->setObjectName(QString::fromLatin1(k.objectName));
        button->setAutoDefault(false);
        memoryLayout->addWidget(button, 0, column++);
    }
    memoryLineEdit = new QLineEdit(memoryGroupBox_);
    memoryLineEdit->setObjectName(QStringLiteral("memoryLineEdit"));
    memoryLineEdit->setMinimumWidth(66);
    memoryLineEdit->setReadOnly(true);
    // Column 4 comes right after the four memory keys in columns 0 to 3; a further key would need
    // this field moved.
    memoryLayout->addWidget(memoryLineEdit, 0, 4);

    auto* commands = new QHBoxLayout();
    commands->setObjectName(QStringLiteral("hboxLayout"));
    commands->setSpacing(6);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->addSpacerItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setAutoDefault(false);
    clearButton = new QPushButton(this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearButton->setAutoDefault(false);
    commands->addWidget(okButton);
    commands->addWidget(clearButton);

    grid->addWidget(monitorGroupBox_, 0, 0);
    grid->addWidget(keyboardGroupBox_, 1, 0);
    grid->addWidget(functionsGroupBox_, 2, 0);
    grid->addWidget(memoryGroupBox_, 3, 0);
    grid->addLayout(commands, 4, 0);
}

// Looks a key up by its text in the table, not by the text on the button. The separator key's
// button shows the locale's character, so it is found as "dot" or by the table's "." in any
// locale.
QPushButton* Calculator::key(const QString& name) const {
    for (const CalculatorKey& k : calculatorKeys)
        if ((name == QLatin1String("dot") &&
             QLatin1String(k.objectName) == QLatin1String("keyboardButtonsDot")) ||
            name == QLatin1String(k.text))
            return findChild<QPushButton*>(QString::fromLatin1(k.objectName));
    return nullptr;
}

QPushButton* Calculator::functionKey(const QString& name) const {
    for (const auto& k : calculatorFunctionKeys)
        if (name == QString::fromUtf8(k.text))
            return findChild<QPushButton*>(QString::fromLatin1(k.objectName));
    return nullptr;
}

QPushButton* Calculator::memoryKey(const QString& name) const {
    for (const auto& k : calculatorMemoryKeys)
        if (name == QLatin1String(k.text))
            return findChild<QPushButton*>(QString::fromLatin1(k.objectName));
    return nullptr;
}

void Calculator::retranslate() {
    setWindowTitle(tr("Calculator"));
    monitorGroupBox_->setTitle(tr("Monitor"));
    monitorTargetLabel_->setText(tr("Target"));
    expressionLabel_->setText(tr("Expression"));
    resultLabel_->setText(tr("Result"));
    keyboardGroupBox_->setTitle(tr("Keyboard"));
    radianRadioButton->setText(tr("Radians"));
    degreeRadioButton->setText(tr("Degrees"));
    functionsGroupBox_->setTitle(tr("Functions"));
    memoryGroupBox_->setTitle(tr("Memory"));
    okButton->setText(tr("OK"));
    clearButton->setText(tr("Clear"));
    key(QStringLiteral("dot"))->setText(QString(QLocale().decimalPoint()));
}

QString Calculator::expression() const { return expressionLineEdit->text(); }

QString Calculator::resultText() const { return resultLineEdit->text(); }

void Calculator::setExpression(const QString& text) { expressionLineEdit->setText(text); }

// Writes value only on success and error only when the evaluator reports a message. Empty text is
// a failure without a message, so the caller's error string stays as it was.
bool Calculator::evaluate(const QString& text, double& value, QString& error) const {
    if (text.isEmpty())
        return false;
    ExpressionEvaluator evaluator(text);
    evaluator.parse();
    evaluator.setRadians(radianRadioButton->isChecked());
    const QString message = evaluator.errorMessage();
    if (!message.isEmpty()) {
        error = message;
        return false;
    }
    value = evaluator.evaluate();
    return true;
}

// The member keeps the full value, while the field shows it rounded to six significant digits.
void Calculator::showValue(double value) {
    resultValue_ = value;
    resultLineEdit->setText(calculatorNumberText(value));
}

// The result is withdrawn first, so OK cannot hand over the value of an earlier expression. The
// plain value is shown before convertResult() runs, and it stays in the field when there is
// nothing to convert, as for a value of 0 or an empty unit list.
void Calculator::parseInTime() {
    hasResult_ = false;
    resultValue_ = 0.0;
    const QString text = expression();
    if (text.isEmpty()) {
        resultLineEdit->clear();
    } else {
        double value = 0.0;
        QString error;
        if (evaluate(text, value, error)) {
            hasResult_ = true;
            showValue(value);
        } else {
            resultLineEdit->setText(error);
        }
    }
    convertResult(resUnitTypeCombo->currentIndex());
    okButton->setEnabled(hasResult_);
}

void Calculator::angleMeasurementChanged() { parseInTime(); }

// Evaluates the expression afresh instead of converting the shown number, so repeated calls do not
// multiply the factor in twice or build up rounding. The index only tells whether a unit is
// chosen; the units themselves come from the texts of the combo boxes.
void Calculator::convertResult(int index) {
    double value = 0.0;
    QString error;
    if (!evaluate(expression(), value, error)) {
        resultLineEdit->setText(error);
        return;
    }
    if (value == 0.0 || index < 0)
        return;
    const kfx::Unit from = kfx::Units::findByLabel(expUnitTypeCombo->currentText(), quantity_);
    const kfx::Unit to = kfx::Units::findByLabel(resUnitTypeCombo->currentText(), quantity_);
    // Without this test a unit with factor 0 would lead to a division by zero below.
    if (to.factor() == 0.0)
        return;
    // With factors 1000 and 1, an expression worth 2 is shown as 2000.
    showValue(value * (from.factor() / to.factor()));
}

void Calculator::expUnitListChanged(int index) { fillResultUnits(index); }

void Calculator::resUnitListChanged(int index) { convertResult(index); }

// The result list holds one entry, the current unit of the quantity, whatever unit the expression
// uses. A negative index, which clearing the expression's combo box sends, is ignored, so the
// result list survives that clearing.
void Calculator::fillResultUnits(int index) {
    if (index < 0)
        return;
    resUnitTypeCombo->clear();
    resUnitTypeCombo->addItem(kfx::Units::currentLabel(quantity_));
    resUnitTypeCombo->setCurrentIndex(0);
    convertResult(0);
}

// A unit id of -1 means a plain number: both lists are emptied and disabled, and later parses pass
// the index -1 to convertResult(), which then leaves the value unconverted.
void Calculator::setUnit(int unitId) {
    if (unitId == -1) {
        quantity_ = -1;
        expUnitTypeCombo->clear();
        resUnitTypeCombo->clear();
        expUnitTypeCombo->setEnabled(false);
        resUnitTypeCombo->setEnabled(false);
        return;
    }
    quantity_ = kfx::Units::quantityOf(unitId);
    expUnitTypeCombo->clear();
    const kfx::Unit unit = kfx::Units::find(unitId, quantity_);
    if (!unit.isEmpty()) {
        std::vector<kfx::Unit> units;
        kfx::Units::unitsOfQuantity(quantity_, units);
        for (const kfx::Unit& u : units)
            expUnitTypeCombo->addItem(u.label());
        // The match has to respect case, since labels can differ in case alone, as mN and MN do.
        const int current =
            expUnitTypeCombo->findText(unit.label(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        expUnitTypeCombo->setCurrentIndex(current);
        // Called directly because setCurrentIndex() emits nothing when the unit is already
        // current, as the first one is after the filling.
        fillResultUnits(current);
    }
    expUnitTypeCombo->setEnabled(expUnitTypeCombo->count() > 1);
    resUnitTypeCombo->setEnabled(resUnitTypeCombo->count() > 1);
    parseInTime();
}

void Calculator::setTargetName(const QString& name) {
    monitorTargetNameLabel->setText(kfx::Units::replaceTags(name));
}

// Clearing a filled expression runs parseInTime(), so the previous target's result is withdrawn
// too. With an empty name the label stays empty.
void Calculator::setTarget(const QString& displayName) {
    expressionLineEdit->clear();
    resultLineEdit->clear();
    monitorTargetNameLabel->clear();
    if (!displayName.isEmpty())
        setTargetName(displayName);
}

// Inserts the button's own text at the cursor and leaves selected text in place. setText() moves
// the cursor to the end, so it is put back behind the insertion: "7" typed at position 1 of "12"
// gives "172" with the cursor at 2.
void Calculator::keyboardBtnClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const QString text = button->text().toLower();
    const int position = expressionLineEdit->cursorPosition();
    expressionLineEdit->deselect();
    QString expressionText = expression();
    expressionText.insert(position, text);
    expressionLineEdit->setText(expressionText);
    expressionLineEdit->setCursorPosition(position + text.size());
    expressionLineEdit->setFocus();
}

// A selection becomes the function's argument: it is cut out first and put back inside the
// brackets at the same place. selectionStart() is -1 when nothing is selected.
void Calculator::functionClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const int cursor = expressionLineEdit->cursorPosition();
    const int selectionStart = expressionLineEdit->selectionStart();
    const QString selected = expressionLineEdit->selectedText();
    QString text = expression();
    if (selectionStart >= 0)
        text.remove(selectionStart, selected.size());
    const QString name = button->text().toLower();
    const bool square = name == QString::fromUtf8("x\xc2\xb2");
    int at = selectionStart >= 0 ? selectionStart : std::min(cursor, static_cast<int>(text.size()));
    QString insertion;
    int cursorAfter = 0;
    if (!square) {
        insertion = name + QLatin1Char('(') + selected + QLatin1Char(')');
        // In "1+" with the cursor at 2, sqrt gives "1+sqrt()" with the cursor at 7, between the
        // brackets. With the "2" of "1+2" selected it gives "1+sqrt(2)" and the cursor goes to the
        // end, 9.
        cursorAfter = selectionStart >= 0 ? at + static_cast<int>(insertion.size())
                                          : at + static_cast<int>(name.size()) + 1;
    } else if (selectionStart < 0) {
        insertion = QStringLiteral("^2");
        // The cursor stays in front of "^2", so what is typed next still belongs to the base.
        cursorAfter = at;
    } else {
        insertion = QLatin1Char('(') + selected + QStringLiteral(")^2");
        // The 2 counts the brackets: with all of "1+2" selected the text becomes "(1+2)^2" and the
        // cursor stands at 5, behind the closing bracket.
        cursorAfter = at + static_cast<int>(selected.size()) + 2;
    }
    text.insert(at, insertion);
    expressionLineEdit->setText(text);
    expressionLineEdit->setCursorPosition(cursorAfter);
    expressionLineEdit->setFocus();
}

// The change of text runs parseInTime(), which also disables OK. The memory, the units and the
// target name stay.
void Calculator::clear() {
    expressionLineEdit->clear();
    resultLineEdit->clear();
}

// Reads the text of the field, so the memory keys work with the converted and rounded number: 1
// divided by 3 is stored as 0.333333. An error message or an empty field counts as 0, so M+ then
// adds nothing and MS stores 0.
double Calculator::resultFieldValue() const {
    bool ok = false;
    const double value = QLocale().toDouble(resultLineEdit->text(), &ok);
    return ok ? value : 0.0;
}

void Calculator::clearMemory() {
    memory_ = 0.0;
    memoryLineEdit->setText(QStringLiteral("0"));
}

// Appends the number at the end of the expression, not at the cursor, and adds no operator.
void Calculator::readMemory() {
    setExpression(expression() + QLatin1Char(' ') + calculatorNumberText(memory_));
}

void Calculator::setMemory() {
    memory_ = resultFieldValue();
    memoryLineEdit->setText(calculatorNumberText(memory_));
}

void Calculator::addToMemory() {
    memory_ += resultFieldValue();
    memoryLineEdit->setText(calculatorNumberText(memory_));
}

// The signal goes out before the dialog hides, so a receiver can still read the result. hide()
// ends a running exec() without setting a result code, which makes the signal, not the return
// value, the mark of an accepted result.
void Calculator::okClicked() {
    if (!hasResult_)
        return;
    emit calculatorToBeHidden();
    hide();
}

// exec() returns once the dialog is closed, so forField_ is true for just that time and is reset
// for later uses of the same dialog.
int Calculator::execForField() {
    forField_ = true;
    const int result = exec();
    forField_ = false;
    return result;
}

// Return and the keypad's Enter are taken from the expression field here. Returning true keeps
// them from the line edit and from the dialog's own handling of Enter; other keys and events go on
// as usual.
bool Calculator::eventFilter(QObject* object, QEvent* event) {
    if (object == expressionLineEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An expression without a value is never handed over: the field keeps its value.
            if (handsOver())
                okClicked();
            else
                parseInTime();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

} // namespace ovk
