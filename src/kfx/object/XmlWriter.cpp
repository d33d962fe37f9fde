/*
 * Turns a DOM tree into XML text by one depth-first walk and encodes it as UTF-8 at the end. The
 * entry function goes through the top-level nodes and hands them to a single writer, whose
 * dispatch by node type and element output call each other down the tree, appending to one shared
 * string. Line breaks and indentation are added beside markup but held back where an element or
 * comment touches text, since there they would become part of the text. Sibling order is kept,
 * except that the document type is moved to its place after the XML declaration.
 */
#include "kfx/object/XmlWriter.h"

#include "kfx/object/DomAttributes.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace kfx {

namespace {

// Call sites fill this by position, so the order of the fields matters. The escapes for "<", "&"
// and a ">" after "]]" do not depend on it.
struct Escapes {
    bool quotes = false;
    /// Line feeds, carriage returns and tabs as references (attribute values keep them so).
    bool whiteSpace = false;
    /// Carriage returns as references (a text keeps its line ends so).
    bool carriageReturns = false;
};

// The code is written in hexadecimal: a line feed, 10, gives "&#xa;".
void appendReference(QString& out, uint code) {
    out += QStringLiteral("&#x") + QString::number(code, 16) + QLatin1Char(';');
}

QString escaped(const QString& text, Escapes escapes) {
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (escapes.quotes && c == QLatin1Char('"')) {
            out += QLatin1String("&quot;");
        } else if (c == QLatin1Char('&')) {
            out += QLatin1String("&amp;");
        } else if (c == QLatin1Char('>') && out.endsWith(QLatin1String("]]"))) {
            // Only the ">" that would complete "]]>" is escaped, as XML forbids that sequence in
            // character data: "a]]>b" becomes "a]]&gt;b", while "a>b" stays as it is.
            out += QLatin1String("&gt;");
        } else if (escapes.whiteSpace && (c == QChar(0xA) || c == QChar(0xD) || c == QChar(0x9))) {
            // Written raw, these would come back as spaces, because an XML parser normalises white
            // space in attribute values.
            appendReference(out, c.unicode());
        } else if (escapes.carriageReturns && c == QChar(0xD)) {
            out += QLatin1String("&#xd;");
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            // The index moves past the low half here; otherwise the next round would take it for a
            // lone surrogate.
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            // Half of a pair cannot be written as UTF-8.
            appendReference(out, c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

/// A quoted value of the document type's identifiers.
QString quoted(const QString& value) {
    const QChar quote = value.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
    return quote + value + quote;
}

class Writer {
public:
    explicit Writer(int indent) : indent_(indent) {}

    void node(const QDomNode& n, int depth) {
        switch (n.nodeType()) {
        case QDomNode::ElementNode:
            element(n.toElement(), depth);
            break;
        case QDomNode::TextNode:
            out_ += escaped(n.nodeValue(), {!n.parentNode().isElement(), false, true});
            break;
        case QDomNode::CDATASectionNode:
            // A section cannot contain its own end mark, so it is split inside it: "a]]>b" becomes
            // "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as the same characters in two
            // sections.
            out_ += QLatin1String("<![CDATA[") +
                    QString(n.nodeValue()).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")) +
                    QLatin1String("]]>");
            break;
        case QDomNode::CommentNode: {
            indentUnlessAfterText(n, depth);
            const QString value = n.nodeValue();
            out_ += QLatin1String("<!--") + value;
            // A value ending in "-" would otherwise close with "--->", which XML does not allow.
            if (value.endsWith(QLatin1Char('-')))
                out_ += QLatin1Char(' ');
            out_ += QLatin1String("-->");
            if (!isText(n.nextSibling()))
                out_ += QLatin1Char('\n');
            break;
        }
        case QDomNode::ProcessingInstructionNode:
            out_ +=
                QLatin1String("<?") + n.nodeName() + QLatin1Char(' ') + n.nodeValue() + QLatin1String("?>\n");
            break;
        case QDomNode::EntityReferenceNode:
            out_ += QLatin1Char('&') + n.nodeName() + QLatin1Char(';');
            break;
        case QDomNode::DocumentTypeNode:
            documentType(n.toDocumentType());
            break;
        default:
            break;
        }
    }

    QByteArray bytes() const { return out_.toUtf8(); }

private:
    static bool isText(const QDomNode& n) { return n.isText() || n.isCDATASection(); }

    // An indent of 0 keeps the line breaks without leading spaces; -1 also drops those around
    // elements. With indent 2, depth 3 gives six spaces.
    QString spaces(int depth) const { return QString(indent_ < 1 ? 0 : depth * indent_, QLatin1Char(' ')); }

    /// No white space goes into a text that runs on either side.
    void indentUnlessAfterText(const QDomNode& n, int depth) {
        if (!isText(n.previousSibling()))
            out_ += spaces(depth);
    }

    void documentType(const QDomDocumentType& type) {
        if (type.name().isEmpty())
            return;
        out_ += QLatin1String("<!DOCTYPE ") + type.name();
        // The tests are for null, not empty: an identifier that is empty but not null is still
        // written, as a pair of quotes.
        if (!type.publicId().isNull()) {
            out_ += QLatin1String(" PUBLIC ") + quoted(type.publicId());
            if (!type.systemId().isNull())
                out_ += QLatin1Char(' ') + quoted(type.systemId());
        } else if (!type.systemId().isNull()) {
            out_ += QLatin1String(" SYSTEM ") + quoted(type.systemId());
        }
        out_ += QLatin1String(">\n");
    }

    void element(const QDomElement& e, int depth) {
        indentUnlessAfterText(e, depth);
        const QString name = e.tagName();
        out_ += QLatin1Char('<') + name;
        std::vector<std::pair<QString, QString>> attributes;
        for (const QDomAttr& a : domAttributes(e))
            attributes.emplace_back(a.name(), a.value());
        // Names are unique within an element, so they alone decide the order.
        std::sort(attributes.begin(), attributes.end());
        for (const auto& [attribute, value] : attributes)
            out_ += QLatin1Char(' ') + attribute + QLatin1String("=\"") +
                    escaped(value, {true, true, false}) + QLatin1Char('"');
        const QDomNode first = e.firstChild();
        if (first.isNull()) {
            out_ += QLatin1String("/>");
        } else {
            out_ += QLatin1Char('>');
            if (!isText(first) && indent_ != -1)
                out_ += QLatin1Char('\n');
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling())
                node(child, depth + 1);
            if (!isText(e.lastChild()))
                out_ += spaces(depth);
            out_ += QLatin1String("</") + name + QLatin1Char('>');
        }
        // A null sibling counts as no text, so the last child also ends its line and the parent's
        // end tag starts on a new one.
        if (!isText(e.nextSibling()) && indent_ != -1)
            out_ += QLatin1Char('\n');
    }

    int indent_;
    QString out_;
};

} // namespace

QByteArray writeXmlDocument(const QDomDocument& document, int indent) {
    Writer writer(indent);
    bool typeWritten = false;
    for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Skipped here because it is written below, before the first node that is not the XML
        // declaration; handling it in both places would write it twice.
        if (n.isDocumentType())
            continue;
        // The document type follows the XML declaration, if there is one.
        if (!typeWritten && !(n.isProcessingInstruction() && n.nodeName() == QLatin1String("xml"))) {
            writer.node(document.doctype(), 0);
            typeWritten = true;
        }
        writer.node(n, 0);
    }
    return writer.bytes();
}

} // namespace kfx
