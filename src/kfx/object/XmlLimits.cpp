#include "kfx/object/XmlLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QSet>
#include <QTextCodec>
#include <QXmlSimpleReader>

#include <vector>

namespace kfx {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("kfx::XmlLimits", text); }

/// The encoding an XML declaration at the very start of the text names; empty without one.
QString declaredEncoding(const QString& text) {
    if (!text.startsWith(QLatin1String("<?xml")))
        return QString();
    const int end = text.indexOf(QLatin1Char('>'));
    int at = text.indexOf(QLatin1String("encoding"));
    if (end < 0 || at < 0 || at >= end)
        return QString();
    while (at < end && text[at] != QLatin1Char('"') && text[at] != QLatin1Char('\''))
        ++at;
    QString name;
    for (++at; at < end && text[at] != QLatin1Char('"') && text[at] != QLatin1Char('\''); ++at)
        name += text[at];
    return name;
}

bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

/// A scan of XML text that follows its markup as an XML reader does, counting what the reader
/// would build. On a well-formed text the counts are exact; on a damaged one they are exact up to
/// the first fault, where the reader stops.
class Scan {
public:
    Scan(const QString& text, const XmlLimits& limits) : s_(text), n_(text.size()), limits_(limits) {}

    QString run() {
        for (int i = 0; i < n_ && broken_.isEmpty();) {
            if (s_[i] != QLatin1Char('<')) {
                const int next = s_.indexOf(QLatin1Char('<'), i);
                i = next < 0 ? n_ : next;
            } else if (at(i, "<!--")) {
                i = after(i + 4, "-->");
            } else if (at(i, "<![CDATA[")) {
                i = after(i + 9, "]]>");
            } else if (at(i, "<?")) {
                i = after(i + 2, "?>");
            } else if (at(i, "<!")) {
                i = declaration(i + 2);
            } else if (at(i, "</")) {
                depth_ = std::max(0, depth_ - 1);
                i = after(i + 2, ">");
            } else {
                i = startTag(i + 1);
            }
        }
        return broken_;
    }

private:
    bool at(int i, const char* what) const { return QStringView(s_).mid(i).startsWith(QLatin1String(what)); }
    int after(int from, const char* end) const {
        const int found = s_.indexOf(QLatin1String(end), from);
        return found < 0 ? n_ : found + int(qstrlen(end));
    }

    /// A document type declaration (the only declaration outside it): its internal subset may
    /// declare entities, which are refused.
    int declaration(int i) {
        int brackets = 0;
        QChar quote;
        while (i < n_) {
            const QChar c = s_[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (brackets > 0 && at(i, "<!--")) {
                i = after(i + 4, "-->");
                continue;
            } else if (brackets > 0 && at(i, "<?")) {
                i = after(i + 2, "?>");
                continue;
            } else if (brackets > 0 && at(i, "<!ENTITY")) {
                broken_ = tr("it declares an entity, which no project file does; entities are not read");
                return n_;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++brackets;
            } else if (c == QLatin1Char(']')) {
                brackets = std::max(0, brackets - 1);
            } else if (c == QLatin1Char('>') && brackets == 0) {
                return i + 1;
            }
            ++i;
        }
        return n_;
    }

    /// A start tag from its name on: each attribute value is one quoted text.
    int startTag(int i) {
        if (++elements_ > limits_.maxElements) {
            broken_ = tr("it holds more than %1 elements").arg(limits_.maxElements);
            return n_;
        }
        QChar quote;
        bool empty = false;
        for (; i < n_; ++i) {
            const QChar c = s_[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                empty = false;
                if (++attributes_ > limits_.maxAttributes) {
                    broken_ = tr("it holds more than %1 attributes").arg(limits_.maxAttributes);
                    return n_;
                }
            } else if (c == QLatin1Char('>')) {
                break;
            } else if (c == QLatin1Char('<')) {
                // Not a tag the reader accepts; it stops here.
                return i;
            } else if (!isSpace(c)) {
                empty = c == QLatin1Char('/');
            }
        }
        // An empty element lies as deep as one with content; only the latter stays open.
        if (depth_ + 1 > limits_.maxNesting)
            broken_ = tr("its elements are nested more than %1 deep").arg(limits_.maxNesting);
        else if (!empty)
            ++depth_;
        return i + 1;
    }

    const QString& s_;
    const int n_;
    const XmlLimits& limits_;
    int depth_ = 0;
    qint64 elements_ = 0;
    qint64 attributes_ = 0;
    QString broken_;
};

} // namespace

namespace {
/// The codec the reader starts with: UTF-32 or UTF-16 by the byte-order mark or by how "<" is
/// written, otherwise UTF-8.
QTextCodec* initialCodec(const QByteArray& bytes) {
    int mib = 106; // UTF-8
    const auto byte = [&](int i) { return i < bytes.size() ? uchar(bytes[i]) : 0x100; };
    if ((byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF) ||
        (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0))
        mib = 1017; // UTF-32 with a byte-order mark
    else if (byte(0) == '<' && byte(1) == 0 && byte(2) == 0 && byte(3) == 0)
        mib = 1019; // UTF-32LE
    else if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == '<')
        mib = 1018; // UTF-32BE
    else if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE))
        mib = 1015; // UTF-16 with a byte-order mark
    else if (byte(0) == '<' && byte(1) == 0)
        mib = 1014; // UTF-16LE
    else if (byte(0) == 0 && byte(1) == '<')
        mib = 1013; // UTF-16BE
    return QTextCodec::codecForMib(mib);
}

/// Another codec the XML declaration of the text names; null when it names none, an unknown one
/// or the same.
QTextCodec* declaredCodec(const QString& text, const QTextCodec* initial) {
    const QString encoding = declaredEncoding(text);
    QTextCodec* declared = encoding.isEmpty() ? nullptr : QTextCodec::codecForName(encoding.toLatin1());
    return declared && declared->mibEnum() != initial->mibEnum() ? declared : nullptr;
}
} // namespace

QString decodeXmlText(const QByteArray& bytes) {
    QTextCodec* codec = initialCodec(bytes);
    QString text = codec->toUnicode(bytes);
    QTextCodec* declared = declaredCodec(text, codec);
    if (!declared)
        return text;
    text.clear();
    return declared->toUnicode(bytes);
}

QString brokenXmlLimit(const QByteArray& bytes, const XmlLimits& limits) {
    // Where the reader takes the declared encoding depends on how far into the text it looks
    // for the declaration: both readings are checked, one after the other.
    QTextCodec* codec = initialCodec(bytes);
    QTextCodec* declared = nullptr;
    {
        const QString text = codec->toUnicode(bytes);
        if (QString broken = brokenXmlLimit(text, limits); !broken.isEmpty())
            return broken;
        declared = declaredCodec(text, codec);
    }
    return declared ? brokenXmlLimit(declared->toUnicode(bytes), limits) : QString();
}

bool startsAsXml(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            return true;
        if (!isSpace(c) && c != QChar(0xFEFF))
            return false;
    }
    return false;
}

QString brokenXmlLimit(const QString& text, const XmlLimits& limits) {
    if (text.size() > limits.maxCharacters)
        return tr("its text is longer than a project file may be (%1 characters; at most %2)")
            .arg(text.size())
            .arg(limits.maxCharacters);
    return Scan(text, limits).run();
}

namespace {

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

/// Builds the tree the toolkit's document reader builds, from the same XML reader set up the same
/// way, but with one string for each tag and attribute name and each short attribute value however
/// often it occurs: the reader's own tree keeps a copy for every element and attribute, about a
/// quarter of its size.
class TreeBuilder : public QXmlDefaultHandler {
public:
    explicit TreeBuilder(QDomDocument& document) : document_(document) {}

    bool startDocument() override {
        document_ = QDomDocument(QDomDocumentType());
        open_.assign(1, document_);
        return true;
    }
    bool startDTD(const QString& name, const QString& publicId, const QString& systemId) override {
        // What came before the type (the XML declaration, comments) moves into the document
        // that has it.
        QDomDocument typed(QDomImplementation().createDocumentType(name, publicId, systemId));
        for (QDomNode node = document_.firstChild(); !node.isNull(); node = node.nextSibling())
            if (!node.isDocumentType())
                typed.appendChild(typed.importNode(node, true));
        document_ = typed;
        open_.assign(1, document_);
        return true;
    }
    bool startElement(const QString&, const QString&, const QString& name,
                      const QXmlAttributes& attributes) override {
        QDomElement element = document_.createElement(shared(name));
        for (int i = 0; i < attributes.count(); ++i) {
            const QString value = attributes.value(i);
            element.setAttribute(shared(attributes.qName(i)), value.size() <= 16 ? shared(value) : value);
        }
        open_.back().appendChild(element);
        open_.push_back(element);
        return true;
    }
    bool endElement(const QString&, const QString&, const QString&) override {
        if (open_.size() <= 1)
            return false;
        open_.pop_back();
        return true;
    }
    bool characters(const QString& text) override {
        // Text belongs inside the root element, as the toolkit's reader requires.
        if (open_.size() <= 1)
            return false;
        open_.back().appendChild(cdata_ ? QDomNode(document_.createCDATASection(text))
                                        : QDomNode(document_.createTextNode(text)));
        return true;
    }
    bool processingInstruction(const QString& target, const QString& data) override {
        open_.back().appendChild(document_.createProcessingInstruction(target, data));
        return true;
    }
    bool comment(const QString& text) override {
        open_.back().appendChild(document_.createComment(text));
        return true;
    }
    bool startCDATA() override {
        cdata_ = true;
        return true;
    }
    bool endCDATA() override {
        cdata_ = false;
        return true;
    }
    bool fatalError(const QXmlParseException&) override { return false; }

private:
    QString shared(const QString& text) {
        const auto found = strings_.constFind(text);
        if (found != strings_.constEnd())
            return *found;
        strings_.insert(text);
        return text;
    }

    QDomDocument& document_;
    std::vector<QDomNode> open_;
    QSet<QString> strings_;
    bool cdata_ = false;
};

/// The document of the bytes, built by TreeBuilder; false (the document then undefined) when the
/// reader stops on a fault.
bool buildTree(const QByteArray& bytes, QDomDocument& document) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QXmlInputSource source(&buffer);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"),
                      false);
    TreeBuilder builder(document);
    reader.setContentHandler(&builder);
    reader.setErrorHandler(&builder);
    reader.setLexicalHandler(&builder);
    return reader.parse(&source, false);
}

QT_WARNING_POP

} // namespace

XmlRead readXmlWithinLimits(const QByteArray& bytes, QDomDocument& document, const XmlLimits& limits,
                            QString* why, int* line, int* column) {
    document.clear();
    // The decoded text is only scanned, then let go: the reader decodes the bytes again piece by
    // piece, so the whole text never sits beside the tree.
    const QString broken = brokenXmlLimit(bytes, limits);
    if (!broken.isEmpty()) {
        if (why)
            *why = broken;
        return XmlRead::OverLimit;
    }
    if (buildTree(bytes, document))
        return XmlRead::Read;
    // A fault is told as the toolkit's reader tells it, from a read that stops where it is.
    QString message;
    int l = 0;
    int c = 0;
    document.clear();
    if (document.setContent(bytes, false, &message, &l, &c))
        return XmlRead::Read;
    if (why)
        *why = message;
    if (line)
        *line = l;
    if (column)
        *column = c;
    return XmlRead::Malformed;
}

} // namespace kfx
