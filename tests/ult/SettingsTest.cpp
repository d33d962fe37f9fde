#include "UltFixture.h"

namespace {

using ulttest::UltTest;

// With an empty store every key answers its default, and reading writes nothing to the store.
TEST_F(UltTest, SettingsAnswerTheirDefaultsWithoutTouchingTheStore) {
    ult::Settings* s = ult::Settings::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->maxIterations(), 100.0);
    EXPECT_EQ(s->memberAddRatio(), 0.2);
    EXPECT_FALSE(s->adaptiveProblemRefinement());
    EXPECT_FALSE(s->displayIterationInformation());
    EXPECT_FALSE(s->displayScalingInformation());
    EXPECT_EQ(s->maxNumIterations(), 100);
    EXPECT_EQ(s->defaultOptimizerBrand(), 5);
    EXPECT_EQ(s->displacementScaleFactor(), 1.0);
    EXPECT_TRUE(s->animateAfterSolve());
    EXPECT_EQ(s->animateAfterSolveThreshold(), 1000u);
    EXPECT_EQ(s->minimumForce(), 0.01);
    EXPECT_EQ(s->onSolveWarningDisplayLevel(), 1);
    EXPECT_EQ(s->solveAnswerPrecision(), 4);
    EXPECT_TRUE(kfx::Settings::qSettings().allKeys().isEmpty());
}

// A key is read once; a value set in memory before the first read hides the stored one and is
// stored only by its writer. A number key whose text is no number reads as 0.
TEST_F(UltTest, SettingsReadOnceAndSetOnlyInMemory) {
    QSettings& store = kfx::Settings::qSettings();
    store.setValue(kfx::Settings::key("maxIterations"), 40.0);
    store.setValue(kfx::Settings::key("minimumForce"), 1.0);
    store.setValue(kfx::Settings::key("maxNumIterations"), "many");
    store.setValue(kfx::Settings::key("adaptiveProblemRefinement"), false);
    ult::Settings* s = ult::Settings::instance();
    s->setMaxIterations(150.0);
    s->setMinimumForce(0.0001);
    EXPECT_EQ(s->maxIterations(), 150.0);
    EXPECT_EQ(s->minimumForce(), 0.0001);
    EXPECT_EQ(s->maxNumIterations(), 0);
    EXPECT_FALSE(s->adaptiveProblemRefinement());
    s->setAdaptiveProblemRefinement(true);
    EXPECT_TRUE(s->adaptiveProblemRefinement());
    EXPECT_EQ(store.value(kfx::Settings::key("maxIterations")).toDouble(), 40.0);
    s->writeMaxIterations();
    EXPECT_EQ(store.value(kfx::Settings::key("maxIterations")).toDouble(), 150.0);

    store.setValue(kfx::Settings::key("memberAddRatio"), 0.5);
    EXPECT_EQ(s->memberAddRatio(), 0.5);
    store.setValue(kfx::Settings::key("memberAddRatio"), 0.9);
    EXPECT_EQ(s->memberAddRatio(), 0.5);
}

// The settings object always exists: at the application's level and at a level with no object
// of this layer; each test starts from unread values.
TEST_F(UltTest, SettingsInstanceAlwaysExists) {
    EXPECT_EQ(kfx::Settings::level(), "ult");
    ult::Settings* atLayer = ult::Settings::instance();
    ASSERT_NE(atLayer, nullptr);
    EXPECT_EQ(atLayer, &ult::Settings::layerSettings());
    kfx::Settings::setLevel("kfx");
    EXPECT_EQ(ult::Settings::instance(), atLayer);
    kfx::Settings::setLevel("ult");
    atLayer->setMaxIterations(3.0);
    ult::Settings::resetLayerSettings();
    EXPECT_FALSE(atLayer->maxIterationsValue.isDefined());
    EXPECT_EQ(atLayer->maxIterations(), 100.0);
}

TEST_F(UltTest, AnswersAreShownWithTheAnswerPrecision) {
    ult::Settings* s = ult::Settings::instance();
    EXPECT_EQ(s->answerText(1.23456), "1.235");
    EXPECT_EQ(s->answerText(123456.0), "1.235E+05");
    EXPECT_EQ(s->answerText(2.0), "2");
    s->setSolveAnswerPrecision(6);
    EXPECT_EQ(s->answerText(1.23456), "1.23456");
}

} // namespace
