/*
 * Serves the readers and writers of a project's XML: tables of ignored and renamed attributes, a
 * log of unknown ones, element lookup, tree passes, and expansion of compressed files. The two
 * tables are built on first use and then only read, while the log is shared between threads and
 * guarded by a mutex. A tree pass recurses through TreeVisit, so runTreePass both starts the walk
 * and continues it into each held object. WriteSession and ReleasingRead are scope objects whose
 * nesting is settled by the outermost one.
 */
#include "kfx/object/XmlIO.h"

#include "kfx/object/Id.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomNode>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include <zlib.h>

namespace kfx {

namespace {
QString xmlIOTr(const char* text) { return QCoreApplication::translate("QObject", text); }

// The rows of unrecognised properties, for the window's warning after an open; reads on other
// threads add to it at once.
std::mutex unrecognizedMutex;
// Registration tables: filled once, on first use (which the language makes safe between threads),
// and only read after.
const QList<QPair<QString, QString>>& ignoredProperties() {
    static const char* const pairs[][2] = {
        {"MultiArc", "Arc"},
        {"Arc", "Arc"},
        {"Ring", "RJ"},
        {"Span", "autoCalcAngles"},
        {"Span", "uniformThk"},
        {"Span", "bedJointsNormalIntrados"},
        {"Span", "lAngle"},
        {"Span", "rAngle"},
        {"Span", "userDef"},
        {"Ring", "userDef"},
        {"Shape", "EC"},
        {"Shape", "DC"},
        {"eng::Project", "pointLoadCounter"},
        {"eng::Project", "lineLoadCounter"},
        {"eng::Project", "pressureLoadCounter"},
        {"eng::Project", "swLoadCounter"},
        {"eng::Zone", "adjacentBodies"},
    };
    // Each row is class first, then property; the lookup compares both exactly, including case.
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> filled;
        for (const auto& pair : pairs)
            filled.append({QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
        return filled;
    }();
    return list;
}
// The list is allocated once and not deleted, so it stays usable while other statics are destroyed
// at exit. The reference it hands out may only be used while unrecognizedMutex is held.
QList<QStringList>& unrecognized() {
    static auto* list = new QList<QStringList>();
    return *list;
}
const QList<PropertyAlias>& aliases() {
    static const QList<PropertyAlias> list = [] {
        QList<PropertyAlias> filled;
        // Kind 1 makes the four corner attributes collect into one "points" value, in the order in
        // which they are stored.
        for (const char* property : {"p1", "p2", "p3", "p4"})
            filled.append(PropertyAlias("kfx_Polygon", property, "points", 1));
        return filled;
    }();
    return list;
}
} // namespace

void XmlIO::reportUnrecognizedProperty(const QString& className, const QString& property,
                                       const QString& value) {
    for (const auto& pair : ignoredProperties())
        if (pair.first == className && pair.second == property)
            return;
    const QStringList row{className, property, value};
    // The row goes both to the read running on this thread and to the shared list below; only the
    // shared list needs the lock.
    if (ReadContext* read = ReadContext::current())
        read->addUnrecognizedProperty(row);
    const std::lock_guard<std::mutex> lock(unrecognizedMutex);
    unrecognized().append(row);
}

void XmlIO::clearUnrecognizedProperties() {
    const std::lock_guard<std::mutex> lock(unrecognizedMutex);
    unrecognized().clear();
}
// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// appending.
QList<QStringList> XmlIO::unrecognizedProperties() {
    const std::lock_guard<std::mutex> lock(unrecognizedMutex);
    return unrecognized();
}

// The column order must match the row built in reportUnrecognizedProperty.
QStringList XmlIO::unrecognizedPropertiesHeader() {
    return {xmlIOTr("Class"), xmlIOTr("Property"), xmlIOTr("First value read")};
}

QString XmlIO::unrecognizedPropertiesText() {
    // This call takes the mutex itself, and std::mutex is not recursive, so this method must not
    // be called with it already held.
    const QList<QStringList> rows = unrecognizedProperties();
    if (rows.isEmpty())
        return QString();
    QString text = "\n " + xmlIOTr("Unrecognized properties: \n");
    text += unrecognizedPropertiesHeader().join('\t') + '\n';
    for (const QStringList& row : rows)
        text += ' ' + row.join('\t') + '\n';
    return text;
}

// Both tables are filled once, on first use, and only read after: every thread sees the same.
void XmlIO::initIgnoredProperties() { (void)ignoredProperties(); }

void XmlIO::initPolygonAliases() { (void)aliases(); }

// The pointer refers into the static table, which does not change once built, so it stays valid
// after the call. The first matching row wins.
const PropertyAlias* XmlIO::findAlias(const QString& classTag, const QString& property) {
    for (const PropertyAlias& alias : aliases())
        if (alias.names(classTag, property))
            return &alias;
    return nullptr;
}

bool XmlIO::hasAliases(const QString& classTag) {
    for (const PropertyAlias& alias : aliases())
        if (alias.classTag() == classTag)
            return true;
    return false;
}

// For kfx_Polygon, p1 "0,0" followed by p2 "4,0" leaves points as "0,0,4,0", and nothing is stored
// under p1 or p2. A name without an alias simply overwrites its own entry.
void XmlIO::storeWithAlias(kfx::XmlValues& values, const QString& classTag, const QString& name,
                           const QString& value) {
    const PropertyAlias* alias = findAlias(classTag, name);
    if (!alias) {
        values[name] = value;
        return;
    }
    QString& target = values[alias->target()];
    // An empty target takes the plain assignment, so the joined text does not begin with a comma.
    if (alias->kind() == 1 && !target.isEmpty())
        target += "," + value;
    else
        target = value;
}

QDomElement XmlIO::findElement(const QString& tag, const QDomElement& start) {
    // Depth-first: the element (its own tag mapped from the old "kfx_Arc"), its direct children
    // by their written tags, the subtree of its first child when that child is an element (with
    // that child's following siblings), then the element's following siblings. The siblings still
    // to be searched are kept on a list rather than the call stack, so a deeply nested file
    // cannot exhaust the stack.
    std::vector<QDomElement> pending;
    QDomElement element = start;
    while (true) {
        while (!element.isNull()) {
            QString own = element.tagName();
            if (own == QLatin1String("kfx_Arc"))
                own = QStringLiteral("kfx_Curve");
            if (own == tag)
                return element;
            const QDomElement child = element.firstChildElement(tag);
            if (!child.isNull())
                return child;
            // nextSibling steps over nodes of every kind, so a text or comment node here ends the
            // walk along this row of siblings.
            const QDomNode next = element.nextSibling();
            const QDomElement nextElement = next.isElement() ? next.toElement() : QDomElement();
            const QDomNode first = element.firstChild();
            if (first.isElement()) {
                // A null sibling is pushed as well; when popped it skips the inner loop and the
                // next pending entry is taken.
                pending.push_back(nextElement);
                element = first.toElement();
            } else {
                element = nextElement;
            }
        }
        if (pending.empty())
            return QDomElement();
        element = pending.back();
        pending.pop_back();
    }
}

// Unlike findElement, this compares tags as written and does not look at the siblings of the
// element given.
QDomElement XmlIO::findNestedElement(const QString& tag, const QDomElement& element) {
    if (element.isNull())
        return QDomElement();
    if (element.tagName() == tag)
        return element;
    const QDomElement child = element.firstChildElement(tag);
    if (!child.isNull())
        return child;
    const QDomElement first = element.firstChildElement();
    if (first.isNull())
        return QDomElement();
    if (first.tagName() == tag)
        return first;
    const QDomNodeList all = first.elementsByTagName(tag);
    return all.isEmpty() ? QDomElement() : all.at(0).toElement();
}

// A null vector gives a default iterator that belongs to no vector, so the caller must rule that
// case out before comparing the result with end().
std::vector<XmlIO*>::iterator XmlIO::findContainer(std::vector<XmlIO*>* containers, const String& tag) {
    if (!containers)
        return {};
    for (auto it = containers->begin(); it != containers->end(); ++it)
        if (*it && (*it)->tagName() == tag)
            return it;
    return containers->end();
}

// This call closes the recursion: forEachInTreePass calls the visit for a held object, which runs
// its enter step, its own contents and its leave step before the next one is visited.
void TreeVisit::operator()(XmlIO& held) const { held.runTreePass(pass_, read_); }

void XmlIO::runTreePass(TreePass pass, ReadContext& read) {
    enterTreePass(pass, read);
    forEachInTreePass(pass, TreeVisit(pass, read));
    leaveTreePass(pass, read);
}

void XmlIO::runTreePass(TreePass pass) {
    if (ReadContext* read = ReadContext::current()) {
        runTreePass(pass, *read);
        return;
    }
    // Not bound: what looks up the running read still finds none.
    ReadContext none;
    runTreePass(pass, none);
}

} // namespace kfx

namespace kfx {

// Every refusal goes through the lambda, which also empties document, so a caller does not see
// partly expanded data after false.
bool XmlIO::uncompress(const QByteArray& data, QByteArray& document, QString* error, qint64 limit,
                       bool* overLimit) {
    if (overLimit)
        *overLimit = false;
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        document.clear();
        return false;
    };
    if (data.size() < 4)
        return refuse(QStringLiteral("The compressed file is too short to hold its size."));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // The bytes are read as unsigned and widened before shifting, so a high top byte cannot turn
    // the size negative. Bytes 00 00 01 00 give 256.
    const qint64 claimed =
        qint64((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3]);
    // Deflate expands at most about 1032 to 1: a larger claim is a damaged or hostile header, and
    // is refused before anything is allocated.
    const qint64 possible = (qint64(data.size()) - 4) * 1032 + 64;
    // With 104 bytes of data the ceiling is 100 * 1032 + 64 = 103264, so a claim of 103265 is
    // refused. This test comes before the limit test, so an impossible claim leaves overLimit
    // false.
    if (claimed > possible)
        return refuse(
            QStringLiteral("The compressed file claims %1 bytes, more than it can hold; it was not read.")
                .arg(claimed));
    if (claimed > limit && overLimit)
        *overLimit = true;
    if (claimed > limit)
        return refuse(QStringLiteral("The compressed file inflates to %1 bytes, more than a project file may "
                                     "be (at most %2); it was not read.")
                          .arg(claimed)
                          .arg(limit));
    if (claimed == 0)
        return refuse(QStringLiteral("The compressed file is empty."));
    // The buffer gets its full size up front because inflate writes straight into it. The default
    // limit keeps the size within int; a larger limit passed in must do so too.
    document.resize(static_cast<int>(claimed));
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(bytes + 4);
    stream.avail_in = static_cast<uInt>(data.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(document.data());
    stream.avail_out = static_cast<uInt>(claimed);
    if (inflateInit(&stream) != Z_OK)
        return refuse(QStringLiteral("The compressed file cannot be read."));
    // One call with Z_FINISH is enough, as all input and the whole output buffer are present. A
    // stream longer than its claim runs out of room and does not return Z_STREAM_END. The stream
    // is ended before the result is tested, so both outcomes free its state.
    const int result = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    // The stream must end and give exactly the size its header claims.
    if (result != Z_STREAM_END || produced != claimed)
        return refuse(QStringLiteral("The compressed file is damaged."));
    return true;
}

} // namespace kfx

namespace kfx {

namespace {
int writeSessionDepth = 0;
// Objects are known by address alone, so a claimed object must stay alive until the session ends;
// another one created at the same address would count as already claimed. Neither the set nor the
// depth is locked.
std::set<const void*>& claimedInSession() {
    static auto* claimed = new std::set<const void*>();
    return *claimed;
}
} // namespace

XmlIO::WriteSession::WriteSession() {
    // Only the step from 0 to 1 clears the set; an inner session keeps the claims made so far.
    if (writeSessionDepth++ == 0)
        claimedInSession().clear();
}

XmlIO::WriteSession::~WriteSession() {
    if (--writeSessionDepth == 0)
        claimedInSession().clear();
}

bool XmlIO::WriteSession::claim(const void* object) {
    // insert reports true only for a new address: within a session the first claim of a point
    // succeeds and the second fails. At depth 0 nothing is recorded.
    return writeSessionDepth == 0 || claimedInSession().insert(object).second;
}

// Only the address of the document is kept, so the document must outlive this object. owner_ stays
// false when a document is already set, and the destructor then leaves that one in place.
XmlIO::ReleasingRead::ReleasingRead(ReadContext& read, const QDomDocument& document) : read_(read) {
    if (read.releasedDocument())
        return;
    read.setReleasedDocument(&document);
    owner_ = true;
}

XmlIO::ReleasingRead::~ReleasingRead() {
    if (owner_)
        read_.setReleasedDocument(nullptr);
}

// Works from the read bound to the calling thread, not from a ReleasingRead instance, and does
// nothing when none is bound. Once removed, the child has no siblings, so a loop over children
// must fetch the next one before calling this.
void XmlIO::ReleasingRead::release(QDomNode& child) {
    const ReadContext* read = ReadContext::current();
    const QDomDocument* releasedDocument = read ? read->releasedDocument() : nullptr;
    if (!releasedDocument || child.isNull() || child.ownerDocument() != *releasedDocument)
        return;
    QDomNode parent = child.parentNode();
    if (!parent.isNull())
        parent.removeChild(child);
}

} // namespace kfx
