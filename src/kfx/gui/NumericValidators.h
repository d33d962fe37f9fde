#pragma once

#include <QDoubleValidator>
#include <QIntValidator>

/// A validator of real numbers for a line edit. Besides the toolkit's checks it normalises the
/// field's text on request: the number clamped to the range, rounded to the decimals the user
/// typed and written back in fixed notation. "Varies" (objects edited together that differ)
/// stays as it is. Numbers are read in the default locale, and in the C form when the locale
/// cannot read them.
class DoubleValidator : public QDoubleValidator {
    Q_OBJECT

public:
    DoubleValidator(double bottom, double top, int decimals, QObject* parent);
    /// As many decimals as fit with the top bound's text in 18 characters.
    DoubleValidator(double bottom, double top, QObject* parent);

    /// Limits the decimals so that the top bound's text and the decimals take at most 18
    /// characters (negative decimals: as many as fit) and rounds both bounds to them.
    virtual void setRange(double bottom, double top, double decimals);
    /// The toolkit's form goes through the one above.
    void setRange(double bottom, double top, int decimals) override {
        setRange(bottom, top, static_cast<double>(decimals));
    }
    void fixup(QString& text) const override;

public slots:
    /// Normalises the text of the parent line edit (twice, as a clamped value then loses a
    /// trailing zero decimal) and puts the cursor at its start. Nothing without a line-edit parent
    /// or with an empty text.
    void check();
};

/// A validator of integers for a line edit that rounds to the nearest integer and clamps on
/// request. "Varies" stays as it is.
class IntValidator : public QIntValidator {
    Q_OBJECT

public:
    IntValidator(int bottom, int top, QObject* parent);
    void fixup(QString& text) const override;

public slots:
    /// Normalises the parent line edit's text once when the edit does not accept it.
    void check();
};
