/*
 * Checks that files with older version tags are recognised and rewritten into the current layout.
 * Tag checking turns a root tag into conversion flags, and the converter takes such flags and
 * edits a QDomDocument in place. The two steps are tested apart, so the converter tests pass by
 * hand the flags that belong to the tag in their sample text. An attribute that cannot be moved
 * stays where it was and is listed in the converter's problems, which are also logged when
 * application services are given.
 */
#include "ProductFixture.h"

#include "kfx/app/Project.h"
#include "product/FileTags.h"
#include "product/XmlIOConverter.h"

#include <QDomDocument>

namespace {

using producttest::ProductTest;
using namespace vireo;

TEST(FileTags, TheProgramWritesItsOwnTagAndListsTheVersionsItReads) {
    // A plain TEST has no fixture to prepare anything, so it registers the product classes itself
    // before asking for the tags.
    registerProductClasses();
    EXPECT_EQ(currentFileTag(), "VIREO_file_V_3_6_1");
    EXPECT_EQ(kfx::Project::currentFileTag(), "VIREO_file_V_3_6_1");

    const QList<kfx::SupportedVersion> versions = supportedVersions();
    // The current tag fills both the first and the last place, so the eleven entries name at most
    // ten different versions, and a search through the list can meet that tag twice.
    ASSERT_EQ(versions.size(), 11);
    EXPECT_EQ(versions.front().tag, "VIREO_file_V_3_6_1");
    EXPECT_EQ(versions.at(1).tag, "VIREO_file_V_3_4_a");
    EXPECT_EQ(versions.back().tag, "VIREO_file_V_3_6_1") << "the current tag is listed first and last";
    for (const kfx::SupportedVersion& v : versions)
        EXPECT_EQ(v.compatibility, 0) << v.tag.toStdString();
}

TEST(FileTags, ConversionFlagsFollowTheVersionOfTheFile) {
    // The cases fix the cut-offs: the plane model conversion applies up to 3.3.9 and has stopped
    // by 3.4, while the materials conversion still applies to 3.0.0 but no longer to 3.1. Some
    // tags add a flag of their own, so 3.1.a gives the plane model flag plus ConvertVersion3_1a
    // and no materials flag.
    struct Case {
        const char* tag;
        int flags;
        // These three answers follow the version number, not the flags: 3.0.0 still needs two
        // conversions, yet it counts neither as older than version 3 nor as version 1 or 2.
        bool olderThan3;
        bool version1;
        bool version1or2;
    } cases[] = {
        {"VIREO_file_V_1_0", ConvertPlaneModel | ConvertMaterials | ConvertVersion1_0, true, true, true},
        {"VIREO_file_V_1_0_0", ConvertPlaneModel | ConvertMaterials | ConvertVersion1_0_0, true, true, true},
        {"VIREO_file_V_1_0_1", ConvertPlaneModel | ConvertMaterials | ConvertVersion1_0_1, true, true, true},
        {"VIREO_file_V_2_7_0", ConvertPlaneModel | ConvertMaterials, true, false, true},
        {"VIREO_file_V_3_0_0", ConvertPlaneModel | ConvertMaterials, false, false, false},
        {"VIREO_file_V_3_1_a", ConvertPlaneModel | ConvertVersion3_1a, false, false, false},
        {"VIREO_file_V_3_2_0", ConvertPlaneModel, false, false, false},
        {"VIREO_file_V_3_3_9", ConvertPlaneModel, false, false, false},
        {"VIREO_file_V_3_4_a", 0, false, false, false},
        {"VIREO_file_V_3_5_0", 0, false, false, false},
        {"VIREO_file_V_3_6_1", 0, false, false, false},
        // Case: the version tests ignore it, the exact tags respect it.
        {"vireo_file_V_1_0", ConvertPlaneModel | ConvertMaterials, true, true, true},
        // A letter where the minor version stands counts as 0.
        {"VIREO_file_V_3_x_1", ConvertPlaneModel | ConvertMaterials, false, false, false},
    };
    for (const Case& c : cases) {
        const FileTagCheck check = checkFileTag(c.tag);
        EXPECT_TRUE(check.recognised) << c.tag;
        EXPECT_EQ(check.flags, c.flags) << c.tag;
        EXPECT_EQ(check.olderThanVersion3, c.olderThan3) << c.tag;
        EXPECT_EQ(check.version1, c.version1) << c.tag;
        EXPECT_EQ(check.version1or2, c.version1or2) << c.tag;
    }
    // Tags without a readable version ask for nothing, the framework's placeholder included.
    for (const char* tag : {"kfx_file_V_XXX", "VIREO_file", "VIREO_file_V_3", "VIREO_file_V_a_1"}) {
        // A numeric major version and a minor part are both needed: V_3 has no minor part and
        // V_a_1 has a letter as its major, whereas a letter in the minor place was accepted above
        // as 0.
        EXPECT_FALSE(checkFileTag(tag).recognised) << tag;
        EXPECT_EQ(checkFileTag(tag).flags, 0) << tag;
    }
}

/// Runs the converter with the flags over an old document given as text; answers the result.
QDomDocument convert(XmlIOConverter& converter, int flags, const QString& text,
                     kfx::ApplicationServices* messages = nullptr) {
    // The flags have to be set first, because they decide what convertDocument does to the
    // document passed in.
    converter.addFlags(flags);
    QDomDocument document;
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot stand
    // in a function that returns a document. A sample that does not parse is reported, and the
    // conversion still runs.
    EXPECT_TRUE(document.setContent(text));
    EXPECT_TRUE(converter.convertDocument(document, QString(), messages));
    return document;
}

TEST_F(ProductTest, PlaneModelConversionWrapsPartsRenamesTagsAndMovesAttributes) {
    XmlIOConverter converter;
    // An element around an inner part gets a plane model level between the two, so vireo_Project
    // around dlo_Project becomes vireo_Project, in2d_Project, dlo_Project, and the outer
    // attributes go to the middle level. The scenario has no inner part and is simply renamed.
    const QDomDocument converted = convert(converter, ConvertPlaneModel, R"(
        <VIREO_file_V_3_2_0>
          <vireo_Project Name="Quay wall" engineer="R. Hale">
            <dlo_Project><kfx_Object k="1"/></dlo_Project>
            <vireo_Scenario/>
            <Loads_container><eng_Load loadCategory="VariableLoad"/></Loads_container>
            <vireo_Zone poreWaterPressure="3"><dlo_Zone/></vireo_Zone>
            <vireo_PhysicalDefinition isReadOnly="1" material="7"><lo_PhysicalDefinition/></vireo_PhysicalDefinition>
          </vireo_Project>
        </VIREO_file_V_3_2_0>)");
    const QDomElement root = converted.documentElement();
    // The root changes from the 3.2.0 tag to the current one, whose flags are 0, so a converted
    // document does not ask to be converted again.
    EXPECT_EQ(root.tagName(), kfx::Project::currentFileTag());
    const QDomElement project = root.firstChildElement("vireo_Project");
    ASSERT_FALSE(project.isNull()) << "the project keeps its name";
    const QDomElement part = project.firstChildElement("in2d_Project");
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part.attribute("Name"), "Quay wall");
    EXPECT_EQ(part.attribute("engineer"), "R. Hale");
    EXPECT_FALSE(project.hasAttribute("Name"));
    EXPECT_EQ(part.firstChildElement().tagName(), "dlo_Project");
    EXPECT_FALSE(project.firstChildElement("in2d_Scenario").isNull())
        << "other product tags take the plane form";
    // This load is a direct child of the container, which is why its category is respelled; a load
    // inside an attached load keeps its text.
    EXPECT_EQ(
        project.firstChildElement("Loads_container").firstChildElement("eng_Load").attribute("loadCategory"),
        "Variable Load");
    const QDomElement zone = project.firstChildElement("vireo_Zone");
    ASSERT_FALSE(zone.isNull());
    EXPECT_EQ(zone.firstChildElement("in2d_Zone").attribute("poreWaterPressure"), "3");
    const QDomElement definition = project.firstChildElement("vireo_PhysicalDefinition");
    ASSERT_FALSE(definition.isNull());
    EXPECT_EQ(definition.firstChildElement("in2d_PhysicalDefinition").attribute("material"), "7");
    EXPECT_EQ(definition.firstChildElement("in2d_PhysicalDefinition").attribute("isReadOnly"), "1");
    EXPECT_TRUE(converter.problems().isEmpty()) << converter.problems().join("\n").toStdString();
}

TEST_F(ProductTest, APartsOwnValueStaysAndTheProjectsIsDropped) {
    XmlIOConverter converter;
    // The plane model part exists already and has a Name. The move must not overwrite it, so the
    // project's "old" is removed and "kept" remains.
    const QDomDocument converted = convert(converter, ConvertPlaneModel, R"(
        <VIREO_file_V_3_2_0><vireo_Project Name="old"><in2d_Project Name="kept"/></vireo_Project></VIREO_file_V_3_2_0>)");
    const QDomElement project = converted.documentElement().firstChildElement("vireo_Project");
    EXPECT_EQ(project.firstChildElement("in2d_Project").attribute("Name"), "kept");
    EXPECT_FALSE(project.hasAttribute("Name"));
}

TEST_F(ProductTest, AMovedAttributeWhoseTargetIsMissingIsKeptAndReported) {
    XmlIOConverter converter;
    // No dlo_Project part to wrap, so the project has no in2d_Project to take its name; no
    // attached load holds the load, so its affected zone has nowhere to go.
    const QString text = R"(
        <VIREO_file_V_3_1_a>
          <vireo_Project Name="Embankment B" comments="checked 1998"><kfx_Object k="1"/>
            <eng_Load affectedZone="12"/>
          </vireo_Project>
        </VIREO_file_V_3_1_a>)";
    const QDomDocument converted =
        convert(converter, ConvertPlaneModel | ConvertVersion3_1a, text, app.get());
    EXPECT_TRUE(recorder.lines.join(" ").contains("affectedZone")) << "logged through the services given";
    const qsizetype logged = recorder.lines.size();
    // A second converter starts with an empty problem list, so its count is not mixed with the
    // first one's. The three problems are Name, comments and affectedZone.
    XmlIOConverter untold;
    convert(untold, ConvertPlaneModel | ConvertVersion3_1a, text);
    EXPECT_EQ(untold.problems().size(), 3);
    EXPECT_EQ(recorder.lines.size(), logged) << "without services the problems are only kept";
    const QDomElement project = converted.documentElement().firstChildElement("vireo_Project");
    // A failed move must not lose data, so each value is still found on the element that held it
    // in the sample.
    EXPECT_EQ(project.attribute("Name"), "Embankment B");
    EXPECT_EQ(project.attribute("comments"), "checked 1998");
    EXPECT_EQ(project.firstChildElement("eng_Load").attribute("affectedZone"), "12");
    ASSERT_EQ(converter.problems().size(), 3);
    EXPECT_TRUE(converter.problems().join(" ").contains("Name"))
        << converter.problems().join("\n").toStdString();
    EXPECT_TRUE(converter.problems().join(" ").contains("affectedZone"));
}

TEST_F(ProductTest, AttachedLoadsOfVersion3_1TakeTheirZoneAndKeepTheirCategoryText) {
    XmlIOConverter converter;
    // The load gets a new eng_AttachedLoad around it, which takes the affected zone. It stands
    // directly in the container in the sample and still keeps its category text, so it is judged
    // by its place after the wrapping, one level further down.
    const QDomDocument converted = convert(converter, ConvertPlaneModel | ConvertVersion3_1a, R"(
        <VIREO_file_V_3_1_a><vireo_Project><dlo_Project/>
          <Loads_container><eng_Load affectedZone="4" loadCategory="VariableLoad"/></Loads_container>
        </vireo_Project></VIREO_file_V_3_1_a>)");
    const QDomElement attached = converted.documentElement()
                                     .firstChildElement("vireo_Project")
                                     .firstChildElement("Loads_container")
                                     .firstChildElement("eng_AttachedLoad");
    ASSERT_FALSE(attached.isNull());
    EXPECT_EQ(attached.attribute("affectedZone"), "4");
    const QDomElement load = attached.firstChildElement("eng_Load");
    EXPECT_FALSE(load.hasAttribute("affectedZone"));
    EXPECT_EQ(load.attribute("loadCategory"), "VariableLoad")
        << "only loads directly in the container are respelled";
}

TEST_F(ProductTest, TheOldestLayoutSharesTheMaterialsOfItsZones) {
    XmlIOConverter converter;
    // Both zones hold a copy of the definition with key 5. The conversion leaves one in the
    // project's default container and gives each zone a reference by that key.
    const QDomDocument converted =
        convert(converter, ConvertPlaneModel | ConvertMaterials | ConvertVersion1_0, R"(
        <VIREO_file_V_1_0><vireo_Project><dlo_Project><defaultPhysicalDefinitions_container/></dlo_Project>
          <ult_Zone loadingDirection="x"><eng_Zone loadingDirection="favourable">
            <PhysicalDefinitions_container>
              <vireo_PhysicalDefinition><lo_PhysicalDefinition><kfx_Object k="5"/></lo_PhysicalDefinition></vireo_PhysicalDefinition>
            </PhysicalDefinitions_container></eng_Zone></ult_Zone>
          <ult_Zone><eng_Zone>
            <PhysicalDefinitions_container>
              <vireo_PhysicalDefinition><lo_PhysicalDefinition><kfx_Object k="5"/></lo_PhysicalDefinition></vireo_PhysicalDefinition>
            </PhysicalDefinitions_container></eng_Zone></ult_Zone>
        </vireo_Project></VIREO_file_V_1_0>)");
    const QDomNodeList zones = converted.elementsByTagName("eng_Zone");
    ASSERT_EQ(zones.count(), 2);
    EXPECT_EQ(zones.at(0).toElement().attribute("physicalDefinitions"), "5");
    EXPECT_EQ(zones.at(1).toElement().attribute("physicalDefinitions"), "5");
    // The value is the inner zone's own "favourable" with a capital letter; the "x" on the
    // surrounding ult_Zone must not replace it.
    EXPECT_EQ(zones.at(0).toElement().attribute("loadingDirection"), "Favourable");
    const QDomElement shared =
        converted.elementsByTagName("defaultPhysicalDefinitions_container").at(0).toElement();
    int definitions = 0;
    for (QDomElement e = shared.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++definitions;
    EXPECT_EQ(definitions, 1) << "one definition per key";
    EXPECT_TRUE(converter.skipTags.contains("PhysicalDefinitions_container"));
}

} // namespace
