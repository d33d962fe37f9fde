#include "kfx/object/XmlLimits.h"
#include "kfx/object/XmlWriter.h"

#include "common/HeapInUse.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStringList>
#include <QTextCodec>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using kfx::XmlLimits;

// Small limits, so that each case shows its limit with a few bytes.
constexpr XmlLimits small{2000, 3, 8, 6};

QString repeated(const char* text, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += QLatin1String(text);
    return out;
}

// What the XML reader builds of a text: the deepest nesting, the elements and the attributes.
struct Counts {
    int nesting = 0;
    int elements = 0;
    int attributes = 0;
};

Counts counted(const QString& text) {
    QDomDocument document;
    EXPECT_TRUE(document.setContent(text)) << text.toStdString();
    Counts counts;
    std::function<void(const QDomElement&, int)> walk = [&](const QDomElement& e, int depth) {
        counts.nesting = std::max(counts.nesting, depth);
        ++counts.elements;
        counts.attributes += e.attributes().count();
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c, depth + 1);
    };
    walk(document.documentElement(), 1);
    return counts;
}

struct LimitCase {
    const char* name;
    QString text;
    const char* broken; // empty: within the limits
};

TEST(XmlLimits, EachLimitIsFoundInTheTextAndMarkupThatBuildsNothingIsNotCounted) {
    const LimitCase cases[] = {
        {"three deep", "<a><b><c/></b></a>", ""},
        {"four deep", "<a><b><c><d/></c></b></a>", "its elements are nested more than 3 deep"},
        {"four deep, never closed", "<a><b><c><d>", "its elements are nested more than 3 deep"},
        {"empty elements side by side stay one deep", "<a><b/><b/><b></b><b /></a>", ""},
        {"nine elements", "<a>" + repeated("<b/>", 8) + "</a>", "it holds more than 8 elements"},
        {"seven attributes", R"(<a x="1" y='2' z="3"><b p="" q="/" r="s"/><c t="u"/></a>)",
         "it holds more than 6 attributes"},
        {"markup inside comments, character data, instructions and values",
         R"(<?xml version="1.0"?><!-- <a><a><a><a> --><a v=">"><![CDATA[<a><a><a><a>]]><?p <a><a><a>?>)"
         R"(<b w="x>y" w2='"'/>&lt;a&gt;</a>)",
         ""},
        {"the program's own document type", "<!DOCTYPE Corvane><a/>", ""},
        {"a document type with an internal subset and no entity",
         R"(<!DOCTYPE a [<!ELEMENT a ANY><!-- <!ENTITY x "y"> --><!ATTLIST a v CDATA "]>">]><a/>)", ""},
        {"an internal entity", R"(<!DOCTYPE a [<!ENTITY e "aaaa">]><a v="&e;&e;">&e;</a>)",
         "it declares an entity, which no project file does; entities are not read"},
        {"a parameter entity", R"(<!DOCTYPE a [<!ENTITY % p "x">]><a/>)",
         "it declares an entity, which no project file does; entities are not read"},
        {"2001 characters", "<a>" + QString(1994, 'x') + "</a>",
         "its text is longer than a project file may be (2001 characters; at most 2000)"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kfx::brokenXmlLimit(c.text, small), QString::fromUtf8(c.broken));
        QDomDocument document;
        QString why;
        const kfx::XmlRead read = kfx::readXmlWithinLimits(c.text.toUtf8(), document, small, &why);
        if (*c.broken) {
            EXPECT_EQ(read, kfx::XmlRead::OverLimit);
            EXPECT_EQ(why, QString::fromUtf8(c.broken));
            EXPECT_TRUE(document.documentElement().isNull()) << "no tree was built";
        } else {
            EXPECT_EQ(read, kfx::XmlRead::Read) << why.toStdString();
        }
    }
}

// The scan counts what the reader builds, exactly: at its own counts a document passes, one less
// on any limit and it is refused.
TEST(XmlLimits, TheScanCountsWhatTheReaderBuilds) {
    const QString texts[] = {
        R"(<r a="1"><p k="2" t='x "y" z'><q/><q b="&gt;"/></p><!-- <x> --><p><![CDATA[</p>]]></p></r>)",
        "<!DOCTYPE Corvane>\n<r>\n <s>\n  <t u=\"1\" v=\"2\" w=\"3\"/>\n </s>\n <s/>\n</r>\n",
        "<r>" + repeated("<a><b c=\"d\"/></a>", 5) + "</r>",
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const Counts counts = counted(text);
        const XmlLimits exact{text.size(), counts.nesting, counts.elements, counts.attributes};
        EXPECT_EQ(kfx::brokenXmlLimit(text, exact), QString());
        for (XmlLimits under :
             {XmlLimits{exact.maxCharacters, exact.maxNesting - 1, exact.maxElements, exact.maxAttributes},
              XmlLimits{exact.maxCharacters, exact.maxNesting, exact.maxElements - 1, exact.maxAttributes},
              XmlLimits{exact.maxCharacters, exact.maxNesting, exact.maxElements, exact.maxAttributes - 1}})
            EXPECT_NE(kfx::brokenXmlLimit(text, under), QString());
    }
}

// The text is scanned as the reader decodes it: nesting written in UTF-16 or UTF-32, with or
// without a byte-order mark, or in an encoding the declaration names, is found all the same.
TEST(XmlLimits, NestingIsFoundInEveryEncodingTheReaderReads) {
    const QString deep = "<?xml version=\"1.0\" encoding=\"%1\"?>" + repeated("<a>", 4) + repeated("</a>", 4);
    struct EncodingCase {
        const char* codec;
        bool byteOrderMark;
    };
    for (const EncodingCase& e :
         {EncodingCase{"UTF-8", false}, EncodingCase{"UTF-8", true}, EncodingCase{"UTF-16LE", false},
          EncodingCase{"UTF-16BE", false}, EncodingCase{"UTF-16LE", true}, EncodingCase{"UTF-32BE", false},
          EncodingCase{"UTF-32LE", true}, EncodingCase{"ISO-8859-1", false}}) {
        SCOPED_TRACE(std::string(e.codec) + (e.byteOrderMark ? " with its mark" : ""));
        QTextCodec* codec = QTextCodec::codecForName(e.codec);
        ASSERT_NE(codec, nullptr);
        const QString text = (e.byteOrderMark ? QString(QChar(0xFEFF)) : QString()) + deep.arg(e.codec);
        const QByteArray bytes = codec->fromUnicode(text).mid(codec->fromUnicode(QString()).size());
        QDomDocument parsed;
        ASSERT_TRUE(parsed.setContent(bytes)) << "the reader reads this encoding";
        QDomDocument document;
        QString why;
        EXPECT_EQ(kfx::readXmlWithinLimits(bytes, document, small, &why), kfx::XmlRead::OverLimit);
        EXPECT_EQ(why, "its elements are nested more than 3 deep");
    }
    // A declaration so long that the reader may stop looking for its encoding before it ends:
    // the text is checked as UTF-8 too, as the reader then reads it.
    const QByteArray far = "<?xml version=\"1.0\"" + QByteArray(2000, ' ') + "encoding=\"UTF-16LE\"?>" +
                           QByteArray("<a>").repeated(4) + QByteArray("</a>").repeated(4);
    EXPECT_EQ(kfx::brokenXmlLimit(far, XmlLimits{10000, 3, 8, 6}),
              "its elements are nested more than 3 deep");
}

TEST(XmlLimits, AMalformedTextGivesTheReadersMessageWithItsPlace) {
    QDomDocument document;
    QString why;
    int line = 0;
    int column = 0;
    EXPECT_EQ(kfx::readXmlWithinLimits(QByteArray("<a>\n<b></a>"), document, small, &why, &line, &column),
              kfx::XmlRead::Malformed);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(line, 2);
    EXPECT_GT(column, 0);
}

// The two texts with a NUL byte between them.
QByteArray withNul(const char* before, const char* after) {
    return QByteArray(before) + QByteArray(1, '\0') + QByteArray(after);
}

// Every node of the tree, attributes and the document itself included.
int nodesIn(const QDomNode& node) {
    int count = 1 + node.attributes().count();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        count += nodesIn(child);
    return count;
}

// The tree holds what a reader of the program reads, as the toolkit's own reader builds it:
// elements, attributes and the text of elements that hold no element, with one string per name
// and per short value however often each occurs. Comments, processing instructions and text beside
// elements make no node; CDATA sections are text. A fault is told as that reader tells it.
TEST(XmlLimits, TheTreeIsTheReadersTreeOfElementsAttributesAndTheTextOfLeaves) {
    const XmlLimits roomy{1 << 20, 50, 1000, 1000};
    struct TreeCase {
        const char* text;
        const char* asRead; // the text whose tree the toolkit's reader builds alike; null: the text
    };
    const TreeCase cases[] = {
        {"<!DOCTYPE Corvane>\n<r><a k=\"1\" v=\"0\"/><a k=\"2\" v=\"0\"/></r>", nullptr},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- before -->\n<!DOCTYPE r PUBLIC \"p\" \"s\">"
         "<r v=\"\xe9\">\xe9</r>",
         "<!DOCTYPE r PUBLIC \"p\" \"s\"><r v=\"\xc3\xa9\">\xc3\xa9</r>"},
        {"<a><!-- c --><b>text &amp; &#x41; &lt;more&gt;</b><![CDATA[raw <x>]]><?pi data?></a>",
         "<a><b>text &amp; &#x41; &lt;more&gt;</b></a>"},
        {"<r>\n  <a/>\n  tail text\n</r>\n<!-- after -->\n<?pi x?>", "<r><a/></r>"},
        {"<r>head<a>x</a>mid<a/>tail<a> </a></r>", "<r><a>x</a><a/><a/></r>"},
        {"<r><v>1<!-- c -->2<![CDATA[<3>]]><?p?>4</v><v><![CDATA[]]></v></r>",
         "<r><v>12&lt;3&gt;4</v><v/></r>"},
        {"<r><a>x<b/>y</a></r>", "<r><a><b/></a></r>"},
        {"\xEF\xBB\xBF<r a=\"a long value that is kept as it is\" b=\"\"/>", nullptr},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.text);
        QDomDocument expected;
        ASSERT_TRUE(expected.setContent(QByteArray(c.asRead ? c.asRead : c.text), false));
        QDomDocument document;
        ASSERT_EQ(kfx::readXmlWithinLimits(QByteArray(c.text), document, roomy), kfx::XmlRead::Read);
        EXPECT_EQ(document.toString(1), expected.toString(1));
    }
    const QByteArray utf16 =
        QTextCodec::codecForName("UTF-16")->fromUnicode(QStringLiteral("<r a=\"\u00e9\">\u4e2d</r>"));
    QDomDocument expected;
    ASSERT_TRUE(expected.setContent(utf16, false));
    QDomDocument document;
    ASSERT_EQ(kfx::readXmlWithinLimits(utf16, document, roomy), kfx::XmlRead::Read);
    EXPECT_EQ(document.toString(1), expected.toString(1));

    ASSERT_EQ(kfx::readXmlWithinLimits(QByteArray(cases[0].text), document, roomy), kfx::XmlRead::Read);
    QDomElement first = document.documentElement().firstChildElement();
    QDomElement second = first.nextSiblingElement();
    EXPECT_EQ(first.tagName().constData(), second.tagName().constData());
    EXPECT_EQ(first.attributeNode("v").name().constData(), second.attributeNode("v").name().constData());
    EXPECT_EQ(first.attribute("v").constData(), second.attribute("v").constData());

    for (const char* bad :
         {"<a>\n<b></a>", "<r/><r/>", "junk<r/>", "<r/>junk", "<r>\n<a b=1/></r>", "<r><!-- open </r>",
          "<r>\n<![CDATA[ open</r>", "<r><?p open</r>", "<r>&#65</r>"}) {
        SCOPED_TRACE(bad);
        QString expectedWhy;
        int expectedLine = 0;
        int expectedColumn = 0;
        ASSERT_FALSE(
            QDomDocument().setContent(QByteArray(bad), false, &expectedWhy, &expectedLine, &expectedColumn));
        QString why;
        int line = 0;
        int column = 0;
        EXPECT_EQ(kfx::readXmlWithinLimits(QByteArray(bad), document, roomy, &why, &line, &column),
                  kfx::XmlRead::Malformed);
        EXPECT_EQ(why, expectedWhy);
        EXPECT_EQ(line, expectedLine);
        EXPECT_EQ(column, expectedColumn);
        EXPECT_TRUE(document.documentElement().isNull());
    }
}

// The toolkit reader's tree less what the tree read leaves out: comments, processing
// instructions, text beside elements; the text of an element without elements as one node.
void prune(QDomNode node) {
    bool holdsElements = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        holdsElements = holdsElements || child.isElement();
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.isElement()) {
            prune(child);
        } else if (child.isText() || child.isCDATASection() || child.isComment() ||
                   child.isProcessingInstruction()) {
            if (child.isText() || child.isCDATASection())
                text += child.nodeValue();
            node.removeChild(child);
        }
        child = next;
    }
    if (node.isElement() && !holdsElements && !text.isEmpty())
        node.appendChild(node.ownerDocument().createTextNode(text));
}

// The shipped examples are read into the very tree the toolkit's own reader builds of them; the
// model files of the regression data (fuzzed, some with stray text) into that tree pruned.
TEST(XmlLimits, EveryShippedProjectIsReadAsTheToolkitsReaderReadsIt) {
    const XmlLimits projectLimits{32 << 20, 200, 250000, 1000000};
    int examples = 0;
    for (const QString& folder : {QString("../../examples"), QString("fuzz-regressions")}) {
        const QDir dir(vireo::test::dataPath(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            QFile in(dir.filePath(name));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            if (!bytes.startsWith('<'))
                bytes = qUncompress(bytes);
            QDomDocument expected;
            ASSERT_TRUE(expected.setContent(bytes, false));
            const QString whole = expected.toString(1);
            prune(expected);
            if (folder.endsWith("examples")) {
                EXPECT_EQ(expected.toString(1), whole) << "nothing is left out of an example";
                ++examples;
            }
            QDomDocument document;
            QString why;
            ASSERT_EQ(kfx::readXmlWithinLimits(bytes, document, projectLimits, &why), kfx::XmlRead::Read)
                << why.toStdString();
            EXPECT_EQ(document.toString(1), expected.toString(1));
        }
    }
    EXPECT_GE(examples, 5);
}

// 32 MiB of "a<!---->" (54 kB compressed) took 1.9 GB and opened; as many comments, processing
// instructions or CDATA sections 0.7 to 1.4 GB: the reader's tree held a node for each, and no
// limit counted them. Far more of each than the element limit allows now builds no node beyond
// the elements and one text for an element that holds no element.
TEST(XmlLimits, RegressionMarkupThatNoLimitCountsBuildsNoNode) {
    const XmlLimits fewElements{1 << 24, 3, 8, 6};
    const int many = 20000;
    struct NodeCase {
        const char* name;
        QByteArray markup; // written `many` times beside elements, and in an element without any
        QString leafText;  // the text that element then holds
    };
    const NodeCase cases[] = {
        {"comments", "<!---->", ""},
        {"comments with text", "<!-- some words -->", ""},
        {"processing instructions", "<?p?>", ""},
        {"processing instructions with data", "<?p some data?>", ""},
        {"empty CDATA sections", "<![CDATA[]]>", ""},
        {"CDATA sections", "<![CDATA[c]]>", QString(many, 'c')},
        {"text between comments", "a<!---->", QString(many, 'a')},
        {"text between instructions", "a<?p?>", QString(many, 'a')},
    };
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray markup = c.markup.repeated(many);
        const QByteArray bytes =
            "<r>" + markup + "<a k=\"1\"/>" + markup + "<b>" + markup + "</b>" + markup + "</r>";
        QDomDocument document;
        QString why;
        ASSERT_EQ(kfx::readXmlWithinLimits(bytes, document, fewElements, &why), kfx::XmlRead::Read)
            << why.toStdString();
        const QDomElement leaf = document.documentElement().firstChildElement("b");
        EXPECT_EQ(leaf.text(), c.leafText);
        // The document, r, a with its attribute, b, and b's text when it has one.
        EXPECT_EQ(nodesIn(document), 5 + (c.leafText.isEmpty() ? 0 : 1));
    }
}

using vireo::test::heapInUse;

// A file packed with short attributes took about 360 bytes of the reader's tree for each one
// (50 MB for each MB of the file): the toolkit gives every attribute a text node holding a copy of
// its value, which no reader asks for. The tree keeps each value on its attribute alone, and reads
// back as the toolkit's reader reads the file.
TEST(XmlLimits, RegressionAnAttributeTakesNoTextNodeInTheTree) {
    const XmlLimits projectLimits{32 << 20, 200, 250000, 1000000};
    const QByteArray text =
        "<r><a k=\"1\" v=\"x &amp; &lt;y&gt; &#65;\" long=\"a value longer than sixteen\" "
        "e=\"\"/><a k=\"1\" v=\"\"/></r>";
    QDomDocument document;
    ASSERT_EQ(kfx::readXmlWithinLimits(text, document, projectLimits), kfx::XmlRead::Read);
    QDomDocument expected;
    ASSERT_TRUE(expected.setContent(text, false));
    EXPECT_EQ(document.toString(1), expected.toString(1));
    QDomElement a = document.documentElement().firstChildElement();
    EXPECT_EQ(a.attribute("v"), "x & <y> A");
    EXPECT_EQ(a.attribute("long"), "a value longer than sixteen");
    EXPECT_TRUE(a.hasAttribute("e"));
    EXPECT_EQ(a.attributeNode("v").value(), "x & <y> A");
    for (const QDomElement& e : {a, a.nextSiblingElement()})
        for (int i = 0; i < e.attributes().count(); ++i)
            EXPECT_FALSE(e.attributes().item(i).hasChildNodes())
                << e.attributes().item(i).nodeName().toStdString();
    const QDomElement copy = document.importNode(a, true).toElement();
    EXPECT_EQ(copy.attribute("v"), "x & <y> A");

    // What the tree takes, in heap bytes: for each attribute of elements with 20 short ones (a
    // text node more made it about 360), and for each empty element.
    struct CostCase {
        const char* unit;
        int units;
        int counted; // the attributes or elements of a unit the bound is for
        double most; // heap bytes for each
    };
    const CostCase cases[] = {
        {"<j a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\" j=\"\" k=\"\" l=\"\" m=\"\" "
         "n=\"\" o=\"\" p=\"\" q=\"\" r=\"\" s=\"\" t=\"1\"/>",
         2000, 20, 220},
        {"<j/>", 20000, 1, 200},
    };
    if (heapInUse() < 0)
        GTEST_SKIP() << "the allocator tells no heap in use here";
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.unit);
        const QByteArray bytes = "<r>" + QByteArray(c.unit).repeated(c.units) + "</r>";
        {
            QDomDocument warm;
            ASSERT_EQ(kfx::readXmlWithinLimits(bytes, warm, projectLimits), kfx::XmlRead::Read);
        }
        const long long before = heapInUse();
        QDomDocument tree;
        ASSERT_EQ(kfx::readXmlWithinLimits(bytes, tree, projectLimits), kfx::XmlRead::Read);
        const double each = double(heapInUse() - before) / (double(c.units) * c.counted);
        EXPECT_LE(each, c.most);
        EXPECT_GT(each, 0.0);
        EXPECT_EQ(tree.documentElement().lastChildElement().attribute("t", "none"),
                  c.counted == 20 ? "1" : "none");
    }
}

// A NUL character in an attribute ("&#0;" or the byte itself) and bytes that are not UTF-8 were
// read without a word: the reader takes the NUL into the value, makes U+FFFD of each bad byte
// and one 16-bit character of any reference (U+1F600 becomes U+F600, U+110000 a NUL). Such a
// text is refused with what is wrong and where, and nothing is built of it.
TEST(XmlLimits, RegressionACharacterTheReaderWouldTakeInSilentlyIsRefusedWithItsPlace) {
    const XmlLimits roomy{1 << 20, 50, 1000, 1000};
    const auto inValue = [](const char* attribute, const char* element) {
        return QString(" in the value of attribute \"%1\" of element \"%2\"").arg(attribute, element);
    };
    const auto notAllowed = [](const char* reference) {
        return QString("\"%1\" refers to a character that XML does not allow").arg(reference);
    };
    const QString nul = "a NUL character";
    struct CharacterCase {
        QByteArray bytes;
        QString says; // null: read
        int line;
        int column;
    };
    const CharacterCase cases[] = {
        {"<a v=\"x&#0;y\"/>", notAllowed("&#0;") + inValue("v", "a"), 1, 8},
        {withNul("<r>\n <a Name=\"x", "y\"/></r>"), nul + inValue("Name", "a"), 2, 12},
        {"<r>\n<a b='1' Name = 'x&#x00000;'/></r>", notAllowed("&#x00000;") + inValue("Name", "a"), 2, 19},
        {"<a v=\"&#x110000;\"/>", notAllowed("&#x110000;") + inValue("v", "a"), 1, 7},
        {"<a v=\"&#99999999999999999999;\"/>", notAllowed("&#99999999999999999999;") + inValue("v", "a"), 1,
         7},
        {"<a v=\"&#1;\"/>", notAllowed("&#1;") + inValue("v", "a"), 1, 7},
        {"<a v=\"&#xD800;\"/>", notAllowed("&#xD800;") + inValue("v", "a"), 1, 7},
        {"<a v=\"&#xFFFF;\"/>", notAllowed("&#xFFFF;") + inValue("v", "a"), 1, 7},
        {"<a v=\"&#x1F600;\"/>",
         "\"&#x1F600;\" refers to a character past U+FFFF, which would be read as another one (write the "
         "character itself)" +
             inValue("v", "a"),
         1, 7},
        {withNul("<r>a", "b</r>"), nul, 1, 5},
        {"<r>\n\n  &#0;</r>", notAllowed("&#0;"), 3, 3},
        {withNul("<r><!-- ", " --></r>"), nul, 1, 9},
        {withNul("<r>", ""), nul, 1, 4},
        {"<r v=\"\xC3(\"/>", "bytes that are not UTF-8 (0xC3 0x28)", 1, 7},
        {"<r>\n\xE2\x82\xAC\xFF</r>", "bytes that are not UTF-8 (0xFF)", 2, 2},
        {"<r>\xF0\x9F\x98\x80\xC0\xAF</r>", "bytes that are not UTF-8 (0xC0)", 1, 6},
        {"<r>\xED\xA0\x80</r>", "bytes that are not UTF-8 (0xED 0xA0)", 1, 4},
        {"<r>\xF4\x90\x80\x80</r>", "bytes that are not UTF-8 (0xF4 0x90)", 1, 4},
        {"<r/>\xE2\x82", "bytes that are not UTF-8 (0xE2 0x82)", 1, 5},
        // Read as before: what XML allows, and what the program itself writes.
        {"<r v=\"&#9;&#xA;&#xd;&#x20AC;&#xFFFD;&#65;\">&#xD7FF;&#xE000;</r>", QString(), 0, 0},
        {"<r v=\"\xF0\x9F\x98\x80 \x01\">\x7F\x1F</r>", QString(), 0, 0},
        {"<r><!-- &#0; --><![CDATA[&#0;]]><?p &#0;?></r>", QString(), 0, 0},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v=\"\xe9\xff\"/>", QString(), 0, 0},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QDomDocument document;
        QString why;
        int line = 0;
        int column = 0;
        const kfx::XmlRead read = kfx::readXmlWithinLimits(c.bytes, document, roomy, &why, &line, &column);
        if (c.says.isNull()) {
            EXPECT_EQ(read, kfx::XmlRead::Read) << why.toStdString();
            continue;
        }
        EXPECT_EQ(read, kfx::XmlRead::Malformed);
        EXPECT_EQ(why, c.says);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(column, c.column);
        EXPECT_TRUE(document.documentElement().isNull()) << "no tree was built";
        EXPECT_EQ(kfx::brokenXmlLimit(c.bytes, roomy), QString()) << "no limit is broken";
    }
    // In another encoding the characters are found all the same.
    const QByteArray nulInValue = withNul("<r v=\"x", "\"/>");
    const QByteArray utf16 =
        QTextCodec::codecForName("UTF-16LE")
            ->fromUnicode(QString::fromLatin1(nulInValue.constData(), nulInValue.size()));
    QDomDocument document;
    QString why;
    EXPECT_EQ(kfx::readXmlWithinLimits(utf16, document, roomy, &why), kfx::XmlRead::Malformed);
    EXPECT_EQ(why, nul + inValue("v", "r"));
}

// The tree, node by node: types, names, attributes in order of name with their values, texts.
QString described(const QDomNode& node) {
    QString out = QString::number(int(node.nodeType())) + QLatin1Char(' ') + node.nodeName();
    if (node.isDocumentType()) {
        const QDomDocumentType type = node.toDocumentType();
        out += QLatin1Char(' ') + type.publicId() + QLatin1Char(' ') + type.systemId();
    }
    if (node.isText() || node.isCDATASection())
        out += QStringLiteral(" [") + node.nodeValue() + QLatin1Char(']');
    if (node.isElement()) {
        QStringList attributes;
        const QDomNamedNodeMap map = node.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
        attributes.sort();
        out += QStringLiteral(" {") + attributes.join(QLatin1Char('|')) + QLatin1Char('}');
    }
    out += QStringLiteral(" (");
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        out += described(child) + QLatin1Char(';');
    return out + QLatin1Char(')');
}

// A tree built in memory and brought to the read form is the tree read back from its written
// text: the window's copy reads the one in place of the other, and a difference would give the
// solve another project than the one saved and opened.
TEST(XmlLimits, ATreeInReadFormIsTheTreeReadBackFromItsWrittenText) {
    const XmlLimits roomy{1 << 20, 50, 1000, 1000};
    struct Piece {
        enum Kind { Text, Cdata, Comment, Element } kind;
        const char* value;
    };
    struct FormCase {
        const char* name;
        std::vector<Piece> leaf; // the children of the element <v>
    };
    using P = Piece;
    const FormCase cases[] = {
        {"plain text", {{P::Text, "1.25"}}},
        {"text kept with its outer white space", {{P::Text, "  a b \n"}}},
        {"white space alone", {{P::Text, " \t\n "}}},
        {"a carriage return alone", {{P::Text, "\r"}}},
        {"a carriage return and a line feed", {{P::Text, "x\r\ny"}}},
        {"a no-break space alone", {{P::Text, "\u00a0"}}},
        {"empty text", {{P::Text, ""}}},
        {"markup characters", {{P::Text, "a < b && c > d ]]> \"q\" 'r'"}}},
        {"two texts as one run", {{P::Text, " "}, {P::Text, "a"}}},
        {"two runs of white space", {{P::Text, " "}, {P::Text, "  "}}},
        {"a comment between white space and text", {{P::Text, " "}, {P::Comment, "c"}, {P::Text, "a"}}},
        {"white space in a CDATA section", {{P::Text, "a"}, {P::Cdata, " "}, {P::Text, " "}}},
        {"a CDATA section with its end", {{P::Cdata, "x]]>y<z>"}}},
        {"text beside an element", {{P::Text, "head"}, {P::Element, "e"}, {P::Text, "tail"}}},
        {"a comment alone", {{P::Comment, "only"}}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument built(QStringLiteral("Corvane"));
        built.appendChild(built.createComment(QStringLiteral("before")));
        QDomElement root = built.createElement(QStringLiteral("r"));
        built.appendChild(root);
        root.setAttribute(QStringLiteral("name"), QStringLiteral(" tab\there\nline \"q\" <&> \r"));
        root.setAttribute(QStringLiteral("empty"), QString());
        root.appendChild(built.createTextNode(QStringLiteral("\n  ")));
        QDomElement leaf = built.createElement(QStringLiteral("v"));
        root.appendChild(leaf);
        for (const Piece& piece : c.leaf) {
            const QString value = QString::fromUtf8(piece.value);
            switch (piece.kind) {
            case P::Text:
                leaf.appendChild(built.createTextNode(value));
                break;
            case P::Cdata:
                leaf.appendChild(built.createCDATASection(value));
                break;
            case P::Comment:
                leaf.appendChild(built.createComment(value));
                break;
            case P::Element:
                leaf.appendChild(built.createElement(value)).toElement().setAttribute("k", "1");
                break;
            }
        }
        root.appendChild(built.createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("x")));
        root.appendChild(built.createElement(QStringLiteral("w")));
        const QByteArray text = kfx::writeXmlDocument(built, 1);
        QDomDocument readBack;
        ASSERT_EQ(kfx::readXmlWithinLimits(text, readBack, roomy), kfx::XmlRead::Read) << text.toStdString();
        kfx::keepReadForm(built);
        EXPECT_EQ(described(built), described(readBack)) << text.toStdString();
        EXPECT_EQ(kfx::writeXmlDocument(built, 1), kfx::writeXmlDocument(readBack, 1));
    }
}

} // namespace
