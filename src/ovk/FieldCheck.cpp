#include "ovk/FieldCheck.h"

#include "kfx/app/Application.h"
#include "ovk/NumericEditor.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>
#include <limits>
#include <vector>

namespace ovk {

namespace {

QString checkTr(const char* text) { return QCoreApplication::translate("ovk::FieldCheck", text); }

constexpr double noLimit = 1e30;

bool isOpen(double bound) { return std::fabs(bound) >= std::numeric_limits<double>::max(); }

QString boundText(double bound) { return QLocale().toString(bound, 'g', 7); }

/// The range in the field's units, in words: "from 0.01 to 1000000", "at least 0 and less than 90",
/// "at least 0, or 1e+30 for no limit".
QString rangeWords(const kfx::ValueRange& range, double factor) {
    const bool lowerOpen = isOpen(range.lower()), upperOpen = isOpen(range.upper());
    // The model's "no limit" is written as it is typed, unconverted.
    const bool unlimited = range.upper() >= noLimit && range.upperIncluded();
    const QString low = boundText(range.lower() / factor), high = boundText(range.upper() / factor);
    const QString lowWords =
        range.lowerIncluded() ? checkTr("at least %1").arg(low) : checkTr("more than %1").arg(low);
    const QString highWords =
        range.upperIncluded() ? checkTr("at most %1").arg(high) : checkTr("less than %1").arg(high);
    if (lowerOpen && (upperOpen || unlimited))
        return checkTr("of any size");
    if (unlimited)
        return checkTr("%1, or %2 for no limit").arg(lowWords, boundText(noLimit));
    if (lowerOpen)
        return highWords;
    if (upperOpen)
        return lowWords;
    if (range.lowerIncluded() && range.upperIncluded())
        return checkTr("from %1 to %2").arg(low, high);
    return checkTr("%1 and %2").arg(lowWords, highWords);
}

} // namespace

QString fieldRefusal(const QString& fieldName, const QString& text, const FieldRule& rule, double factor) {
    if (!(factor > 0.0))
        factor = 1.0;
    bool number = false;
    const double shown = QLocale().toDouble(text.trimmed(), &number);
    const double value = shown == noLimit ? shown : shown * factor;
    const bool whole = !rule.wholeNumber || (number && std::isfinite(shown) && shown == std::floor(shown));
    if (number && whole && rule.range.contains(value))
        return {};
    const QString wanted =
        (rule.wholeNumber ? checkTr("Enter a whole number %1.") : checkTr("Enter a number %1."))
            .arg(rangeWords(rule.range, factor));
    if (text.trimmed().isEmpty())
        return checkTr("%1: the field is empty. %2").arg(fieldName, wanted);
    return checkTr("%1: \"%2\" is refused. %3").arg(fieldName, text.trimmed(), wanted);
}

void reportRefusal(QWidget* field, const QString& message) {
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(message, kfx::WarningMessage, kfx::OkButton);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* editor = qobject_cast<NumericEditor*>(field))
        editor->editor()->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
}

namespace {
/// Whether the user can reach the field from the scope: it has a rule, it is enabled and nothing
/// between it and the scope is hidden, but for pages of a tab widget (the user turns to them by
/// their tabs). The tab pages on the way are collected, to be turned to.
bool reachable(const NumericEditor* field, const QWidget* scope, std::vector<QWidget*>* tabPages) {
    if (!field->rule() || !field->isEnabledTo(const_cast<QWidget*>(scope ? scope : field->window())))
        return false;
    for (const QWidget* w = field; w && w != scope; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        auto* tabs = parent ? qobject_cast<const QTabWidget*>(parent->parentWidget()) : nullptr;
        const bool tabPage = tabs && qobject_cast<const QStackedWidget*>(parent) &&
                             tabs->indexOf(const_cast<QWidget*>(w)) >= 0;
        if (w->isHidden() && !tabPage)
            return false;
        if (tabPage && tabPages)
            tabPages->push_back(const_cast<QWidget*>(w));
        if (w->isWindow())
            break;
    }
    return true;
}

bool acceptOne(NumericEditor* field, const std::vector<QWidget*>& tabPages) {
    const QString refusal = field->refusal();
    if (refusal.isEmpty())
        return true;
    // Outermost first, so that the field ends up shown.
    for (auto page = tabPages.rbegin(); page != tabPages.rend(); ++page)
        if (auto* tabs = qobject_cast<QTabWidget*>((*page)->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(*page);
    reportRefusal(field, refusal);
    return false;
}
} // namespace

bool acceptFields(QWidget* scope) {
    if (!scope)
        return true;
    for (NumericEditor* field : scope->findChildren<NumericEditor*>()) {
        std::vector<QWidget*> tabPages;
        if (reachable(field, scope, &tabPages) && !acceptOne(field, tabPages))
            return false;
    }
    return true;
}

bool acceptFields(std::initializer_list<NumericEditor*> fields) {
    for (NumericEditor* field : fields) {
        if (!field)
            continue;
        std::vector<QWidget*> tabPages;
        if (reachable(field, field->window(), &tabPages) && !acceptOne(field, tabPages))
            return false;
    }
    return true;
}

} // namespace ovk
