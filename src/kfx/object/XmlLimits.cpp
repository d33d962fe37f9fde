#include "kfx/object/XmlLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QXmlSimpleReader>

#include <algorithm>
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

/// What a scan of XML text finds: the first limit it breaks, and the first character that XML does
/// not allow or that the reader would take for another one, with its place (line and column from
/// 1, in characters).
struct Finding {
    QString limit;
    QString character;
    int line = 0;
    int column = 0;
};

/// The value of an ASCII digit of a character reference; -1 for any other character.
int digitValue(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (hex && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

/// Whether XML allows the character in a document.
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/// A scan of XML text that follows its markup as an XML reader does, counting what the reader
/// would build. On a well-formed text the counts are exact; on a damaged one they are exact up to
/// the first fault, where the reader stops. On the way it notes the first NUL character and the
/// first character reference that the reader would take in although XML does not allow its
/// character, or would read as another character: the reader takes both without a word.
class Scan {
public:
    Scan(const QString& text, const XmlLimits& limits)
        : s_(text), n_(text.size()), limits_(limits), nul_(text.indexOf(QChar(0))),
          reference_(text.indexOf(QLatin1String("&#"))) {}

    Finding run() {
        for (int i = 0; i < n_ && found_.limit.isEmpty();) {
            if (s_[i] != QLatin1Char('<')) {
                const int next = s_.indexOf(QLatin1Char('<'), i);
                i = characterData(i, next < 0 ? n_ : next);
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
        // A NUL character where the scan did not look (past markup the reader stops on).
        if (found_.limit.isEmpty() && nul_ >= 0)
            note(nul_, nulCharacter());
        return found_;
    }

private:
    /// Where an attribute sits in the text: its element's name and its own.
    struct Attribute {
        int tag = 0;
        int tagEnd = 0;
        int name = 0;
        int nameEnd = 0;
    };

    bool at(int i, const char* what) const { return QStringView(s_).mid(i).startsWith(QLatin1String(what)); }

    /// Past the end of markup that runs from `from` to the text `end`.
    int after(int from, const char* end) {
        const int found = s_.indexOf(QLatin1String(end), from);
        const int past = found < 0 ? n_ : found + int(qstrlen(end));
        if (nul_ >= from && nul_ < past)
            note(nul_, nulCharacter());
        return past;
    }

    static QString nulCharacter() { return tr("a NUL character"); }

    QString where(const Attribute* attribute) const {
        if (!attribute)
            return QString();
        return tr(" in the value of attribute \"%1\" of element \"%2\"")
            .arg(s_.mid(attribute->name, attribute->nameEnd - attribute->name),
                 s_.mid(attribute->tag, attribute->tagEnd - attribute->tag));
    }

    /// Notes a character fault at position i, unless an earlier one was noted.
    void note(int i, const QString& what) {
        if (!found_.character.isEmpty())
            return;
        found_.character = what;
        found_.line = 1;
        int lineStart = 0;
        for (int k = 0; k < i; ++k)
            if (s_[k] == QLatin1Char('\n')) {
                ++found_.line;
                lineStart = k + 1;
            }
        found_.column = i - lineStart + 1;
    }

    /// Checks the character at i of character data or of an attribute value, where the reader
    /// resolves references. Answers how many characters it read.
    int resolved(int i, const Attribute* attribute) {
        if (s_[i].isNull()) {
            note(i, nulCharacter() + where(attribute));
            return 1;
        }
        if (!at(i, "&#"))
            return 1;
        // The reader makes one 16-bit character of the number, whatever the number is: U+1F600
        // becomes U+F600, U+110000 a NUL.
        int j = i + 2;
        const bool hex = j < n_ && s_[j] == QLatin1Char('x');
        if (hex)
            ++j;
        const int digits = j;
        char32_t value = 0;
        for (int digit = 0; j < n_ && (digit = digitValue(s_[j], hex)) >= 0; ++j)
            value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        if (j == digits || j >= n_ || s_[j] != QLatin1Char(';'))
            return j - i; // Not a reference; the reader stops on it.
        const QString reference = s_.mid(i, j + 1 - i);
        if (!allowedInXml(value))
            note(i, tr("\"%1\" refers to a character that XML does not allow").arg(reference) +
                        where(attribute));
        else if (value > 0xFFFF)
            note(i, tr("\"%1\" refers to a character past U+FFFF, which would be read as another one "
                       "(write the character itself)")
                            .arg(reference) +
                        where(attribute));
        return j + 1 - i;
    }

    /// Character data from i up to the next markup, at `end`.
    int characterData(int i, int end) {
        while (found_.character.isEmpty()) {
            if (reference_ >= 0 && reference_ < i)
                reference_ = s_.indexOf(QLatin1String("&#"), i);
            const int next = reference_ < 0 ? end : std::min(reference_, end);
            if (nul_ >= i && nul_ < next)
                note(nul_, nulCharacter());
            if (next >= end)
                break;
            i = next + resolved(next, nullptr);
        }
        return end;
    }

    /// A document type declaration (the only declaration outside it): its internal subset may
    /// declare entities, which are refused.
    int declaration(int i) {
        int brackets = 0;
        QChar quote;
        while (i < n_) {
            const QChar c = s_[i];
            if (c.isNull())
                note(i, nulCharacter());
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
                found_.limit = tr("it declares an entity, which no project file does; entities are not read");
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
            found_.limit = tr("it holds more than %1 elements").arg(limits_.maxElements);
            return n_;
        }
        // The names are followed only to say where a fault lies.
        Attribute attribute{i, i, i, i};
        bool inName = true;
        QChar quote;
        bool empty = false;
        for (; i < n_; ++i) {
            const QChar c = s_[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else if (c.isNull() || c == QLatin1Char('&'))
                    i += resolved(i, &attribute) - 1;
                continue;
            }
            const bool nameCharacter = !isSpace(c) && c != QLatin1Char('=') && c != QLatin1Char('/') &&
                                       c != QLatin1Char('>') && c != QLatin1Char('"') &&
                                       c != QLatin1Char('\'');
            if (nameCharacter && !inName)
                attribute.name = i;
            if (!nameCharacter && inName) {
                attribute.nameEnd = i;
                if (attribute.name == attribute.tag)
                    attribute.tagEnd = i;
            }
            inName = nameCharacter;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                empty = false;
                if (++attributes_ > limits_.maxAttributes) {
                    found_.limit = tr("it holds more than %1 attributes").arg(limits_.maxAttributes);
                    return n_;
                }
            } else if (c == QLatin1Char('>')) {
                break;
            } else if (c == QLatin1Char('<')) {
                // Not a tag the reader accepts; it stops here.
                return i;
            } else if (c.isNull()) {
                note(i, nulCharacter());
            } else if (!isSpace(c)) {
                empty = c == QLatin1Char('/');
            }
        }
        // An empty element lies as deep as one with content; only the latter stays open.
        if (depth_ + 1 > limits_.maxNesting)
            found_.limit = tr("its elements are nested more than %1 deep").arg(limits_.maxNesting);
        else if (!empty)
            ++depth_;
        return i + 1;
    }

    const QString& s_;
    const int n_;
    const XmlLimits& limits_;
    /// The first NUL character of the text; -1 when it has none.
    const int nul_;
    /// The next "&#" at or after the character data scanned; -1 when none follows.
    int reference_;
    int depth_ = 0;
    qint64 elements_ = 0;
    qint64 attributes_ = 0;
    Finding found_;
};

Finding scanText(const QString& text, const XmlLimits& limits) {
    if (text.size() > limits.maxCharacters) {
        Finding found;
        found.limit = tr("its text is longer than a project file may be (%1 characters; at most %2)")
                          .arg(text.size())
                          .arg(limits.maxCharacters);
        return found;
    }
    return Scan(text, limits).run();
}

/// The first byte sequence of the bytes that is not UTF-8 (its offset and length), as the
/// Unicode standard defines UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
/// {-1, 0} when the bytes are all UTF-8.
std::pair<int, int> firstNonUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const int n = bytes.size();
    for (int i = 0; i < n;) {
        const uchar lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {i, 1};
        }
        for (int k = 1; k < length; ++k)
            if (i + k >= n || b[i + k] < (k == 1 ? low : 0x80) || b[i + k] > (k == 1 ? high : 0xBF))
                return {i, std::min(k + 1, n - i)};
        i += length;
    }
    return {-1, 0};
}

/// The fault of `length` bytes at `at` that are not UTF-8, placed in the text read before them.
Finding nonUtf8(const QByteArray& bytes, int at, int length) {
    Finding found;
    QStringList shown;
    for (int k = 0; k < length; ++k)
        shown << QStringLiteral("0x") + QString::number(uchar(bytes[at + k]), 16).toUpper();
    found.character = tr("bytes that are not UTF-8 (%1)").arg(shown.join(QLatin1Char(' ')));
    found.line = 1;
    int column = 0;
    for (int i = 0; i < at; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte == '\n') {
            ++found.line;
            column = 0;
        } else if ((byte & 0xC0) != 0x80) {
            // One character for each character's first byte; two for one past U+FFFF.
            column += byte >= 0xF0 ? 2 : 1;
        }
    }
    found.column = column + 1;
    return found;
}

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

namespace {
/// The scan of XML bytes, read as the reader may decode them. Bytes that the reader decodes as
/// UTF-8 and that are not UTF-8 are a character fault (the reader would read each as U+FFFD).
Finding scanBytes(const QByteArray& bytes, const XmlLimits& limits) {
    // Where the reader takes the declared encoding depends on how far into the text it looks
    // for the declaration: both readings are checked, one after the other.
    QTextCodec* codec = initialCodec(bytes);
    QTextCodec* declared = nullptr;
    Finding found;
    {
        const QString text = codec->toUnicode(bytes);
        found = scanText(text, limits);
        if (!found.limit.isEmpty())
            return found;
        declared = declaredCodec(text, codec);
    }
    if (declared) {
        Finding other = scanText(declared->toUnicode(bytes), limits);
        if (!other.limit.isEmpty() || found.character.isEmpty())
            return other;
    } else if (codec->mibEnum() == 106) {
        if (const auto [at, length] = firstNonUtf8(bytes); at >= 0) {
            Finding bad = nonUtf8(bytes, at, length);
            if (found.character.isEmpty() ||
                std::pair(bad.line, bad.column) < std::pair(found.line, found.column))
                return bad;
        }
    }
    return found;
}
} // namespace

QString brokenXmlLimit(const QByteArray& bytes, const XmlLimits& limits) {
    return scanBytes(bytes, limits).limit;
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

QString brokenXmlLimit(const QString& text, const XmlLimits& limits) { return scanText(text, limits).limit; }

namespace {

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

/// Builds from the XML reader, set up as the toolkit's document reader sets it up, the part of
/// that reader's tree that a program reads: elements with their attributes, and the text of each
/// element that holds no element, as one text node (character data and CDATA sections together).
/// Comments, processing instructions and text beside elements are passed over without a node: no
/// reader of the program looks at them, and a file could otherwise make millions of nodes that
/// no limit counts. Each tag and attribute name and each short value or text is one string
/// however often it occurs: the toolkit's tree keeps a copy for every node. An attribute holds its
/// value alone, without the text node the toolkit's reader gives it.
class TreeBuilder : public QXmlDefaultHandler {
public:
    explicit TreeBuilder(QDomDocument& document) : document_(document) {}

    /// The reader's message of the fault it stopped on, with its line and column.
    const QString& fault() const { return fault_; }
    int faultLine() const { return faultLine_; }
    int faultColumn() const { return faultColumn_; }

    bool startDocument() override {
        document_ = QDomDocument(QDomDocumentType());
        open_.assign(1, {document_, true});
        return true;
    }
    bool startDTD(const QString& name, const QString& publicId, const QString& systemId) override {
        // Nothing is kept of what comes before the type, so its document starts empty.
        document_ = QDomDocument(QDomImplementation().createDocumentType(name, publicId, systemId));
        open_.assign(1, {document_, true});
        return true;
    }
    bool startElement(const QString&, const QString&, const QString& name,
                      const QXmlAttributes& attributes) override {
        QDomElement element = document_.createElement(shared(name));
        for (int i = 0; i < attributes.count(); ++i) {
            const QString value = attributes.value(i);
            const QString attributeName = shared(attributes.qName(i));
            // XML allows an attribute once in an element; the reader takes a second one without a
            // word, and one of the two values would be used as if the other were not there.
            if (element.hasAttribute(attributeName)) {
                refused_ = tr("the element %1 gives the attribute %2 twice").arg(name, attributeName);
                return false;
            }
            element.setAttribute(attributeName, value.size() <= 16 ? shared(value) : value);
            // The text node that the toolkit hangs under each attribute, a copy of its value, is
            // half of what an attribute costs and no reader asks for it: the attribute keeps its
            // value without it (its value(), the element's attribute() and a save read that).
            QDomAttr attribute = element.attributeNode(attributeName);
            QDomNode text = attribute.firstChild();
            if (!text.isNull())
                attribute.removeChild(text);
        }
        Open& parent = open_.back();
        parent.holdsElements = true;
        text_.clear();
        parent.node.appendChild(element);
        open_.push_back({element, false});
        return true;
    }
    bool endElement(const QString&, const QString&, const QString&) override {
        if (open_.size() <= 1)
            return false;
        Open& closed = open_.back();
        if (!closed.holdsElements && !text_.isEmpty())
            closed.node.appendChild(document_.createTextNode(text_.size() <= 16 ? shared(text_) : text_));
        text_.clear();
        open_.pop_back();
        return true;
    }
    bool characters(const QString& text) override {
        // Text belongs inside the root element, as the toolkit's reader requires.
        if (open_.size() <= 1)
            return false;
        if (!open_.back().holdsElements)
            text_ += text;
        return true;
    }
    /// The reader reports a refusal of the builder's with this text, at the place it stopped.
    QString errorString() const override {
        return refused_.isEmpty() ? QXmlDefaultHandler::errorString() : refused_;
    }
    bool fatalError(const QXmlParseException& exception) override {
        fault_ = exception.message();
        faultLine_ = exception.lineNumber();
        faultColumn_ = exception.columnNumber();
        return false;
    }

private:
    /// An element (or the document) whose end is still to come.
    struct Open {
        QDomNode node;
        bool holdsElements;
    };

    QString shared(const QString& text) {
        const auto found = strings_.constFind(text);
        if (found != strings_.constEnd())
            return *found;
        strings_.insert(text);
        return text;
    }

    QDomDocument& document_;
    std::vector<Open> open_;
    /// The text read since the innermost open element started or its last element ended.
    QString text_;
    QSet<QString> strings_;
    QString fault_;
    /// Why the builder stopped the reader; empty while it reads on.
    QString refused_;
    int faultLine_ = 0;
    int faultColumn_ = 0;
};

/// Reads the bytes into the builder's document; false (the document then undefined) when the
/// reader stops on a fault, which the builder holds.
bool buildTree(const QByteArray& bytes, TreeBuilder& builder) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QXmlInputSource source(&buffer);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"),
                      false);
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
    const auto tell = [&](const QString& message, int l, int c) {
        if (why)
            *why = message;
        if (line)
            *line = l;
        if (column)
            *column = c;
    };
    // The decoded text is only scanned, then let go: the reader decodes the bytes again piece by
    // piece, so the whole text never sits beside the tree.
    const Finding found = scanBytes(bytes, limits);
    if (!found.limit.isEmpty()) {
        if (why)
            *why = found.limit;
        return XmlRead::OverLimit;
    }
    if (!found.character.isEmpty()) {
        tell(found.character, found.line, found.column);
        return XmlRead::Malformed;
    }
    TreeBuilder builder(document);
    if (buildTree(bytes, builder))
        return XmlRead::Read;
    document.clear();
    tell(builder.fault(), builder.faultLine(), builder.faultColumn());
    return XmlRead::Malformed;
}

namespace {
/// The reader reports a run of character data only when it is more than white space.
bool reportedRun(const QString& run) {
    return std::any_of(run.cbegin(), run.cend(), [](QChar c) { return !c.isSpace(); });
}

void keepReadForm(QDomNode& parent, bool inDocument) {
    bool holdsElements = inDocument;
    for (QDomNode child = parent.firstChild(); !child.isNull() && !holdsElements; child = child.nextSibling())
        holdsElements = child.isElement();
    QString text;
    QString run;
    const auto endRun = [&] {
        if (reportedRun(run))
            text += run;
        run.clear();
    };
    for (QDomNode child = parent.firstChild(); !child.isNull();) {
        QDomNode next = child.nextSibling();
        if (child.isElement()) {
            keepReadForm(child, false);
        } else if (!(inDocument && child.isDocumentType())) {
            if (!holdsElements) {
                if (child.isCDATASection()) {
                    endRun();
                    text += child.nodeValue();
                } else if (child.isText()) {
                    run += child.nodeValue();
                } else {
                    endRun();
                }
            }
            parent.removeChild(child);
        }
        child = next;
    }
    endRun();
    if (!holdsElements && !text.isEmpty())
        parent.appendChild(parent.ownerDocument().createTextNode(text));
}
} // namespace

void keepReadForm(QDomDocument& document) {
    QDomNode node = document;
    keepReadForm(node, true);
}

} // namespace kfx
