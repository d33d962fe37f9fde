/*
 * Implements a slider whose position is raised to a power and a spin box that shows its number
 * inside a phrase. The spin box's textFromValue(), validate() and valueFromText() have to agree on
 * the form of that phrase, and share one static prefix.
 */
#include "ovk/NLSlider.h"

#include <QHelpEvent>
#include <QToolTip>
#include <cmath>

namespace ovk {

NLSlider::NLSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    setPageStep(0);
}

int NLSlider::nonLinearValue() const {
    return static_cast<int>(std::pow(static_cast<double>(value()), power));
}

QString NLSlider::toolTipShown() const {
    return toolTipText + QLatin1Char(' ') + QString::number(nonLinearValue()) + QLatin1Char('%');
}

bool NLSlider::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipShown());
        return true;
    }
    return QSlider::event(event);
}

QString& LoadCaseSpin::sharedPrefix() {
    static QString prefix;
    return prefix;
}

LoadCaseSpin::LoadCaseSpin(QWidget* parent) : QSpinBox(parent) {
    // Each new box sets the prefix again for all boxes, in the language current at that moment.
    sharedPrefix() = tr("Load Case ");
    setMinimum(1);
    setMaximum(1);
    setValue(1);
}

namespace {
// Cuts the prefix and everything from the next blank: "Load Case 2 of 5" becomes "2 of 5", then
// "2".
QString loadCaseNumberPart(const QString& text) {
    QString rest = text;
    if (rest.startsWith(LoadCaseSpin::sharedPrefix()))
        rest.remove(0, LoadCaseSpin::sharedPrefix().size());
    const int blank = static_cast<int>(rest.indexOf(QLatin1Char(' ')));
    return blank < 0 ? rest : rest.left(blank);
}
} // namespace

QValidator::State LoadCaseSpin::validate(QString& text, int& position) const {
    const int prefixLength = static_cast<int>(sharedPrefix().size());
    // The cursor has to stand behind the prefix, 10 characters in English. Deleting the only digit
    // leaves it at 10, so that edit is refused.
    if (position <= prefixLength)
        return QValidator::Invalid;
    const QString number = loadCaseNumberPart(text);
    if (position <= prefixLength + number.size()) {
        bool ok = false;
        number.toInt(&ok, 10);
        return ok ? QValidator::Acceptable : QValidator::Invalid;
    }
    return QValidator::Invalid;
}

int LoadCaseSpin::valueFromText(const QString& text) const {
    bool ok = false;
    const int value = loadCaseNumberPart(text).toInt(&ok, 10);
    return ok ? value : 0;
}

QString LoadCaseSpin::textFromValue(int value) const {
    return tr("%1%2 of %3").arg(sharedPrefix()).arg(value).arg(maximum());
}

} // namespace ovk
