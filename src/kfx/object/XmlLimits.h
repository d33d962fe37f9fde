#pragma once

#include <QString>

class QByteArray;
class QDomDocument;

namespace kfx {

/// Bounds that an XML document read from a file must keep. They are checked on its text before
/// any tree is built: the XML reader recurses once per open element and its tree takes a few
/// hundred bytes for each element and attribute, so a small hostile file could otherwise end the
/// program or take gigabytes. What else the text holds (comments, processing instructions, text
/// beside elements) is read past without a node, and the text of an element that holds no element
/// is one node: the element count bounds them all.
struct XmlLimits {
    /// Characters of the document's text (after decoding, and after inflating a compressed file).
    qint64 maxCharacters = 0;
    /// Elements open inside one another.
    int maxNesting = 0;
    /// Elements in the whole document.
    qint64 maxElements = 0;
    /// Attributes in the whole document.
    qint64 maxAttributes = 0;
};

/// The text of XML bytes as the XML reader decodes them: UTF-32 or UTF-16 by their byte-order
/// mark or by how "<" is written, otherwise the encoding the XML declaration names, otherwise
/// UTF-8.
QString decodeXmlText(const QByteArray& bytes);

/// Whether the text, after white space and a byte-order mark, starts with "<".
bool startsAsXml(const QString& text);

/// The first limit the text breaks, as the reason to give ("its elements are nested more than
/// 200 deep"); empty when it keeps them all. A scan of the text, that builds nothing. A document
/// that declares an entity is refused too: the program never writes one, and an entity used many
/// times turns a small file into gigabytes of text.
QString brokenXmlLimit(const QString& text, const XmlLimits& limits);
/// The same for XML bytes, read as the reader may decode them.
QString brokenXmlLimit(const QByteArray& bytes, const XmlLimits& limits);

/// Outcomes of reading XML within limits.
enum class XmlRead { Read, OverLimit, Malformed };

/// Checks the limits on the bytes (brokenXmlLimit) and only then builds the document from the
/// bytes: its elements, their attributes (each with its value alone, without a text node under
/// it) and the text of each element that holds no element (character data and CDATA sections as
/// one text node); comments, processing instructions and text beside elements make no node.
/// OverLimit gives the broken limit in `why`; Malformed gives the reader's message in `why` with
/// its line and column, or a character the reader would take in without a word although XML does
/// not allow it (a NUL character, written or referred to; bytes that are not UTF-8 where the text
/// is read as UTF-8) or would read as another one (a reference past U+FFFF), with its place.
/// Nothing is built from a text that breaks a limit or holds such a character.
XmlRead readXmlWithinLimits(const QByteArray& bytes, QDomDocument& document, const XmlLimits& limits,
                            QString* why = nullptr, int* line = nullptr, int* column = nullptr);

/// Brings a tree built in memory to the form that readXmlWithinLimits gives of its text as
/// writeXmlDocument writes it: comments, processing instructions and text beside elements go, and
/// the text of an element that holds no element becomes one node (its character data and CDATA
/// sections, less any run of character data that is only white space), none when that is empty.
/// The document type and the elements with their attributes stay as they are.
void keepReadForm(QDomDocument& document);

} // namespace kfx
