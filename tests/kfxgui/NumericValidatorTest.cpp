/*
 * Feeds typed text to DoubleValidator and IntValidator and compares what comes back. fixup works
 * on a string alone, so the tables use validators without a parent; check finds its text through
 * the parent, so those tests make the validator a child of a line edit. Results are compared as
 * text, because the number of decimals kept is part of them.
 */
#include "common/TestSupport.h"
#include "kfx/gui/NumericValidators.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct FixupCase {
    double bottom, top;
    int decimals;
    const char* in;
    const char* out;
};

TEST(DoubleValidator, FixupClampsRoundsToTheTypedDecimalsAndKeepsVaries) {
    // 12.3456 has four decimals where two are allowed and becomes 12.35, while 12.500 loses its
    // zeros down to 12.5. Text that is no number counts as 0 moved into the range: abc gives 0.0
    // in 0 to 100, but 5.00 in 5 to 10 and -5.00 in -10 to -5.
    const FixupCase cases[] = {
        {0, 100, 2, "12.500", "12.5"},
        {0, 100, 2, " 1 2.5 ", "12.5"},
        {0, 100, 2, "0.000", "0.0"},
        {0, 100, 2, "12.3456", "12.35"},
        {0, 100, 2, "42", "42"},
        {0, 100, 2, "0", "0.0"},
        {0, 100, 2, "Varies", "Varies"},
        {0, 100, 2, " Varies ", "Varies"},
        {0, 100, 2, "abc", "0.0"},
        {5, 10, 2, "abc", "5.00"},
        {-10, -5, 2, "abc", "-5.00"},
        {0, 10, 2, "12.5", "10.0"},
        {0, 10, 2, "-3", "0.0"},
        {-1e30, 1e30, 3, "2.5", "2.5"},
        // A negative value typed with its decimals stays as typed (-0.29 became -0.28, -4.56
        // became -4.55), and rounds away from zero like a positive one.
        {-100, 100, 2, "-0.29", "-0.29"},
        {-100, 100, 2, "-4.56", "-4.56"},
        {-100, 100, 2, "-2.3", "-2.3"},
        {-100, 100, 2, "-12.3456", "-12.35"},
    };
    for (const FixupCase& c : cases) {
        SCOPED_TRACE(c.in);
        DoubleValidator validator(c.bottom, c.top, c.decimals, nullptr);
        QString text = c.in;
        validator.fixup(text);
        EXPECT_EQ(text, QString(c.out));
    }
}

TEST(DoubleValidator, DecimalsFitTheTopBoundInEighteenCharacters) {
    DoubleValidator automatic(0, 100, nullptr);
    // The text of the top bound is taken off the eighteen characters: 100 uses 3 and leaves 15,
    // and 12345.5 uses 7 and leaves 11 of the 16 asked for.
    EXPECT_EQ(automatic.decimals(), 15);
    DoubleValidator tooMany(0, 12345.5, 16, nullptr);
    EXPECT_EQ(tooMany.decimals(), 11);
    DoubleValidator rounded(0.123456, 9.87654, 3, nullptr);
    EXPECT_DOUBLE_EQ(rounded.bottom(), 0.123);
    EXPECT_DOUBLE_EQ(rounded.top(), 9.877);
    rounded.setRange(0, 1.23456, 2); // the toolkit's form rounds the bounds too
    EXPECT_DOUBLE_EQ(rounded.top(), 1.23);
    EXPECT_EQ(rounded.decimals(), 2);
    // Unbounded limits keep their value instead of overflowing the rounding.
    DoubleValidator unbounded(-1e30, 1e30, nullptr);
    EXPECT_EQ(unbounded.bottom(), -1e30);
    EXPECT_EQ(unbounded.top(), 1e30);
}

TEST(DoubleValidator, ReadsTheCFormUnderADecimalCommaLocale) {
    const vireo::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    DoubleValidator validator(0, 100, 2, nullptr);
    // Point and comma are both read as the decimal mark, but the result is written with the
    // locale's comma.
    for (const char* typed : {"12.5", "12,5", "12,50"}) {
        QString text = typed;
        validator.fixup(text);
        EXPECT_EQ(text, QString("12,5")) << typed;
    }
}

TEST(DoubleValidator, CheckNormalisesItsLineEditOnly) {
    QLineEdit edit;
    auto* validator = new DoubleValidator(0, 10, 2, &edit);
    edit.setText("12.5");
    edit.setCursorPosition(3);
    validator->check();
    EXPECT_EQ(edit.text(), "10") << "two passes drop the trailing zero of the clamped value";
    // A changed text sends the cursor to the start; the IntValidator test shows that an unchanged
    // one leaves it in place.
    EXPECT_EQ(edit.cursorPosition(), 0);
    edit.setText("");
    validator->check();
    EXPECT_EQ(edit.text(), "");

    QObject owner;
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the other order the parent would delete an object that lives on the stack.
    DoubleValidator loose(0, 10, 2, &owner);
    loose.check(); // no line edit: nothing to do, nothing breaks
}

TEST(IntValidator, FixupRoundsAndClampsAndKeepsVaries) {
    IntValidator validator(50, 500, nullptr);
    // 1e40 does not fit an int, yet it must end at the top bound like 600 does.
    const std::pair<const char*, const char*> cases[] = {
        {"20", "50"},         {"600", "500"}, {"60.6", "61"},  {"60.4", "60"},
        {"Varies", "Varies"}, {"abc", "50"},  {"1e40", "500"},
    };
    for (const auto& [in, out] : cases) {
        QString text = in;
        validator.fixup(text);
        EXPECT_EQ(text, QString(out)) << in;
    }

    QLineEdit edit;
    auto* owned = new IntValidator(50, 500, &edit);
    edit.setValidator(owned);
    edit.setText("200");
    edit.setCursorPosition(2);
    owned->check();
    EXPECT_EQ(edit.text(), "200");
    EXPECT_EQ(edit.cursorPosition(), 2);
    edit.setText("20");
    owned->check();
    EXPECT_EQ(edit.text(), "50");
}

} // namespace
