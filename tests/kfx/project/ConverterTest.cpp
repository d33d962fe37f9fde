/*
 * Feeds small inline XML documents to the converter and compares the resulting trees, mostly as
 * exact strings. Each test parses its input, runs a conversion or a single tree-editing helper,
 * then serializes the element it holds. QDom elements are handles onto a shared tree, so an edit
 * made through a helper shows in the test's own variable. The converter's constructor argument
 * picks the outcome: 0 replaces the content of the given document, 1 leaves it alone and writes a
 * file.
 */
#include "ProjectFixture.h"

#include "kfx/app/XmlIOConverter.h"
#include "kfxcore/Diagnostic.h"

#include <QDomDocument>
#include <QTextStream>

namespace {

using projecttest::ProjectTest;
using ConverterTest = ProjectTest;

// A parse failure is only recorded, since ASSERT_TRUE cannot be used in a function that returns a
// value; the test then goes on with whatever document results.
QDomDocument parse(const char* text) {
    QDomDocument document;
    EXPECT_TRUE(document.setContent(QByteArray(text)));
    return document;
}

// Indent -1 makes QDom add no whitespace between elements, so results can be compared as one exact
// string.
QString compact(const QDomNode& node) {
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text.trimmed();
}

TEST_F(ConverterTest, TheBaseConverterCopiesTheTreeUnderTheCurrentTag) {
    QDomDocument document = parse(
        R"(<VIREO_file_V_3_5_a version="old"><support><VIREO_file_V_3_5_a compatability="0"/></support>)"
        R"(<kfx_Project t="Wall"><kfx_Object k="1"/></kfx_Project><options/></VIREO_file_V_3_5_a>)");
    kfx::XmlIOConverter converter(0);
    ASSERT_TRUE(converter.convertDocument(document, path("unused.vireo")));
    EXPECT_EQ(document.doctype().name(), "Corvane");
    // The root is renamed to the current tag and loses its version attribute, and the old version
    // entry inside support is not carried over.
    EXPECT_EQ(
        compact(document.documentElement()),
        R"(<VIREO_file_V_3_6_1><support/><kfx_Project t="Wall"><kfx_Object k="1"/></kfx_Project><options/></VIREO_file_V_3_6_1>)");
    EXPECT_FALSE(QFile::exists(path("unused.vireo")));
}

TEST_F(ConverterTest, UnwrapAndSkipTagsReshapeTheCopy) {
    QDomDocument document =
        parse("<r><a><list><b k=\"1\"/><b k=\"2\"/><b k=\"3\"/></list><junk/><c/></a></r>");
    kfx::XmlIOConverter converter(0);
    // Unwrapping drops the list element, but its children do not become siblings: the first b
    // takes its place and the later ones go inside that b. Skipping drops junk altogether.
    converter.unwrapTags << "list";
    converter.skipTags << "junk";
    ASSERT_TRUE(converter.convertDocument(document, QString()));
    EXPECT_EQ(compact(document.documentElement()),
              R"(<VIREO_file_V_3_6_1><a><b k="1"><b k="2"/><b k="3"/></b><c/></a></VIREO_file_V_3_6_1>)");
}

TEST_F(ConverterTest, AConverterWritingToFileLeavesTheDocumentAndWritesACompressedFile) {
    QDomDocument document = parse("<old><kfx_Project/></old>");
    const int toFile = 1;
    kfx::XmlIOConverter converter(toFile);
    ASSERT_TRUE(converter.convertDocument(document, path("converted.vireo")));
    // In this mode the result exists only in the file, so the source document must still have its
    // old root.
    EXPECT_EQ(document.documentElement().tagName(), "old");
    QDomDocument written;
    ASSERT_TRUE(kfx::Project::readFileIntoDocument(path("converted.vireo"), written));
    EXPECT_EQ(written.documentElement().tagName(), "VIREO_file_V_3_6_1");
    EXPECT_NE(readAll(path("converted.vireo")).left(1), "<"); // compressed
}

TEST_F(ConverterTest, MoveNodeNeedsExactlyOneTarget) {
    kfx::XmlIOConverter converter(0);
    {
        QDomDocument d = parse("<r><m/><x/><m/></r>");
        QDomElement root = d.documentElement();
        // The count is compared with its value just before the call, so diagnostics reported
        // earlier do not matter.
        const int before = kfx::diagnosticCount();
        EXPECT_FALSE(converter.moveNode(root, "m", "t"));
        EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    }
    {
        QDomDocument d = parse("<r><m/><t/><t/></r>");
        QDomElement root = d.documentElement();
        EXPECT_FALSE(converter.moveNode(root, "m", "t"));
    }
    {
        QDomDocument d = parse("<r><m i=\"1\"/><t><c/>text</t><m i=\"2\"/></r>");
        QDomElement root = d.documentElement();
        EXPECT_TRUE(converter.moveNode(root, "m", "t"));
        // Both m elements move, in document order, to just after the last child element of t,
        // which puts them before its trailing text.
        EXPECT_EQ(compact(root), R"(<r><t><c/><m i="1"/><m i="2"/>text</t></r>)");
    }
}

TEST_F(ConverterTest, MovingNodesOneLevelDownStopsAtTheFirstFailure) {
    kfx::XmlIOConverter converter(0);
    QDomDocument d = parse("<r><p><a/><holder/></p><q><b/></q><p><c/><holder/></p></r>");
    QDomElement root = d.documentElement();
    // Names are handled in list order. The a goes into its sibling holder, b fails because q has
    // no holder, and c is never tried although its parent has one. The move already made is not
    // undone.
    EXPECT_FALSE(converter.moveNodesOneLevelDown(root, {"a", "b", "c"}, "holder"));
    EXPECT_EQ(compact(root), "<r><p><holder><a/></holder></p><q><b/></q><p><c/><holder/></p></r>");
}

TEST_F(ConverterTest, InsertNodeWrapsEachChildInPlace) {
    kfx::XmlIOConverter converter(0);
    QDomDocument d = parse("<p><c i=\"1\"/><x/><c i=\"2\"/><c i=\"3\"/></p>");
    QDomElement root = d.documentElement();
    converter.insertNode(d, root, "p", "c", "w");
    // Adjacent matches are not grouped: the second and third c each get a w of their own, and x
    // stays where it was.
    EXPECT_EQ(compact(root), R"(<p><w><c i="1"/></w><x/><w><c i="2"/></w><w><c i="3"/></w></p>)");
    // With an empty child name nothing is wrapped; a new empty element is appended to the matching
    // parent. A parent name that matches nothing, as below, leaves the tree unchanged.
    converter.insertNode(d, root, "p", "", "end");
    EXPECT_EQ(root.lastChildElement().tagName(), "end");
    converter.insertNode(d, root, "other", "", "never");
    EXPECT_TRUE(root.firstChildElement("never").isNull());
}

TEST_F(ConverterTest, AttributesMoveUpAndDown) {
    kfx::XmlIOConverter converter(0);
    QDomDocument d = parse(R"(<r><up a="kept"><m><e a="1"/></m></up><e a="2"/><down><x/><t/></down></r>)");
    QDomElement root = d.documentElement();
    EXPECT_TRUE(converter.moveAttributeUp(root, "e", "up", "a"));
    // The ancestor keeps its own value; an element without such an ancestor loses it all the same.
    EXPECT_EQ(compact(root), R"(<r><up a="kept"><m><e/></m></up><e/><down><x/><t/></down></r>)");
    root.firstChildElement("down").setAttribute("b", "7");
    EXPECT_TRUE(converter.moveAttributeDown(root, "down", "t", "b"));
    EXPECT_EQ(root.firstChildElement("down").firstChildElement("t").attribute("b"), "7");
    EXPECT_FALSE(root.firstChildElement("down").hasAttribute("b"));
}

TEST_F(ConverterTest, ShareNodesGathersItemsOncePerKey) {
    const char* text = R"(<root><vireo_Project><defaults/></vireo_Project>
        <zone><list><item><id k="5"/></item></list></zone>
        <zone><list><item><id k="5"/></item><item><id k="6"/></item><item><id k="7"/></item></list></zone></root>)";
    QDomDocument d = parse(text);
    QDomElement root = d.documentElement();
    kfx::XmlIOConverter converter(0);
    EXPECT_TRUE(
        converter.shareNodes(root, "vireo_Project", "zone", "list", "item", "k", "keys", "id", "defaults"));
    const QDomElement shared = root.firstChildElement("vireo_Project").firstChildElement("defaults");
    // Four items with keys 5, 5, 6 and 7 give three shared ones, as the repeated 5 is not added
    // again. Each zone still lists every key it uses, including the repeated one.
    EXPECT_EQ(shared.elementsByTagName("item").count(), 3);
    const QDomElement first = root.firstChildElement("zone");
    const QDomElement second = first.nextSiblingElement("zone");
    EXPECT_EQ(first.attribute("keys"), "5");
    EXPECT_EQ(second.attribute("keys"), "5,6,7");
    // The second zone's item of key 5 was already shared: it keeps its own copy.
    EXPECT_EQ(second.firstChildElement("list").elementsByTagName("item").count(), 1);
    EXPECT_TRUE(converter.containsNodeWithKey(shared, "item", "id", "k", "7"));
    // A null node is a valid argument and simply contains no key.
    EXPECT_FALSE(converter.containsNodeWithKey(QDomNode(), "item", "id", "k", "7"));
}

} // namespace
