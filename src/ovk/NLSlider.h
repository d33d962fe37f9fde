#pragma once

#include <QSlider>
#include <QSpinBox>

namespace ovk {

/// The displacement magnification slider: the value the program uses is the position raised to a
/// power (2: positions 0 to 10 give 0, 1, 4, ..., 100), shown in the tool tip as a percentage.
class NLSlider : public QSlider {
    Q_OBJECT
public:
    NLSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    virtual void setToolTipText(const QString& text) { toolTipText = text; }
    virtual void setPower(int p) { power = p; }
    virtual int nonLinearValue() const;
    /// The tool tip shown for the current position: the text, a blank, the value and "%".
    QString toolTipShown() const;
    /// Maximum - minimum + 1.
    int positionCount() const { return maximum() - minimum() + 1; }

protected:
    bool event(QEvent* event) override;

private:
    int power = 2;
    QString toolTipText;
};

/// The load-case selector: "Load Case 2 of 5", of which only the number can be edited.
class LoadCaseSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit LoadCaseSpin(QWidget* parent = nullptr);

    /// The prefix shared by every spin box: the translation of "Load Case ".
    static QString& sharedPrefix();

    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

} // namespace ovk
