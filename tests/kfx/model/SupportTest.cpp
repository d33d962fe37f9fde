/*
 * Pins the rules that tie a support's type code, fixities and limits together, and what it writes
 * to XML and shows in the editor. The type is independent of the rest, whereas fixities and limits
 * drive each other: fixing a direction opens its limits to plus and minus 1e30, and setting a
 * limit fixes the direction. Deactivating hides both until the support is activated again.
 */
#include "ModelFixture.h"

#include "kfx/model/BaseSupport.h"
#include "kfx/object/InterfaceAttrib.h"

namespace {

using kfx::BaseSupport;

class SupportTest : public modeltest::ModelTest {};

TEST_F(SupportTest, ANewSupportIsFreeEverywhere) {
    BaseSupport s;
    EXPECT_EQ(s.typeName(), "Free");
    EXPECT_EQ(s.fixities(), 0u);
    for (double limit : {s.maxX(), s.maxY(), s.maxZ(), s.minX(), s.minY(), s.minZ()})
        EXPECT_EQ(limit, 0.0);
}

TEST_F(SupportTest, TypesBySetTextAndByCode) {
    BaseSupport s;
    // Texts are matched without regard to case; an unknown text such as "Sliding" leaves the code
    // at 8.
    s.setTypeName("knife-edge");
    EXPECT_EQ(s.type(), 8);
    s.setTypeName("Sliding");
    EXPECT_EQ(s.type(), 8);
    EXPECT_EQ(s.fixities(), 0u) << "a type changes the code alone";
    // Codes are not positions in typeTexts(): code 2 has no text, and code 8 is the eighth entry,
    // at index 7.
    s.setType(2);
    EXPECT_EQ(s.typeName(), "Undefined support type");
    EXPECT_EQ(BaseSupport::typeTexts(), (QStringList{"Free", "Symmetry", "Fixed", "Customized", "Simple",
                                                     "Free (Evolving)", "Partially Fixed", "Knife-Edge"}));
}

TEST_F(SupportTest, FixitiesAndLimits) {
    BaseSupport s;
    s.setXFixed(true);
    s.setMaxX(250);
    s.fixX();
    EXPECT_EQ(s.maxX(), 250) << "fixX leaves a fixed direction alone";
    s.setXFixed(true);
    EXPECT_EQ(s.maxX(), 1e30) << "setXFixed resets the limits";
    EXPECT_EQ(s.minX(), -1e30);

    // Setting one limit fixes a free direction and leaves the other limit at 0.
    s.setMaxY(40);
    EXPECT_TRUE(s.isYFixed());
    EXPECT_EQ(s.maxY(), 40);
    EXPECT_EQ(s.minY(), 0);
    EXPECT_EQ(s.maxX(), 1e30) << "each limit reads its own direction";
    // A limit of zero does not free the direction again; that takes freeY or its like.
    s.setMaxY(0);
    EXPECT_TRUE(s.isYFixed());
    EXPECT_EQ(s.maxY(), 0);

    s.freeZ();
    EXPECT_FALSE(s.isZFixed());
    s.setMaxZ(5);
    s.freeZ();
    EXPECT_EQ(s.maxZ(), 0);
    EXPECT_FALSE(s.isZFixed());

    s.setZRotFixed(true);
    const std::uint32_t fixed = s.fixities();
    s.deactivate();
    EXPECT_EQ(s.fixities(), 0u);
    EXPECT_EQ(s.maxX(), 0) << "inactive, every direction reads free";
    // A second deactivate must not overwrite the remembered fixities with the zeros now showing,
    // or activate would have nothing to restore.
    s.deactivate();
    s.activate();
    EXPECT_EQ(s.fixities(), fixed);
    EXPECT_EQ(s.maxX(), 1e30);
}

TEST_F(SupportTest, RoundTripKeepsTypeFixitiesAndLimits) {
    BaseSupport s;
    s.setType(9); // a code without entry is kept
    s.setXFixed(true);
    s.setMaxY(40);
    s.setMinY(-12.5);
    s.setZRotFixed(true);
    const QDomDocument document = write(s);
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "kfx_BaseSupport");
    EXPECT_EQ(element.attribute("maxY"), "40");
    // Values still at their default are written too, such as xRot and maxZ.
    EXPECT_EQ(element.attribute("zRot"), "true");
    EXPECT_EQ(element.attribute("xRot"), "false");
    EXPECT_EQ(element.attribute("maxZ"), "0");
    EXPECT_EQ(element.attributes().count(), 13);

    std::unique_ptr<BaseSupport> back(read<BaseSupport>(document));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), 9);
    EXPECT_EQ(back->fixities(), s.fixities());
    EXPECT_EQ(back->maxX(), 1e30);
    EXPECT_EQ(back->minX(), -1e30);
    EXPECT_EQ(back->maxY(), 40);
    EXPECT_EQ(back->minY(), -12.5);
    EXPECT_FALSE(back->isZFixed());
}

TEST_F(SupportTest, EditorListInOrder) {
    BaseSupport s;
    kfx::PEAttributes list;
    s.peAttributesFor(list);
    QStringList names;
    for (const kfx::PEAttrib* a : list)
        names.append(a->displayName().toQString());
    const QStringList own{"Support Type", "Tx",    "Ty",    "Tz",    "Mx",    "My",   "Mz",
                          "Max X",        "Max Y", "Max Z", "Min X", "Min Y", "Min Z"};
    // Inherited rows come first, so only the tail is compared. This check keeps the start position
    // below from going negative.
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(names.mid(names.size() - own.size()), own);
}

} // namespace
