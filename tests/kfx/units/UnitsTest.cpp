/*
 * The tests check the unit table and the conversions and texts built on it, all reached through
 * static functions of Units. Those functions take the unit system from the Settings singleton, so
 * a test picks a system with use() before it asks for a label or a number. Values go in and out in
 * metric base units; unscale() leads to the shown unit and scale() leads back. Quantities are
 * small integers and units have ids of their own, and the two numberings must not be mixed up.
 */
#include "kfx/units/Units.h"

#include "kfx/app/Settings.h"

#include "common/TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using kfx::Units;

// Built from code points, so the expected labels do not depend on how the compiler reads the
// encoding of the source.
const QString sq(QChar(0x00B2));
const QString cu(QChar(0x00B3));

/// Runs a test in one unit system and goes back to metric after it.
class UnitSystem : public ::testing::Test {
protected:
    // The setting is shared by the whole process. TearDown() also runs when a fatal assertion
    // leaves a test early, so a failure in imperial mode does not spread to the next test.
    void TearDown() override { kfx::Settings::instance()->setImperialUnits(false); }
    static void use(bool imperial) { kfx::Settings::instance()->setImperialUnits(imperial); }
};

// Valid indexes run from 0 to 64, and an index is not an id: the entry at index 64 has id 15. An
// index outside the range on either side gives an empty unit.
TEST_F(UnitSystem, TableLookups) {
    EXPECT_EQ(Units::instance().size(), 65u);
    EXPECT_EQ(&Units::instance(), &Units::instance());
    EXPECT_TRUE(Units::at(-1).isEmpty());
    EXPECT_TRUE(Units::at(65).isEmpty());
    EXPECT_EQ(Units::at(64).id(), 15);
    EXPECT_EQ(Units::at(0).label(), "mm");

    // An id of -1 gives the neutral factor 1.0, which leaves a product unchanged. Id 16 gives 0.0,
    // so a factor cannot be used as a divisor without a look at it first.
    EXPECT_EQ(Units::factor(-1), 1.0);
    EXPECT_EQ(Units::factor(16), 0.0);
    EXPECT_EQ(Units::factor(3), 0.3048);
    EXPECT_EQ(Units::quantityOf(42), 8);
    EXPECT_EQ(Units::quantityOf(-1), -1);
    EXPECT_EQ(Units::quantityOf(99), -1);
    // Id 42 belongs to two quantities, 8 and 9. Looking it up by id alone settles on 8, so a
    // caller that means 9 has to pass the quantity as well.
    EXPECT_EQ(Units::find(42, 9).quantity(), 9);
    EXPECT_EQ(Units::find(42, 9).label(), "N/m" + sq + " (Pa)");
    EXPECT_TRUE(Units::find(-1, 0).isEmpty());
    EXPECT_TRUE(Units::find(2, 1).isEmpty());
    EXPECT_EQ(Units::findByLabel("ft", 0).id(), 3);
    // Labels match with their exact case, and only within the quantity asked for: "ft" is found
    // for 0 but not for 1.
    EXPECT_TRUE(Units::findByLabel("FT", 0).isEmpty());
    EXPECT_TRUE(Units::findByLabel("ft", 1).isEmpty());

    std::vector<kfx::Unit> pressures;
    Units::unitsOfQuantity(9, pressures);
    // A fatal check, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(pressures.size(), 6u);
    EXPECT_EQ(pressures.front().id(), 42);
    EXPECT_EQ(pressures.back().label(), "psf (lb/ft" + sq + ")");
}

TEST_F(UnitSystem, CurrentUnitPerSystem) {
    // Quantities 10, 11 and -1 have no current unit and give id -1 with an empty label in both
    // systems. Quantity 3 has the same unit in both.
    struct {
        int quantity;
        int metricId;
        const char* metricLabel;
        int imperialId;
        const char* imperialLabel;
    } cases[] = {
        {0, 2, "m", 3, "ft"},         {6, 26, "kN", 32, "lb"},
        {7, 27, "kN/m", 38, "lb/ft"}, {12, 47, "kNm", 48, "pf (lb.ft)"},
        {3, 15, "s", 15, "s"},        {10, -1, "", -1, ""},
        {11, -1, "", -1, ""},         {-1, -1, "", -1, ""},
        {17, 62, "m/s", 63, "ft/s"},
    };
    for (bool imperial : {false, true}) {
        use(imperial);
        for (const auto& c : cases) {
            EXPECT_EQ(Units::currentId(c.quantity), imperial ? c.imperialId : c.metricId) << c.quantity;
            EXPECT_EQ(Units::currentLabel(c.quantity), imperial ? c.imperialLabel : c.metricLabel)
                << c.quantity;
        }
    }
    use(false);
    // label() puts the parentheses around whatever currentLabel() gives, so a quantity without a
    // unit shows as "()".
    EXPECT_EQ(Units::label(7), "(kN/m)");
    EXPECT_EQ(Units::label(10), "()");
    use(true);
    EXPECT_EQ(Units::label(7), "(lb/ft)");
}

TEST_F(UnitSystem, ConversionsBothWays) {
    // The imperial column is the base value divided by the unit's factor: 1500 m / 0.3048 is about
    // 4921.26 ft. Quantities 10 and -1 pass through unchanged.
    struct {
        int quantity;
        double base;
        double imperial;
    } cases[] = {
        {0, 1500.0, 1500.0 / 0.3048},
        {6, 10.0, 10.0 / 0.0044482216},
        {8, 100.0, 100.0 / 0.04788026},
        {9, 100.0, 100.0 / 0.04788026},
        {4, 18.0, 18.0 / 0.157087463307},
        // A density of 2000 kg/m³ is 0.07225 lb/in³; the table once took a pound per cubic inch
        // for 3.6e-5 kg/m³, showing it as 5.6e7.
        {5, 2000.0, 0.07225458},
        {10, 30.0, 30.0},
        {-1, 7.0, 7.0},
    };
    // In metric the shown unit is the base unit, so both directions must return the very same
    // number, with no rounding error from a multiplication.
    use(false);
    for (const auto& c : cases) {
        EXPECT_EQ(Units::unscale(c.base, c.quantity), c.base) << c.quantity;
        EXPECT_EQ(Units::scale(c.base, c.quantity), c.base) << c.quantity;
    }
    use(true);
    EXPECT_DOUBLE_EQ(Units::unscale(1500.0, 0), 4921.259842519685);
    // Tolerances are relative, as the values range from 0.07 to thousands. The first is loose
    // enough for the rounded density; the round trip has no rounded literal in it and is held to
    // 1e-12.
    for (const auto& c : cases) {
        EXPECT_NEAR(Units::unscale(c.base, c.quantity), c.imperial, 1e-6 * std::fabs(c.imperial))
            << c.quantity;
        EXPECT_NEAR(Units::scale(Units::unscale(c.base, c.quantity), c.quantity), c.base,
                    1e-12 * std::fabs(c.base))
            << c.quantity;
    }
    // Undefined values are never converted: -1e30 ft stored as -3.048e29 m would read as defined.
    for (bool imperial : {false, true}) {
        use(imperial);
        for (double undefined : {1e30, -1e30, -2e30, 5e30}) {
            EXPECT_EQ(Units::scale(undefined, 0), undefined);
            EXPECT_EQ(Units::unscale(undefined, 8), undefined);
        }
        EXPECT_TRUE(std::isnan(Units::scale(std::nan(""), 0)));
    }
    // The limit is a magnitude of 1e30, so a value just below it is an ordinary number.
    EXPECT_DOUBLE_EQ(Units::unscale(-9.99e29, 0), -9.99e29 / 0.3048) << "a defined value is converted";
}

TEST_F(UnitSystem, FormattingAndRounding) {
    use(false);
    EXPECT_EQ(Units::formatQuantity(12.5, 0), "12.5");
    EXPECT_EQ(Units::formatQuantity(1e30, 0), "1e+30");
    // The third argument multiplies the value, and it does so for an undefined one too: 1e30 * 2
    // shows as "2e+30".
    EXPECT_EQ(Units::formatQuantity(1e30, 0, 2.0), "2e+30");
    EXPECT_EQ(Units::formatQuantity(3.0, -1, 2.0), "6");
    EXPECT_EQ(Units::format(25.0, 43, 1.0, 'f', 1), "25.0");
    use(true);
    EXPECT_EQ(Units::formatQuantity(0.3048, 0), "1");
    EXPECT_EQ(Units::format(0.3048, 2), "1"); // the unit id only picks the quantity
    EXPECT_EQ(Units::format(45.0, 30), "45"); // angles are never converted
    EXPECT_EQ(Units::formatQuantity(1e30, 0), "1e+30");
    EXPECT_EQ(Units::formatQuantity(-1e30, 0), "-1e+30");
    EXPECT_EQ(Units::roundInUnit(-1e30, 0, 3), -1e30);
    // 1 m is 3.28084 ft, which rounds to 3.28 ft at three significant digits and is stored as 3.28
    // * 0.3048 = 0.999744 m.
    EXPECT_DOUBLE_EQ(Units::roundInUnit(1.0, 0, 3), 3.28 * 0.3048);
    // So small a value becomes zero instead of keeping three significant digits.
    EXPECT_EQ(Units::roundInUnit(1e-9, 0, 3), 0.0);
    EXPECT_EQ(Units::roundInUnit(1e30, 0, 3), 1e30);
    {
        // With a decimal comma the shown text changes, but the rounded number must not. The block
        // confines the locale to these checks.
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        vireo::test::ScopedLocale locale(german);
        EXPECT_EQ(Units::formatQuantity(0.3048 * 2.5, 0), "2,5");
        EXPECT_DOUBLE_EQ(Units::roundInUnit(1.0, 0, 3), 3.28 * 0.3048);
    }
    use(false);
    // The last argument counts significant digits, not decimals: 1234.5678 at 3 gives 1230, and
    // -0.0123456 at 2 gives -0.012.
    EXPECT_DOUBLE_EQ(Units::roundInUnit(1234.5678, 0, 3), 1230.0);
    EXPECT_DOUBLE_EQ(Units::roundInUnit(-0.0123456, 8, 2), -0.012);
}

// Some tags begin with another tag, so the longest match has to win. If #F were replaced first,
// "#F_L" would turn into "kN_L", and #V before #VEL would leave "EL" behind. Unknown tags and a
// lone # stay as they are.
TEST_F(UnitSystem, TagReplacement) {
    struct {
        const char* text;
        QString metric;
        QString imperial;
    } cases[] = {
        {"Cohesion, c (#P)", "Cohesion, c (kN/m" + sq + " (kPa))", "Cohesion, c (psf (lb/ft" + sq + "))"},
        {"Unit weight (#F_V)", "Unit weight (kN/m" + cu + ")", "Unit weight (pcf (lb/ft" + cu + "))"},
        {"c<sub>u</sub> Gradient (#P/#L)", "c<sub>u</sub> Gradient (kN/m" + sq + " (kPa)/m)",
         "c<sub>u</sub> Gradient (psf (lb/ft" + sq + ")/ft)"},
        {"#F_V", "kN/m" + cu, "pcf (lb/ft" + cu + ")"},
        {"#VEL", "m/s", "ft/s"},
        {"#F_L #F", "kN/m kN", "lb/ft lb"},
        {"#BM_L #BM", "kNm/m kNm", "pf/f (lb.ft/ft) pf (lb.ft)"},
        {"#A #V #C #TC #SHC #D", "m" + sq + " m" + cu + " m" + sq + "/kN W/m.K J/kg.K kg/m" + cu,
         "ft" + sq + " ft" + cu + " ft" + sq + "/lb Btu/hr.F.ft Btu/lb.F lb/in" + cu},
        {"no tags", "no tags", "no tags"},
        {"#X #", "#X #", "#X #"},
    };
    for (bool imperial : {false, true}) {
        use(imperial);
        for (const auto& c : cases)
            EXPECT_EQ(Units::replaceTags(c.text), imperial ? c.imperial : c.metric) << c.text;
    }
}

/// Stands in for a QLabel: the model library reaches labels only through text() and setText().
struct FakeLabel {
    QString text() const { return shown; }
    void setText(const QString& t) { shown = t; }
    QString shown;
};

TEST_F(UnitSystem, LabelTextFollowsTheSystem) {
    FakeLabel label{"Load (#F_L)"};
    use(true);
    // The tag is overwritten in the label itself. After a later switch of system the tagged text
    // has to be set again, since a text without tags is left alone.
    Units::updateLabel(&label);
    EXPECT_EQ(label.shown, "Load (lb/ft)");
    // The cast gives the template a label type to deduce, which a bare nullptr would not. A null
    // label must be accepted.
    Units::updateLabel(static_cast<FakeLabel*>(nullptr));
}

TEST_F(UnitSystem, SystemIsReadFromTheStoreWhenNotLoaded) {
    // Written straight to the store, past setImperialUnits(), so that the stored value differs
    // from the loaded one.
    kfx::Settings::qSettings().setValue("/defaultOptions/isImperialUnits", true);
    // An undefined Variant marks the setting as not loaded. The next lookup must then read the
    // store, and it keeps the value it found, as the isDefined() check shows.
    kfx::Settings::instance()->isImperialUnits = kfx::Variant();
    EXPECT_EQ(Units::currentLabel(0), "ft");
    EXPECT_TRUE(kfx::Settings::instance()->isImperialUnits.isDefined());
    // A switch takes effect at the next call.
    use(false);
    EXPECT_EQ(Units::replaceTags("#L"), "m");
    // setImperialUnits() writes through to the store, so the true set above is gone.
    EXPECT_FALSE(kfx::Settings::qSettings().value("/defaultOptions/isImperialUnits").toBool());
}

} // namespace
