// The plane scenario, its design factors and the layer's settings.

#include "MaterialFixture.h"
#include "common/XmlTrees.h"
#include "eng/Zone.h"
#include "geometry/Polygon.h"
#include "in2d/DesignFactors.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"

#include <QSettings>
#include <limits>

namespace {

using in2dtest::MaterialTest;

// Sends objects through XML documents held in memory, where a test can remove or spoil an
// attribute between writing and reading.
class ScenarioFactorsTest : public MaterialTest {
protected:
    /// The key the document's object was written with.
    static int fileKey(const QDomDocument& document) {
        // Takes the first kfx_Object in document order. Overrides are matched by this key, so it
        // must come from the same document that is read afterwards.
        return document.elementsByTagName("kfx_Object").at(0).toElement().attribute("k").toInt();
    }
    // Takes ownership of the object read. The tests assert that it is not null before they use it.
    template <class T> std::unique_ptr<T> roundTrip(kfx::Object& object) {
        return std::unique_ptr<T>(vireo_test::readTree<T>(vireo_test::writeTree(object)));
    }
};

TEST_F(ScenarioFactorsTest, ANewSetIsUserWithUnitFactorsAndRoundTripsAllThreeKeys) {
    in2d::DesignFactors set;
    EXPECT_EQ(set.name(), "User");
    EXPECT_FALSE(set.hasNonUnitFactor());
    for (double f :
         {set.partialFactorCohesion(), set.partialFactorTanPhi(), set.partialFactorUndrainedCohesion()})
        EXPECT_EQ(f, 1.0);

    // Unit factors are still written: the keys carry no default.
    const QDomDocument unit = vireo_test::writeTree(set);
    const QDomElement root = unit.documentElement();
    EXPECT_EQ(root.tagName(), "in2d_DesignFactors");
    for (const char* key : {"partialFactorCohesion", "partialFactorTanPhi", "partialFactorUndrainedCohesion"})
        EXPECT_EQ(root.attribute(key), "1") << key;
    // The base class is written as a child element inside the derived one, so its values travel in
    // an element of their own.
    EXPECT_EQ(root.firstChildElement().tagName(), "eng_DesignFactors");

    set.setPartialFactorCohesion(1.25);
    set.setPartialFactorTanPhi(1.2);
    set.setPartialFactorUndrainedCohesion(1.4);
    // Belongs to the base class part, which has to survive the trip as well. The comparisons below
    // are exact, and 1.2, 1.3 and 1.4 have no exact binary form, so the text written must carry
    // enough digits to give back the same double.
    set.setUnfavourableVariable(1.3);
    set.setName("EC7 DA1-2");
    auto back = roundTrip<in2d::DesignFactors>(set);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->partialFactorCohesion(), 1.25);
    EXPECT_EQ(back->partialFactorTanPhi(), 1.2);
    EXPECT_EQ(back->partialFactorUndrainedCohesion(), 1.4);
    EXPECT_EQ(back->unfavourableVariable(), 1.3);
    EXPECT_EQ(back->name(), "EC7 DA1-2");
    EXPECT_TRUE(back->hasNonUnitFactor());
}

TEST_F(ScenarioFactorsTest, AMissingFactorKeepsOneAndTheOthersAreRead) {
    in2d::DesignFactors set;
    set.setPartialFactorCohesion(1.25);
    set.setPartialFactorUndrainedCohesion(1.5);
    QDomDocument document = vireo_test::writeTree(set);
    // Removing the attribute after writing stands for a file that lacks the key. The neighbours
    // hold values other than 1, so a read that gave up at the gap would show.
    document.documentElement().removeAttribute("partialFactorTanPhi");
    std::unique_ptr<in2d::DesignFactors> back(vireo_test::readTree<in2d::DesignFactors>(document));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->partialFactorTanPhi(), 1.0);
    EXPECT_EQ(back->partialFactorCohesion(), 1.25);
    EXPECT_EQ(back->partialFactorUndrainedCohesion(), 1.5);
}

// A divisor of 0 would make a design strength infinite, and a negative one would turn it round.
TEST_F(ScenarioFactorsTest, FactorsThatAreNotAboveZeroAreRefusedFromSettersFilesAndTheCommandLine) {
    in2d::DesignFactors set;
    // NaN and infinity are listed because a plain "f <= 0" test is false for both and would let
    // them through.
    for (double bad :
         {0.0, -1.25, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(set.setPartialFactorCohesion(bad), kfx::Exception) << bad;
        EXPECT_THROW(set.setPartialFactorTanPhi(bad), kfx::Exception) << bad;
        EXPECT_THROW(set.setPartialFactorUndrainedCohesion(bad), kfx::Exception) << bad;
    }
    EXPECT_FALSE(set.hasNonUnitFactor()) << "a refused factor is not stored";

    set.setPartialFactorTanPhi(1.25);
    QDomDocument document = vireo_test::writeTree(set);
    // The bad values are put into the document since the setters would throw on them.
    document.documentElement().setAttribute("partialFactorCohesion", "0");
    document.documentElement().setAttribute("partialFactorTanPhi", "-2");
    // The failures are kept in one list for the whole program, so it is emptied before each read
    // whose failures are counted.
    kfx::XmlAttrib::clearFailures();
    std::unique_ptr<in2d::DesignFactors> back(vireo_test::readTree<in2d::DesignFactors>(document));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->partialFactorCohesion(), 1.0);
    EXPECT_EQ(back->partialFactorTanPhi(), 1.0) << "a new set's value, not the refused one";
    // One failure for each of the two bad attributes. Reading carries on past them and still
    // returns a set.
    EXPECT_EQ(kfx::XmlAttrib::failures().size(), 2);

    kfx::XmlAttrib::clearFailures();
    kfx::PropertyOverrides overrides;
    overrides.addPropertyOverride(-2, "partialFactorUndrainedCohesion", "0");
    overrides.addPropertyOverride(-2, "partialFactorCohesion", "1.5");
    const QDomDocument again = vireo_test::writeTree(*back);
    // The overrides are entered under -2 and not under the set's own key, which is passed here.
    // This comes before the read context is built from them.
    overrides.applyGlobalOverrides(fileKey(again));
    kfx::ReadContext withOverrides(overrides);
    back.reset(vireo_test::readTree<in2d::DesignFactors>(again, &withOverrides));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->partialFactorUndrainedCohesion(), 1.0);
    // A refused override does not stop the next one from being applied.
    EXPECT_EQ(back->partialFactorCohesion(), 1.5);
    // The judgement of the override, which names the factor's range: the value never reaches the
    // setter.
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    // The message is checked by its start and its end, because the key printed between them is not
    // fixed.
    EXPECT_TRUE(kfx::XmlAttrib::failures().last().startsWith(
        "Property override partialFactorUndrainedCohesion=0: \"0\" is not a valid value of "
        "partialFactorUndrainedCohesion for in2d::DesignFactors (key "))
        << kfx::XmlAttrib::failures().last().toStdString();
    EXPECT_TRUE(
        kfx::XmlAttrib::failures().last().endsWith("which takes a number more than 0 and at most 100."))
        << kfx::XmlAttrib::failures().last().toStdString();
}

TEST_F(ScenarioFactorsTest, AScenarioIsShortTermUntilSetAndAlwaysWritesItsFlag) {
    in2d::Scenario scenario;
    EXPECT_FALSE(scenario.isLongTerm());
    QDomDocument document = vireo_test::writeTree(scenario);
    EXPECT_EQ(document.documentElement().tagName(), "in2d_Scenario");
    EXPECT_EQ(document.documentElement().attribute("isLongTerm"), "false");
    EXPECT_EQ(document.documentElement().firstChildElement().tagName(), "lo_Scenario");

    scenario.setIsLongTerm(true);
    auto back = roundTrip<in2d::Scenario>(scenario);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isLongTerm());

    // This document was written before the flag was set to true. Once the attribute is gone, false
    // can only come from the new object.
    document.documentElement().removeAttribute("isLongTerm");
    std::unique_ptr<in2d::Scenario> missing(vireo_test::readTree<in2d::Scenario>(document));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isLongTerm()) << "a file without the flag reads as short term";
}

TEST_F(ScenarioFactorsTest, TheCommandLineSetsTheFlagByItsNameOrAsDrained) {
    // Two names lead to the same flag, and "DRAINED" shows that case does not matter. The document
    // itself says false, so true must come from the override.
    for (const char* name : {"drained", "isLongTerm", "DRAINED"}) {
        SCOPED_TRACE(name);
        in2d::Scenario scenario;
        const QDomDocument document = vireo_test::writeTree(scenario);
        kfx::PropertyOverrides overrides;
        overrides.addPropertyOverride(fileKey(document), name, "true");
        kfx::ReadContext read(overrides);
        std::unique_ptr<in2d::Scenario> back(vireo_test::readTree<in2d::Scenario>(document, &read));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isLongTerm());
    }
}

TEST_F(ScenarioFactorsTest, CreatedByNameAsNewObjectsNotCopiesOfThePrototype) {
    std::unique_ptr<kfx::Object> set(kfx::Prototype::instance().create("in2d::DesignFactors"));
    auto* factors = dynamic_cast<in2d::DesignFactors*>(set.get());
    ASSERT_TRUE(factors);
    // The name and the factor are those of a newly built set.
    EXPECT_EQ(factors->name(), "User");
    EXPECT_EQ(factors->partialFactorCohesion(), 1.0);
    std::unique_ptr<kfx::Object> scenario(kfx::Prototype::instance().create("in2d::Scenario"));
    ASSERT_TRUE(dynamic_cast<in2d::Scenario*>(scenario.get()));
}

TEST_F(ScenarioFactorsTest, SettingsWithoutStoredKeysGiveTheirDefaultsAndWriteBack) {
    // The stored keys are cleared before the reset, because the reset reads them again; in the
    // other order, values left in the store would be loaded.
    kfx::Settings::qSettings().clear();
    in2d::Settings::resetLayerSettings();
    in2d::Settings& s = in2d::Settings::layerSettings();
    EXPECT_TRUE(s.showWaterViewTip());
    EXPECT_TRUE(s.isWaterTableOnTop());
    EXPECT_FALSE(s.waterUserPointIsDot());
    EXPECT_TRUE(s.snapToWaterTable());
    EXPECT_EQ(s.waterUserPointSize(), 1.0);
    EXPECT_EQ(s.unitWeightCalculationType(), 1);

    // Both values differ from the defaults of 1. The setter changes the object and the write call
    // stores the value, so what is found after the reset has come from the store.
    s.setUnitWeightCalculationType(0);
    s.writeUnitWeightCalculationType();
    s.setWaterUserPointSize(2.5);
    s.writeWaterUserPointSize();
    in2d::Settings::resetLayerSettings();
    // The reference taken before the reset is used again: the reset refills the same object and
    // does not replace it, and callers may hold on to it.
    EXPECT_EQ(s.unitWeightCalculationType(), 0);
    EXPECT_EQ(s.waterUserPointSize(), 2.5);

    kfx::Settings::resetInstance();
    kfx::Settings::setLevel("in2d");
    // Compares addresses: choosing the level "in2d" must lead to the very object that
    // layerSettings() returns, not to a second one with equal values.
    EXPECT_EQ(in2d::Settings::instance(), &s);
    kfx::Settings::resetInstance();
    // Cleared before the last reset, or 0 and 2.5 would be read back and passed on to later tests.
    kfx::Settings::qSettings().clear();
    in2d::Settings::resetLayerSettings();
}

} // namespace
