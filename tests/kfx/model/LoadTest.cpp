/*
 * Exercises a load of three forces and three moments with a type, a direction and an adequacy
 * flag. The fixture installs a counter as the view layer's load range, and loads report to it when
 * their components change. Tests set the counter to zero just before the calls they measure, so
 * that earlier reports, such as any from construction, do not matter. The later tests concern how
 * type and flag depend on each other, also across writing and reading.
 */
#include "ModelFixture.h"

#include "kfx/model/BaseLoad.h"
#include "kfxcore/Compare.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/ObjectView.h"
#include "kfx/shapes/Point.h"

#include <cmath>
#include <limits>

namespace {

using kfx::BaseLoad;

/// Counts the loads' notifications of the view layer's range of load magnitudes.
class CountingRange : public kfx::LoadRange {
public:
    // Keeps a reference to the test's counter, which therefore has to outlive this object.
    explicit CountingRange(int& count) : count_(count) {}
    void registerLoad(double, double, double) override { ++count_; }

private:
    int& count_;
};

class LoadTest : public modeltest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The factory takes ownership of the range, so the test reads the count through its own
        // member.
        kfx::ViewFactory::setLoadRange(std::make_unique<CountingRange>(notifications));
    }
    void TearDown() override {
        // Removes the range while the counter it refers to still exists; otherwise a later load
        // would write to a member of a destroyed fixture.
        kfx::ViewFactory::setLoadRange(nullptr);
        ModelTest::TearDown();
    }
    int notifications = 0;
};

TEST_F(LoadTest, ComponentSettersNotifyOnlyOnAChange) {
    BaseLoad load(1, 2, 3, 4, 5, 6, BaseLoad::Dead);
    notifications = 0;
    load.setFX(1);
    EXPECT_EQ(notifications, 0);
    load.setFX(7);
    EXPECT_EQ(notifications, 1);
    // NaN differs from everything, itself included, so going from 7 to NaN and from NaN to NaN
    // both count: 1 + 2 = 3.
    load.setFX(std::numeric_limits<double>::quiet_NaN());
    load.setFX(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(notifications, 3) << "NaN on either side counts as a change";

    // The downward value is FZ with its sign turned.
    load.setFzDownward(5);
    EXPECT_EQ(load.FZ(), -5);
    EXPECT_EQ(load.fzDownward(), 5);
    notifications = 0;
    // The index runs from 0 to 2 for the forces. Index 3 does not carry on into the moments, so MX
    // keeps its 4, and indices out of range are ignored without a notification.
    load.setForce(3, 9);
    load.setForce(-1, 9);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(load.MX(), 4);
    load.setForce(1, 9);
    EXPECT_EQ(load.FY(), 9);
    EXPECT_EQ(notifications, 1);
    // All components are cleared with a single notification. FX was NaN until here, so a length of
    // 0 also shows that it was really overwritten.
    load.clearComponents();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(load.force().length(), 0.0);
}

// The forces decide, each within the tolerance; the moments do not count.
TEST_F(LoadTest, ZeroVectorReadsTheThreeForcesOfTheLoad) {
    struct {
        // The tolerance is 1e-6 and includes its limit: -1e-6 still counts as zero, 2e-6 does not.
        double fx, fy, fz;
        bool zero;
    } cases[] = {{0, 0, 0, true}, {5e-7, -1e-6, 0, true}, {0, 2e-6, 0, false}, {0, 0, -1, false}};
    for (const auto& c : cases) {
        const BaseLoad load(c.fx, c.fy, c.fz, 7, 8, 9, BaseLoad::Dead);
        EXPECT_EQ(kfx::isZeroVector(&load), c.zero) << c.fx << " " << c.fy << " " << c.fz;
    }
    // A missing load is not a zero load. The cast gives the null pointer the type of a load.
    EXPECT_FALSE(kfx::isZeroVector(static_cast<const BaseLoad*>(nullptr)));
}

TEST_F(LoadTest, DeactivateKeepsTheComponentsAndActivateRestoresThem) {
    BaseLoad load(1, 2, 3, 4, 5, 6, BaseLoad::Dead);
    load.deactivate();
    EXPECT_EQ(load.FX() + load.FY() + load.FZ() + load.MX() + load.MY() + load.MZ(), 0.0);
    EXPECT_EQ(load.savedComponents(), (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
    notifications = 0;
    // The second call must do nothing; saving again would overwrite the kept 1 to 6 with the zeros
    // now in place.
    load.deactivate();
    EXPECT_EQ(notifications, 0);
    load.setFX(42); // set while inactive: replaced on activation
    load.activate();
    EXPECT_EQ((std::array<double, 6>{load.FX(), load.FY(), load.FZ(), load.MX(), load.MY(), load.MZ()}),
              (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
    notifications = 0;
    load.activate();
    EXPECT_EQ(notifications, 0);

    // Unlike the setters, deactivation notifies because the state changes, even if no component
    // does.
    BaseLoad zero(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    notifications = 0;
    zero.deactivate();
    EXPECT_EQ(notifications, 1);
}

TEST_F(LoadTest, TypeAdequacyAndTexts) {
    struct Case {
        int type;
        bool adequacy;
    };
    // The constructor derives the flag from the type: of these three, only type 2, Live, counts as
    // adequate.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{32, false}})
        EXPECT_EQ(BaseLoad(0, 0, 0, 0, 0, 0, c.type).adequacy(), c.adequacy) << c.type;

    BaseLoad none(0, 0, 0, 0, 0, 0, BaseLoad::None);
    // Setting the flag also sets the type, so even false turns None into Dead.
    none.setAdequacy(false);
    EXPECT_EQ(none.type(), BaseLoad::Dead);

    BaseLoad load(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    load.setLoadTypeText("live");
    EXPECT_EQ(load.type(), BaseLoad::Live);
    EXPECT_TRUE(load.adequacy()) << "a type set by its text keeps the adequacy flag in step";
    // A direction, not a load type: a text that is not recognised leaves the type as it was. Upper
    // and lower case make no difference to those that are.
    load.setLoadTypeText("Favourable");
    EXPECT_EQ(load.type(), BaseLoad::Live);
    load.setLoadTypeText("NONE");
    EXPECT_EQ(load.type(), BaseLoad::None);
    EXPECT_FALSE(load.adequacy());
    EXPECT_EQ(load.loadTypeText(), "None");

    // Numbers without a meaning are stored as given and only show up in the text.
    BaseLoad odd(0, 0, 0, 0, 0, 0, 4);
    EXPECT_EQ(odd.loadTypeText(), "Undefined load type");
    odd.setDirection(3);
    EXPECT_EQ(odd.directionText(), "Undefined load direction");
    odd.setDirectionText("unfavourable");
    EXPECT_EQ(odd.direction(), BaseLoad::Unfavourable);
    EXPECT_EQ(odd.directionText(), "Unfavourable");
}

TEST_F(LoadTest, AddAndScaleDoNotNotify) {
    BaseLoad a(2, 0, 0, 0, 0, 1, BaseLoad::Dead);
    const BaseLoad b(1, 1, 1, 0, 0, 0, BaseLoad::Dead);
    notifications = 0;
    // Works on all six components, moments included: FX becomes 2 + 1 = 3 and scaling then halves
    // it to 1.5, as it does the moment of 1 to 0.5.
    a.add(b);
    EXPECT_EQ((std::array<double, 6>{a.FX(), a.FY(), a.FZ(), a.MX(), a.MY(), a.MZ()}),
              (std::array<double, 6>{3, 1, 1, 0, 0, 1}));
    a.scale(0.5);
    EXPECT_EQ((std::array<double, 6>{a.FX(), a.FY(), a.FZ(), a.MX(), a.MY(), a.MZ()}),
              (std::array<double, 6>{1.5, 0.5, 0.5, 0, 0, 0.5}));
    EXPECT_EQ(notifications, 0);
}

TEST_F(LoadTest, EditorListHidesTheDirection) {
    BaseLoad load(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    kfx::PEAttributes list;
    load.peAttributesFor(list);
    QStringList names;
    for (const kfx::PEAttrib* a : list)
        names.append(a->displayName().toQString());
    // Counting instead of searching also catches an attribute that is listed twice.
    for (const char* own : {"Load type", "Fx", "Fy", "Fz", "Fz downward", "Mx", "My", "Mz", "Adequacy"})
        EXPECT_EQ(names.count(QString::fromLatin1(own)), 1) << own;
    EXPECT_FALSE(names.contains("Load Direction"));
    EXPECT_FALSE(load.showIdAttribute());
}

TEST_F(LoadTest, RoundTripKeepsEveryFieldAndTheLoadedObject) {
    kfx::Point target(1, 2, 0);
    BaseLoad load(1.5, -2, 3, 4, 5, 6, BaseLoad::Live);
    load.setDirection(BaseLoad::Favourable);
    load.setUseLocalCoordSys(true);
    load.setLoadedObject(&target);
    const QDomDocument document = write(load);
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "kfx_BaseLoad");
    EXPECT_EQ(element.firstChildElement().tagName(), "kfx_Object");
    // The loaded object is written as its key alone, not as a nested element.
    EXPECT_EQ(element.attribute("loadedObject").toInt(), target.key());

    // The file's keys are those of objects that exist: the loaded object is found again.
    kfx::ReadContext context;
    // Reading turns the stored key back into a pointer through this table, so the target has to be
    // entered before the document is read.
    context.searchKey().add(target.key(), &target);
    std::unique_ptr<BaseLoad> back(read<BaseLoad>(document, &context));
    ASSERT_TRUE(back);
    EXPECT_EQ((std::array<double, 6>{back->FX(), back->FY(), back->FZ(), back->MX(), back->MY(), back->MZ()}),
              (std::array<double, 6>{1.5, -2, 3, 4, 5, 6}));
    EXPECT_EQ(back->type(), BaseLoad::Live);
    EXPECT_TRUE(back->adequacy());
    EXPECT_EQ(back->direction(), BaseLoad::Favourable);
    EXPECT_TRUE(back->useLocalCoordSys());
    EXPECT_EQ(back->loadedObject(), &target);

    BaseLoad loose(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    const QDomDocument looseDocument = write(loose);
    // A load without an object writes no attribute, and its absence is read as null.
    EXPECT_FALSE(looseDocument.documentElement().hasAttribute("loadedObject"));
    std::unique_ptr<BaseLoad> looseBack(read<BaseLoad>(looseDocument));
    ASSERT_TRUE(looseBack);
    EXPECT_EQ(looseBack->loadedObject(), nullptr);
}

TEST_F(LoadTest, TheTypeAfterReopeningFollowsTheFlagButNoneStaysNone) {
    struct Case {
        const char* what;
        int writtenType;
        bool writtenAdequacy;
        int expected;
    };
    // On reading, the flag outranks the type: true gives Live whatever was written, false gives
    // Dead, except that None with false stays None.
    const Case cases[] = {
        {"Dead marked adequate becomes Live", 1, true, BaseLoad::Live},
        {"Live not marked adequate becomes Dead", 2, false, BaseLoad::Dead},
        {"None survives reopening", 32, false, BaseLoad::None},
        {"None marked adequate becomes Live", 32, true, BaseLoad::Live},
    };
    for (const Case& c : cases) {
        BaseLoad load(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
        QDomDocument document = write(load);
        // The attributes are changed in the document because the setters keep type and flag in
        // step and so would not give these contradictory pairs.
        document.documentElement().setAttribute("type", c.writtenType);
        document.documentElement().setAttribute("adequacy", c.writtenAdequacy ? "true" : "false");
        std::unique_ptr<BaseLoad> back(read<BaseLoad>(document));
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->type(), c.expected) << c.what;
    }
}

TEST_F(LoadTest, RegressionALiveTypeSetByItsTextSurvivesReopening) {
    BaseLoad load(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    // The text setter has to update the flag too: a Live type written with the flag still false
    // would come back as Dead.
    load.setLoadTypeText("Live");
    std::unique_ptr<BaseLoad> back(read<BaseLoad>(write(load)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), BaseLoad::Live);

    BaseLoad none(0, 0, 0, 0, 0, 0, BaseLoad::Dead);
    // Here the flag remains false, the one combination in which None is kept on reading.
    none.setLoadTypeText("None");
    std::unique_ptr<BaseLoad> noneBack(read<BaseLoad>(write(none)));
    ASSERT_TRUE(noneBack);
    EXPECT_EQ(noneBack->type(), BaseLoad::None);
}

} // namespace
