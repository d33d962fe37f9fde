/*
 * Checks that a product zone starts without materials, descends from the plane, load and base zone
 * classes, can be created by its class name, and writes its own element to XML.
 */
#include "ProductFixture.h"
#include "common/XmlTrees.h"

#include "kfx/part/Part.h"
#include "lo/Zone.h"
#include "product/Zone.h"
#include "ult/Zone.h"

namespace {

using producttest::ProductTest;

TEST_F(ProductTest, AProductZoneIsAPlaneZoneWithItsOwnLevelInFiles) {
    vireo::Zone zone;
    EXPECT_EQ(zone.numberOfPhysicalDefinitions(), 0) << "a new zone has no material";
    EXPECT_EQ(QString(zone.className()), "vireo::Zone");
    for (const kfx::Id* base : {&in2d::Zone::buildId(), &lo::Zone::buildId(), &ult::Zone::buildId(),
                                &eng::Zone::buildId(), &kfx::Part::buildId()})
        EXPECT_TRUE(zone.classId().isA(*base)) << base->typeName().toStdString();

    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("vireo::Zone"));
    EXPECT_TRUE(dynamic_cast<vireo::Zone*>(made.get())) << "the registry makes product zones";

    QDomDocument document = vireo_test::writeTree(zone);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "vireo_Zone");
    // The root carries no attributes of its own; its first child must have another tag, so the
    // product level wraps the content and is not repeated inside itself.
    EXPECT_EQ(root.attributes().count(), 0);
    EXPECT_FALSE(root.firstChildElement().isNull());
    EXPECT_NE(root.firstChildElement().tagName(), "vireo_Zone");
}

} // namespace
