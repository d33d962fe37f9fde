#include "kfx/object/XmlWriter.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

/// A document with a bit of everything a project file or a hand-edited one holds: the document
/// type, nested and empty elements, text beside elements, a comment, a processing instruction, and
/// the characters that need escaping in text and in attribute values.
QDomDocument sample(const QStringList& attributeOrder) {
    QDomDocument document(QStringLiteral("Corvane"));
    QDomElement root = document.createElement(QStringLiteral("VIREO_file"));
    document.appendChild(root);
    QDomElement object = document.createElement(QStringLiteral("kfx_Object"));
    root.appendChild(object);
    for (const QString& name : attributeOrder)
        object.setAttribute(name, name == QLatin1String("C") ? QStringLiteral("a \"b\" <c> & d\n\te\r") : name);
    QDomElement mixed = document.createElement(QStringLiteral("version"));
    root.appendChild(mixed);
    mixed.appendChild(document.createTextNode(QStringLiteral("1 < 2 & ]]> \"q\"\r\n")));
    mixed.appendChild(document.createElement(QStringLiteral("inner")));
    mixed.appendChild(document.createTextNode(QStringLiteral("tail")));
    root.appendChild(document.createComment(QStringLiteral("a note-")));
    root.appendChild(document.createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("data")));
    QDomElement nested = document.createElement(QStringLiteral("a"));
    root.appendChild(nested);
    nested.appendChild(document.createElement(QStringLiteral("b"))).appendChild(document.createElement(QStringLiteral("c")));
    return document;
}

// The toolkit writes an element's attributes in the order of a hash seeded afresh in every process:
// the same project gave other bytes on every save. Written here, they stand in the order of their
// names, however they were set, and everything else is laid out as the toolkit lays it out.
TEST(XmlWriter, WritesAttributesInTheOrderOfTheirNamesAndTheRestAsTheToolkitDoes) {
    const QStringList names{"k", "P", "C", "thisObject", "dCol"};
    const QByteArray written = kfx::writeXmlDocument(sample(names));
    EXPECT_EQ(kfx::writeXmlDocument(sample({"dCol", "thisObject", "C", "P", "k"})), written);
    EXPECT_TRUE(written.contains("<kfx_Object C=\"a &quot;b&quot; &lt;c> &amp; d&#xa;&#x9;e&#xd;\" P=\"P\" "
                                 "dCol=\"dCol\" k=\"k\" thisObject=\"thisObject\"/>"))
        << written.toStdString();
    // With one attribute to an element the toolkit's order is the only one: the same bytes.
    const QDomDocument single = sample({"k"});
    EXPECT_EQ(kfx::writeXmlDocument(single, 1), single.toByteArray(1));
    EXPECT_EQ(kfx::writeXmlDocument(single, 4), single.toByteArray(4));
    // Read back, the values are those written.
    QDomDocument read;
    ASSERT_TRUE(read.setContent(written));
    EXPECT_EQ(read.documentElement().firstChildElement("kfx_Object").attribute("C"),
              QStringLiteral("a \"b\" <c> & d\n\te\r"));
    EXPECT_EQ(read.doctype().name(), QStringLiteral("Corvane"));
}

// The toolkit writes "]]>" inside a CDATA section as it stands, which ends the section early.
TEST(XmlWriter, ACDataSectionHoldingItsOwnEndIsWrittenInTwo) {
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("r"));
    document.appendChild(root);
    root.appendChild(document.createCDATASection(QStringLiteral("x]]>y")));
    QDomDocument read;
    ASSERT_TRUE(read.setContent(kfx::writeXmlDocument(document)));
    EXPECT_EQ(read.documentElement().text(), QStringLiteral("x]]>y"));
}

} // namespace
