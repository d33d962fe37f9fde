#pragma once

#include "kfx/object/ValueRange.h"

#include <QString>

#include <initializer_list>

class QWidget;

namespace ovk {

class NumericEditor;

/// What a numeric field of a page or dialog accepts: a number of the range (in the model's
/// units), a whole number when asked. The model's 1e30 ("no value", "no limit") is a number like
/// any other here: it lies in a range whose top is 1e30.
struct FieldRule {
    kfx::ValueRange range;
    bool wholeNumber = false;
};

/// The one check of a field's text: empty when the field takes it, else a message that names the
/// field, quotes the text and gives the range. The text is read with the default locale; factor
/// turns the number shown into the model's units (the range is given in the model's units and
/// written in the field's).
QString fieldRefusal(const QString& fieldName, const QString& text, const FieldRule& rule,
                     double factor = 1.0);

/// Tells the user why a field refuses its text (a warning box) and puts the focus into the field
/// with its text selected.
void reportRefusal(QWidget* field, const QString& message);

/// Checks every numeric field with a rule that the user can reach in the scope (shown within it
/// and enabled), in the order they were made. The first that refuses its text is reported
/// (reportRefusal) and false is answered; the fields keep what was typed.
bool acceptFields(QWidget* scope);
/// The same over the fields given, in that order (hidden or disabled ones are skipped).
bool acceptFields(std::initializer_list<NumericEditor*> fields);

} // namespace ovk
