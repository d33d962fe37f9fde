#include "kfx/object/XmlLimits.h"

#include <QDomDocument>
#include <QTextCodec>
#include <gtest/gtest.h>

#include <functional>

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

// The tree is built with one string per name and per short value, however often each occurs; it
// must be the tree the toolkit's own reader builds of the same bytes, and a fault must be told as
// that reader tells it.
TEST(XmlLimits, TheTreeReadIsTheReadersTreeWithItsNamesShared) {
    const XmlLimits roomy{1 << 20, 50, 1000, 1000};
    const char* const texts[] = {
        "<!DOCTYPE Corvane>\n<r><a k=\"1\" v=\"0\"/><a k=\"2\" v=\"0\"/></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- before -->\n<!DOCTYPE r PUBLIC \"p\" \"s\">"
        "<r v=\"\xe9\">\xe9</r>",
        "<a><!-- c --><b>text &amp; &#x41; &lt;more&gt;</b><![CDATA[raw <x>]]><?pi data?></a>",
        "<r>\n  <a/>\n  tail text\n</r>\n<!-- after -->\n<?pi x?>",
        "\xEF\xBB\xBF<r a=\"a long value that is kept as it is\" b=\"\"/>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QByteArray bytes(text);
        QDomDocument expected;
        ASSERT_TRUE(expected.setContent(bytes, false));
        QDomDocument document;
        ASSERT_EQ(kfx::readXmlWithinLimits(bytes, document, roomy), kfx::XmlRead::Read);
        EXPECT_EQ(document.toString(1), expected.toString(1));
    }
    const QByteArray utf16 =
        QTextCodec::codecForName("UTF-16")->fromUnicode(QStringLiteral("<r a=\"\u00e9\">\u4e2d</r>"));
    QDomDocument expected;
    ASSERT_TRUE(expected.setContent(utf16, false));
    QDomDocument document;
    ASSERT_EQ(kfx::readXmlWithinLimits(utf16, document, roomy), kfx::XmlRead::Read);
    EXPECT_EQ(document.toString(1), expected.toString(1));

    ASSERT_EQ(kfx::readXmlWithinLimits(QByteArray(texts[0]), document, roomy), kfx::XmlRead::Read);
    QDomElement first = document.documentElement().firstChildElement();
    QDomElement second = first.nextSiblingElement();
    EXPECT_EQ(first.tagName().constData(), second.tagName().constData());
    EXPECT_EQ(first.attributeNode("v").name().constData(), second.attributeNode("v").name().constData());
    EXPECT_EQ(first.attribute("v").constData(), second.attribute("v").constData());

    for (const char* bad : {"<a>\n<b></a>", "<r/><r/>", "junk<r/>", "<r>\n<a b=1/></r>"}) {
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
    }
}

} // namespace
