/*
 * Checks how a kfx::Variant keeps a typed value and how that value is read, compared, printed and
 * passed on. The early tests fix the type codes and the results of conversions that fail. The
 * middle ones separate three ways of comparing or showing a value: the display text, equality, and
 * the exact text that goes into the file. The last ones follow a change as it travels from a
 * variant to its observer and through its chain of mirrors, where links must disappear with
 * whichever end is destroyed first.
 */
#include "kfx/object/Variant.h"
#include "common/TestSupport.h"
#include "kfxcore/String.h"
#include "kfx/object/BaseBase.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <utility>

namespace {

using kfx::Variant;

// Counts notifications and keeps the address of the variant that sent the latest one. The address
// serves only for comparison and is not dereferenced here, so it may outlive its variant.
struct CountingObserver : kfx::BaseBase {
    int calls = 0;
    const Variant* last = nullptr;
    bool variantChanged(Variant& changed) override {
        ++calls;
        last = &changed;
        return true;
    }
};

// The code alone does not tell whether a variant holds something: 5ULL shares Unknown with the
// empty variant, and only the flags (3 against 2) separate them. Likewise 5u reports Int, so
// signedness is lost in the code.
TEST(Variant, TypeCodesAndFlagsFollowTheStoredValue) {
    struct Case {
        Variant value;
        int type;
        unsigned flags;
        bool number;
    };
    int anInt = 5;
    const Case cases[] = {
        {Variant(), Variant::Unknown, 2, false},
        {Variant(true), Variant::Bool, 3, false},
        {Variant(anInt), Variant::Int, 3, true},
        {Variant(5u), Variant::Int, 3, true},
        {Variant(5L), Variant::LongLong, 3, true},
        {Variant(5ULL), Variant::Unknown, 3, false},
        {Variant(2.5), Variant::Number, 3, true},
        {Variant("text"), Variant::Text, 3, false},
        {Variant(static_cast<const void*>(&anInt)), Variant::Pointer, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.value;
        EXPECT_EQ(c.value.flags(), c.flags) << c.value;
        EXPECT_EQ(c.value.isNumber(), c.number) << c.value;
    }
    EXPECT_FALSE(Variant().isDefined());
}

TEST(Variant, ConversionsFallBackToTheirFixedValues) {
    const Variant text("abc");
    EXPECT_EQ(text.toDouble(), 1e30);
    EXPECT_EQ(static_cast<double>(text), 0.0);
    EXPECT_EQ(text.toInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(text.toUInt(), 0u);
    EXPECT_EQ(text.toULongLong(), 9223372036854775808ULL);

    // Empty text counts as zero, just like an undefined variant, and does not take the 1e30 or
    // smallest-int fallback that "abc" gets.
    for (const Variant& empty : {Variant(), Variant("")}) {
        EXPECT_EQ(empty.toDouble(), 0.0);
        EXPECT_EQ(empty.toInt(), 0);
    }
    int target = 0;
    const Variant pointer(static_cast<void*>(&target));
    // A pointer converts to 0 as an int, unlike text, which gives the smallest int. In the other
    // direction, the number 7 is not taken for an address and yields null.
    EXPECT_EQ(pointer.toInt(), 0);
    EXPECT_EQ(pointer.toPointer(), &target);
    EXPECT_EQ(Variant(7).toPointer(), nullptr);

    // Numbers the integer cannot hold fall back too, instead of wrapping or turning into 0.
    EXPECT_EQ(Variant(3e9).toInt(), std::numeric_limits<int>::min());
    // The fallback of toUInt() is 0, so a caller cannot tell a negative number or bad text from a
    // real zero.
    EXPECT_EQ(Variant(-5.0).toUInt(), 0u);
    EXPECT_EQ(Variant(std::nan("")).toInt(), std::numeric_limits<int>::min());
    // The fraction is not simply cut off, which would give -2.
    EXPECT_EQ(Variant(-2.6).toInt(), -3);
}

TEST(Variant, LocaleReadingFollowsTheCLocaleReading) {
    vireo::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Under a locale with a decimal comma both spellings must read as 2.5, since text written with
    // a point still has to load. Only the display text takes the comma.
    EXPECT_DOUBLE_EQ(Variant("2,5").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Variant("2.5").toDouble(), 2.5);
    EXPECT_EQ(Variant(1234567.0).toDisplayString().toQString(), QString("1,23457e+06"));
}

TEST(Variant, DisplayTexts) {
    EXPECT_EQ(Variant().toDisplayString(), "unknown");
    EXPECT_EQ(Variant(true).toDisplayString(), "True");
    EXPECT_EQ(Variant(false).toDisplayString(), "False");
    // Display text loses information: a tiny double shows as 0 and 1234567.0 is cut to six
    // significant digits, while the int 1234567 keeps all of its digits.
    EXPECT_EQ(Variant(1e-9).toDisplayString(), "0");
    EXPECT_EQ(Variant(1234567.0).toDisplayString(), "1.23457e+06");
    EXPECT_EQ(Variant(1234567).toDisplayString(), "1234567");
    EXPECT_EQ(Variant(-42L).toDisplayString(), "-42");
    EXPECT_EQ(Variant("a b").toDisplayString(), "a b");
}

TEST(Variant, PointerToUnknownAddressDisplaysWithoutBeingRead) {
    // Neither a null nor a dangling address may be dereferenced.
    EXPECT_EQ(Variant(static_cast<void*>(nullptr)).toDisplayString(), "Base...");
    auto* gone = new int(3);
    const Variant dangling(static_cast<void*>(gone));
    // The variant still holds the address after the delete, so the text has to be found without
    // looking at what lies there. A live object's address shows its class and key instead, as the
    // NamesAndTexts test in UpdateTest.cpp expects.
    delete gone;
    EXPECT_EQ(dangling.toDisplayString(), "Base...");
    EXPECT_EQ(Variant(reinterpret_cast<void*>(std::uintptr_t(0x10))).toDisplayString(), "Base...");
}

// Equality compares type as well as value, so 5L differs from 5. It is not reflexive: two
// undefined variants are unequal, and so are two holding 5ULL, whose type code is Unknown too.
TEST(Variant, Equality) {
    EXPECT_NE(Variant(5L), Variant(5));
    // Doubles compare with a tolerance: a difference of 1e-10 near 1 passes, one of 0.1 does not.
    EXPECT_EQ(Variant(1.0), Variant(1.0000000001));
    EXPECT_NE(Variant(1.0), Variant(1.1));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant("a"), Variant(QString("a")));
    EXPECT_NE(Variant(), Variant());
    EXPECT_NE(Variant(5ULL), Variant(5ULL));
    int x = 0, y = 0;
    EXPECT_EQ(Variant(static_cast<void*>(&x)), Variant(static_cast<const void*>(&x)));
    EXPECT_NE(Variant(static_cast<void*>(&x)), Variant(static_cast<void*>(&y)));
    EXPECT_EQ(Variant(true), Variant(true));
    EXPECT_EQ(Variant(3u), Variant(3u));
}

TEST(Variant, TextIsTheToolkitsTextOfTheValue) {
    // The file holds these texts: the text made without the toolkit's conversion must be its own.
    int minInt = std::numeric_limits<int>::min(), maxInt = std::numeric_limits<int>::max(), zero = 0,
        minusSeven = -7;
    // The extremes matter most here: negating the smallest int or long overflows, so a conversion
    // that strips the sign first would fail on them.
    const Variant values[] = {
        Variant(minInt),
        Variant(maxInt),
        Variant(zero),
        Variant(minusSeven),
        Variant(0u),
        Variant(4294967295u),
        Variant(std::numeric_limits<long>::min()),
        Variant(std::numeric_limits<long>::max()),
        Variant(18446744073709551615ULL),
        Variant(0.0),
        Variant(-0.0),
        Variant(0.1 + 0.2),
        Variant(-1.5e-7),
        Variant(1e21),
        Variant(123456789012345678.0),
        Variant(std::numeric_limits<double>::denorm_min()),
        Variant(std::numeric_limits<double>::max()),
        Variant(std::numeric_limits<double>::quiet_NaN()),
        Variant(-std::numeric_limits<double>::infinity()),
        Variant(true),
        Variant(false),
        Variant("text, with comma"),
        Variant(QString()),
        Variant(),
        Variant(static_cast<void*>(&zero)),
    };
    for (const Variant& value : values) {
        const QString expected = value.toQVariant().toString();
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(value.toQString(), expected);
    }
}

TEST(Variant, SameTextAnswersAsTheTextsCompare) {
    // The writer leaves out a value whose text is its default's: the comparison without the texts
    // must answer as the texts do, across types and at the numbers whose texts coincide.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    int seven = 7, minusOne = -1;
    // Pairs are picked where value and text part ways. 7.0 and 7 differ in type but share the text
    // "7"; -1 and 4294967295u share their 32 bits but not their text; NaN is unequal to itself as
    // a number yet has one text.
    const std::pair<Variant, Variant> pairs[] = {
        {Variant(0.0), Variant(-0.0)},
        {Variant(0.1 + 0.2), Variant(0.3)},
        {Variant(1.0), Variant(std::nextafter(1.0, 2.0))},
        {Variant(nan), Variant(-nan)},
        {Variant(nan), Variant(0.0)},
        {Variant(tiny), Variant(0.0)},
        {Variant(std::numeric_limits<double>::infinity()), Variant(std::numeric_limits<double>::infinity())},
        {Variant(2.5), Variant(2.5)},
        {Variant(2.0), Variant(seven)},
        {Variant(7.0), Variant(seven)},
        {Variant(seven), Variant(QString("7"))},
        {Variant(seven), Variant(7u)},
        {Variant(minusOne), Variant(4294967295u)},
        {Variant(4294967295u), Variant(4294967295u)},
        {Variant(5L), Variant(seven)},
        {Variant(7L), Variant(seven)},
        {Variant(true), Variant(true)},
        {Variant(true), Variant(false)},
        {Variant(true), Variant(QString("true"))},
        {Variant("a"), Variant(QString("a"))},
        {Variant("a"), Variant("A")},
        {Variant(), Variant(QString())},
        {Variant(5ULL), Variant(5ULL)},
        {Variant(static_cast<void*>(&seven)), Variant(static_cast<void*>(&seven))},
        {Variant(static_cast<void*>(&seven)), Variant(static_cast<void*>(&minusOne))},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE((a.toQString() + " / " + b.toQString()).toStdString());
        // Asked from both sides, because the two variants may differ in type and the answer must
        // not depend on which one is asked.
        EXPECT_EQ(a.sameText(b), a.toQString() == b.toQString());
        EXPECT_EQ(b.sameText(a), a.toQString() == b.toQString());
    }
}

TEST(Variant, CopyNotifiesTheObserverOnceWithTheCopy) {
    // Declared before the variants, so it is destroyed after them and stays valid for as long as
    // they refer to it.
    CountingObserver observer;
    Variant original(3);
    original.setObserver(&observer);
    EXPECT_EQ(observer.calls, 0);
    const Variant copy(original);
    EXPECT_EQ(observer.calls, 1);
    // The notification carries the new object, not the one copied from.
    EXPECT_EQ(observer.last, &copy);

    Variant target(4);
    target.setObserver(&observer);
    // Assigning an undefined variant clears the value but keeps the target's observer, which is
    // told: the count goes from 1 to 2.
    target = Variant();
    EXPECT_FALSE(target.isDefined());
    EXPECT_EQ(observer.calls, 2);
}

TEST(Variant, MirrorsFollowDepthFirstAndUnlinkOnDestruction) {
    Variant source(1);
    Variant middle;
    Variant leaf;
    source.addMirror(&middle);
    middle.addMirror(&leaf);
    // One assignment must pass through middle to reach leaf, and it replaces the type as well:
    // middle was undefined and becomes a Number.
    source = Variant(9.5);
    EXPECT_EQ(middle.type(), Variant::Number);
    EXPECT_DOUBLE_EQ(leaf.toDouble(), 9.5);
    {
        Variant temporary;
        source.addMirror(&temporary);
        source = Variant("x");
        EXPECT_EQ(temporary.toQString(), "x");
    }
    // The destroyed mirror left the list; a change now must not reach it.
    source = Variant("y");
    EXPECT_EQ(leaf.toQString(), "y");
    // On the heap so that the source can die before its mirror, the reverse of the case above.
    auto* owner = new Variant(1);
    Variant follower;
    owner->addMirror(&follower);
    delete owner;
    follower = Variant(2); // must not touch the deleted source
    EXPECT_EQ(follower.toInt(), 2);
}

TEST(Variant, RegressionMirrorRingIsRefused) {
    Variant first(1);
    Variant second;
    Variant third;
    first.addMirror(&second);
    second.addMirror(&third);
    // Refused because first already reaches third through second. The next call tries the shorter
    // ring, first to second and back, and is refused as well.
    third.addMirror(&first); // would close a ring
    second.addMirror(&first);
    first = Variant(7);
    EXPECT_EQ(third.toInt(), 7);
    third = Variant(8); // reaches no one: a ring would recurse without end here
    EXPECT_EQ(first.toInt(), 7);
    EXPECT_EQ(second.toInt(), 7);
}

// The printed form differs from the display text: true prints as 1 rather than True, and an
// undefined variant as 0. A newline ends each value.
TEST(Variant, PrintsTypeNameAndValue) {
    std::ostringstream out;
    out << Variant(true) << Variant("t") << Variant(3) << Variant(2.5) << Variant(4L) << Variant();
    EXPECT_EQ(out.str(), "bool 1\nString t\nint 3\nKFX_NUMBER 2.5\nlong long 4\nUnknown 0\n");
}

} // namespace
