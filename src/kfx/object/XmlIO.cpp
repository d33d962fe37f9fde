#include "kfx/object/XmlIO.h"

#include "kfx/object/Id.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomNode>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <zlib.h>

namespace kfx {

namespace {
QString xmlIOTr(const char* text) { return QCoreApplication::translate("QObject", text); }

// The command line's property overrides and what the reads made of them.
struct OverrideStore {
    std::vector<XmlIO::PropertyOverride> entries;
    /// The file keys the overrides without key are bound to.
    std::set<int> globalKeys;
    /// The attributes (lower case) that some object read with overrides has.
    std::set<QString> seenAttributes;
    QStringList faults;
};
OverrideStore& overrideStore() {
    static auto* store = new OverrideStore();
    return *store;
}

/// Notes on an override that another took its place, unless one did already.
void overrule(XmlIO::PropertyOverride* loser, const XmlIO::PropertyOverride* winner) {
    if (loser && winner && loser != winner && loser->overruledBy.isEmpty())
        loser->overruledBy = winner->text();
}

/// The override of an attribute that applies to a file key: one given for that key, else one
/// without key bound to it; null when none. With note, one without key that the keyed one
/// shadows is told so.
XmlIO::PropertyOverride* overrideForKey(int fileKey, const QString& attribute, bool note) {
    if (fileKey < 0)
        return nullptr;
    OverrideStore& store = overrideStore();
    XmlIO::PropertyOverride* keyed = nullptr;
    XmlIO::PropertyOverride* global = nullptr;
    for (XmlIO::PropertyOverride& entry : store.entries) {
        if (entry.attribute != attribute)
            continue;
        if (entry.key == fileKey)
            keyed = &entry;
        else if (entry.key == -2 && store.globalKeys.count(fileKey) != 0)
            global = &entry;
    }
    if (!keyed)
        return global;
    if (note)
        overrule(global, keyed);
    return keyed;
}

XmlIO::PropertyOverride* findOverride(const Object* object, const QString& name, bool note) {
    if (!object)
        return nullptr;
    OverrideStore& store = overrideStore();
    const QString attribute = name.toLower();
    if (std::none_of(store.entries.begin(), store.entries.end(),
                     [&](const XmlIO::PropertyOverride& e) { return e.attribute == attribute; }))
        return nullptr;
    if (note)
        store.seenAttributes.insert(attribute);
    SearchKey& keys = SearchKey::instance();
    XmlIO::PropertyOverride* own = overrideForKey(keys.oldKey(object->key()), attribute, note);
    XmlIO::PropertyOverride* owner =
        overrideForKey(keys.oldKey(const_cast<Object*>(object)->ownerKey()), attribute, note);
    if (!owner)
        return own;
    if (note)
        overrule(own, owner);
    return owner;
}
QList<QPair<QString, QString>>& ignoredProperties() {
    static auto* list = new QList<QPair<QString, QString>>();
    return *list;
}
QList<QStringList>& unrecognized() {
    static auto* list = new QList<QStringList>();
    return *list;
}
QList<PropertyAlias>& aliases() {
    static auto* list = new QList<PropertyAlias>();
    return *list;
}
QList<SupportedVersion>& versions() {
    static auto* list = new QList<SupportedVersion>();
    return *list;
}
} // namespace

QString XmlIO::PropertyOverride::text() const {
    return property + (key == -2 ? QString() : QStringLiteral(":%1").arg(key)) + '=' + value;
}

void XmlIO::addPropertyOverride(int key, const QString& name, const QString& value) {
    const QString attribute = CaseInsensitiveHash::propertyAliases().lookup(name).toLower();
    OverrideStore& store = overrideStore();
    for (PropertyOverride& entry : store.entries)
        if (entry.key == key && entry.attribute == attribute) {
            entry.property = name;
            entry.value = value;
            return;
        }
    PropertyOverride entry;
    entry.key = key;
    entry.property = name;
    entry.attribute = attribute;
    entry.value = value;
    store.entries.push_back(entry);
}

bool XmlIO::hasPropertyOverride(int key, const QString& name) {
    const QString attribute = CaseInsensitiveHash::propertyAliases().lookup(name).toLower();
    const auto& entries = overrideStore().entries;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const PropertyOverride& e) { return e.key == key && e.attribute == attribute; });
}

void XmlIO::applyGlobalOverrides(int key) { overrideStore().globalKeys.insert(key); }

QString XmlIO::overrideValue(const Object* object, const QString& name) {
    const PropertyOverride* entry = findOverride(object, name, false);
    return entry ? entry->value : QString();
}

XmlIO::PropertyOverride* XmlIO::propertyOverrideFor(const Object* object, const QString& name) {
    return findOverride(object, name, true);
}

void XmlIO::judgePropertyOverrides() {
    OverrideStore& store = overrideStore();
    store.faults.clear();
    SearchKey& keys = SearchKey::instance();
    for (const PropertyOverride& entry : store.entries) {
        QString why;
        if (!entry.refusal.isEmpty()) {
            why = entry.refusal;
        } else if (entry.changed > 0) {
            continue;
        } else if (!entry.overruledBy.isEmpty()) {
            why = xmlIOTr("the override %1 takes its place").arg(entry.overruledBy);
        } else if (entry.key != -2 && keys.newKey(entry.key) <= 0) {
            why = xmlIOTr("no object has the key %1").arg(entry.key);
        } else if (store.seenAttributes.count(entry.attribute) == 0) {
            why = xmlIOTr("no object in the file has a property \"%1\"").arg(entry.property);
        } else {
            const int fileKey =
                entry.key != -2 ? entry.key : (store.globalKeys.empty() ? -1 : *store.globalKeys.begin());
            const Object* target = fileKey >= 0 ? List::instance().object(keys.newKey(fileKey)) : nullptr;
            const QString who =
                target ? QStringLiteral("%1 (key %2)").arg(target->className().toQString()).arg(fileKey)
                       : xmlIOTr("the project");
            why = xmlIOTr("%1 has no property \"%2\"").arg(who, entry.property);
            if (entry.key == -2)
                why += xmlIOTr("; name the object to change by its key: -p:%1:key=%2")
                           .arg(entry.property, entry.value);
        }
        store.faults << xmlIOTr("Property override %1: %2.").arg(entry.text(), why);
        XmlAttrib::reportFailure(store.faults.last());
    }
}

QStringList XmlIO::propertyOverrideFaults() { return overrideStore().faults; }

bool XmlIO::hasPropertyOverrides() { return !overrideStore().entries.empty(); }
void XmlIO::clearPropertyOverrides() { overrideStore() = OverrideStore(); }

void XmlIO::reportUnrecognizedProperty(const QString& className, const QString& property,
                                       const QString& value) {
    for (const auto& pair : ignoredProperties())
        if (pair.first == className && pair.second == property)
            return;
    unrecognized().append(QStringList{className, property, value});
}

void XmlIO::clearUnrecognizedProperties() { unrecognized().clear(); }
QList<QStringList> XmlIO::unrecognizedProperties() { return unrecognized(); }

QStringList XmlIO::unrecognizedPropertiesHeader() {
    return {xmlIOTr("Class"), xmlIOTr("Property"), xmlIOTr("First value read")};
}

QString XmlIO::unrecognizedPropertiesText() {
    if (unrecognized().isEmpty())
        return QString();
    QString text = "\n " + xmlIOTr("Unrecognized properties: \n");
    text += unrecognizedPropertiesHeader().join('\t') + '\n';
    for (const QStringList& row : unrecognized())
        text += ' ' + row.join('\t') + '\n';
    return text;
}

void XmlIO::initIgnoredProperties() {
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
    // Filled once: lookups take the first match, so repeating the entries changes nothing.
    if (!ignoredProperties().isEmpty())
        return;
    for (const auto& pair : pairs)
        ignoredProperties().append({QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
}

void XmlIO::initPolygonAliases() {
    if (!aliases().isEmpty())
        return;
    for (const char* property : {"p1", "p2", "p3", "p4"})
        aliases().append(PropertyAlias("kfx_Polygon", property, "points", 1));
}

const PropertyAlias* XmlIO::findAlias(const QString& classTag, const QString& property) {
    const PropertyAlias probe(classTag, property, QString(), 0);
    for (const PropertyAlias& alias : aliases())
        if (alias.matches(probe))
            return &alias;
    return nullptr;
}

void XmlIO::storeWithAlias(std::map<QString, QString>& values, const QString& classTag, const QString& name,
                           const QString& value) {
    const PropertyAlias* alias = findAlias(classTag, name);
    if (!alias) {
        values[name] = value;
        return;
    }
    QString& target = values[alias->target()];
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
            const QDomNode next = element.nextSibling();
            const QDomElement nextElement = next.isElement() ? next.toElement() : QDomElement();
            const QDomNode first = element.firstChild();
            if (first.isElement()) {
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

std::vector<XmlIO*>::iterator XmlIO::findContainer(std::vector<XmlIO*>* containers, const String& tag) {
    if (!containers)
        return {};
    for (auto it = containers->begin(); it != containers->end(); ++it)
        if (*it && (*it)->tagName() == tag)
            return it;
    return containers->end();
}

void XmlIO::addSupportedVersion(const SupportedVersion& version) { versions().append(version); }
void XmlIO::clearSupportedVersions() { versions().clear(); }
QList<SupportedVersion> XmlIO::supportedVersions() { return versions(); }

} // namespace kfx

namespace kfx {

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
    const qint64 claimed =
        qint64((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3]);
    // Deflate expands at most about 1032 to 1: a larger claim is a damaged or hostile header, and
    // is refused before anything is allocated.
    const qint64 possible = (qint64(data.size()) - 4) * 1032 + 64;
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
    document.resize(static_cast<int>(claimed));
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(bytes + 4);
    stream.avail_in = static_cast<uInt>(data.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(document.data());
    stream.avail_out = static_cast<uInt>(claimed);
    if (inflateInit(&stream) != Z_OK)
        return refuse(QStringLiteral("The compressed file cannot be read."));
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
std::set<const void*>& claimedInSession() {
    static auto* claimed = new std::set<const void*>();
    return *claimed;
}
} // namespace

XmlIO::WriteSession::WriteSession() {
    if (writeSessionDepth++ == 0)
        claimedInSession().clear();
}

XmlIO::WriteSession::~WriteSession() {
    if (--writeSessionDepth == 0)
        claimedInSession().clear();
}

bool XmlIO::WriteSession::claim(const void* object) {
    return writeSessionDepth == 0 || claimedInSession().insert(object).second;
}

namespace {
/// The document of the running releasing read; null outside one.
std::unique_ptr<QDomDocument> releasedDocument;
} // namespace

XmlIO::ReleasingRead::ReleasingRead(const QDomDocument& document) {
    if (releasedDocument)
        return;
    releasedDocument = std::make_unique<QDomDocument>(document);
    owner_ = true;
}

XmlIO::ReleasingRead::~ReleasingRead() {
    if (!owner_)
        return;
    releasedDocument.reset();
}

void XmlIO::ReleasingRead::release(QDomNode& child) {
    if (!releasedDocument || child.isNull() || child.ownerDocument() != *releasedDocument)
        return;
    QDomNode parent = child.parentNode();
    if (!parent.isNull())
        parent.removeChild(child);
}

} // namespace kfx
