#pragma once

#include <QByteArray>

#include "kfx/object/XmlValues.h"
#include "kfxcore/String.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QDomDocument;
class QDomNode;

namespace kfx {

class Object;
class ReadContext;
class XmlIO;

/// The passes that run over a whole object tree (XmlIO::runTreePass). BeforeRead runs when an
/// object starts to read its element, over what it holds already; Apply gives each object read the
/// values its element held, Override then the command line's overrides that name it; Update
/// (updateAll) once a file's tree has been read and applied, each object rebuilding what it derives
/// from the objects read; PostRead (postReadAll) after it; Query is the tree query.
enum class TreePass { BeforeRead, Apply, Override, Update, PostRead, Query };

/// What a tree pass goes on to from one object (XmlIO::forEachInTreePass): the pass, the read it
/// runs in, and the way on to what the object holds.
class TreeVisit {
public:
    TreeVisit(TreePass pass, ReadContext& read) : pass_(pass), read_(read) {}
    TreePass pass() const { return pass_; }
    ReadContext& read() const { return read_; }
    /// The pass over an object or container held, in this read.
    void operator()(XmlIO& held) const;
    /// The steps of the class level Level of object, with those of the levels below it and what
    /// they hold: its enter step, what it holds, its leave step. A class level that puts what it
    /// holds between its own step and its base level's runs its base level here, in its own
    /// forEachInTreePass, and leaves it out of its enter and leave steps for that pass.
    template <class Level, class Self> void level(Self& object) const {
        object.Level::enterTreePass(pass_, read_);
        object.Level::forEachInTreePass(pass_, *this);
        object.Level::leaveTreePass(pass_, read_);
    }

private:
    TreePass pass_;
    ReadContext& read_;
};

/// An old attribute name that a reader maps onto a current one. Kind 0 moves the value to the
/// target; kind 1 appends it to the target's value as a comma-separated item.
class PropertyAlias {
public:
    PropertyAlias(const QString& classTag, const QString& property, const QString& target, int kind)
        : classTag_(classTag), property_(property), target_(target), kind_(kind) {}
    /// Same property and class tag (case-sensitive).
    bool matches(const PropertyAlias& other) const { return names(other.classTag_, other.property_); }
    /// Whether this is the alias of the property of the class tag (case-sensitive).
    bool names(const QString& classTag, const QString& property) const {
        return property_ == property && classTag_ == classTag;
    }
    QString classTag() const { return classTag_; }
    QString property() const { return property_; }
    QString target() const { return target_; }
    int kind() const { return kind_; }

private:
    QString classTag_;
    QString property_;
    QString target_;
    int kind_;
};

/// A file-version tag with its compatibility, for the "support" element of a file.
struct SupportedVersion {
    QString tag;
    int compatibility = 0;
};

/// The interface through which the XML operations of objects and containers are reached, and the
/// services the readers use while a project file is read: the registration tables filled once at
/// start-up and only read after (aliases, ignored properties) and the list of
/// unrecognised properties the window shows. What belongs to one read is in its ReadContext.
class XmlIO {
public:
    XmlIO() = default;
    XmlIO(const XmlIO&) = default;
    XmlIO& operator=(const XmlIO&) = default;
    virtual ~XmlIO() = default;

    virtual QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) = 0;
    virtual bool readXml(const QDomElement& element, bool reportUnknown) = 0;
    /// The apply pass (TreePass::Apply) over the tree from this object, in the read given: each
    /// object takes the values its element held. True.
    bool applyXml(ReadContext& read) {
        runTreePass(TreePass::Apply, read);
        return true;
    }
    /// The same in the read running on the calling thread; outside any read, in an empty one.
    bool applyXml() {
        runTreePass(TreePass::Apply);
        return true;
    }
    /// The override pass (TreePass::Override) over the tree from this object, in the read given:
    /// each object takes the read's overrides that name it.
    void applyOverrides(ReadContext& read) { runTreePass(TreePass::Override, read); }
    void applyOverrides() { runTreePass(TreePass::Override); }

    // The tree passes: one walk, in which each class level says only what it does itself and what
    // the pass goes on to.
    /// This object's own step in the pass, before the pass goes on to what it holds. A class level
    /// with a step of its own runs its base's first, unless its own must come before (the apply
    /// and override passes take the levels from the most derived down).
    virtual void enterTreePass(TreePass pass, ReadContext& read) {
        (void)pass;
        (void)read;
    }
    /// This object's own step once the pass has been through what it holds; a class level runs its
    /// base's first.
    virtual void leaveTreePass(TreePass pass, ReadContext& read) {
        (void)pass;
        (void)read;
    }
    /// Calls visit on each object or container the pass goes on to from this one, in order: a
    /// class level lists its base's first, then its own. Lists are read by index as they are
    /// walked, so what a step appends is reached. Nothing here.
    virtual void forEachInTreePass(TreePass pass, const TreeVisit& visit) {
        (void)pass;
        (void)visit;
    }
    /// Runs the pass over the tree from this object, in the read given: this object's enter step,
    /// the pass over each object forEachInTreePass lists, then its leave step.
    void runTreePass(TreePass pass, ReadContext& read);
    /// The same in the read running on the calling thread; outside any read, in an empty one.
    void runTreePass(TreePass pass);
    /// The post-open pass (TreePass::Update) over the tree from this object.
    void updateAll() { runTreePass(TreePass::Update); }
    /// The pass after updateAll (TreePass::PostRead).
    void postReadAll() { runTreePass(TreePass::PostRead); }
    /// Run when an object starts to read its element (TreePass::BeforeRead).
    void beforeReadAll() { runTreePass(TreePass::BeforeRead); }
    /// The hook a part or project that starts to read runs on each object it holds: on that object
    /// alone (a container runs it on its elements). Nothing here.
    virtual void beforeRead() {}
    /// The tree query (TreePass::Query); true.
    bool treeQueryAll() {
        runTreePass(TreePass::Query);
        return true;
    }
    /// The element tag ("kfx_Polygon" for kfx::Polygon).
    virtual String tagName() const = 0;
    virtual bool isContainer() const = 0;
    /// The model objects a container holds, appended to out; nothing for objects.
    virtual void heldObjects(std::vector<Object*>& out) const { (void)out; }
    virtual bool isEmpty() const { return false; }

    // Command-line property overrides.
    /// One override as the command line gave it, and what became of it while a file was read.
    struct PropertyOverride {
        /// The file key it names; -2 for none.
        int key = -2;
        /// The property as given, and the attribute it stands for (lower case).
        QString property;
        QString attribute;
        QString value;
        /// Objects that took the value.
        int changed = 0;
        /// Why an object refused the value; empty when none did.
        QString refusal;
        /// The override of the object's owner that took this one's place; empty when none.
        QString overruledBy;
        /// The override as typed: property[:key]=value.
        QString text() const;
    };
    // The overrides themselves are kept by PropertyOverrides, one store per read.

    // Unrecognised properties.
    /// Records a row unless the (class, property) pair is in the ignored list.
    static void reportUnrecognizedProperty(const QString& className, const QString& property,
                                           const QString& value);
    static void clearUnrecognizedProperties();
    static QList<QStringList> unrecognizedProperties();
    static QStringList unrecognizedPropertiesHeader();
    static QString unrecognizedPropertiesText();
    static void initIgnoredProperties();

    // Aliases.
    static void initPolygonAliases();
    /// The first alias matching (class tag, property), or null.
    static const PropertyAlias* findAlias(const QString& classTag, const QString& property);
    /// Whether some alias maps a property of this class tag.
    static bool hasAliases(const QString& classTag);
    /// Stores an attribute in a values map, following the alias table for this class tag.
    static void storeWithAlias(kfx::XmlValues& values, const QString& classTag,
                               const QString& name, const QString& value);

    // Lookups.
    /// The element an object of the class with this tag reads from (depth-first search of the
    /// element, its children and its following siblings; an element tagged "kfx_Arc" counts as
    /// "kfx_Curve").
    static QDomElement findElement(const QString& tag, const QDomElement& element);
    /// The element itself, a direct child, or a descendant of its first child element.
    static QDomElement findNestedElement(const QString& tag, const QDomElement& element);
    /// Position of the first non-null container whose tag equals tag; end when none.
    static std::vector<XmlIO*>::iterator findContainer(std::vector<XmlIO*>* containers, const String& tag);

    // Compressed files.
    /// The largest document a compressed file may expand to (bytes): the largest project file.
    static constexpr qint64 maximumUncompressedSize = qint64(32) * 1024 * 1024;
    /// Expands a compressed model file (a 4-byte big-endian size followed by a zlib stream, as
    /// qCompress writes it). The size the header claims is checked before anything is allocated:
    /// beyond the limit, or beyond what zlib can expand the stream to, the file is refused. False,
    /// with the reason in error, when the data is no such file; overLimit (when given) tells a
    /// well-formed claim past the limit apart.
    static bool uncompress(const QByteArray& data, QByteArray& document, QString* error = nullptr,
                           qint64 limit = maximumUncompressedSize, bool* overLimit = nullptr);

    /// One save of an object tree. An object that several others may write with themselves (a
    /// point that no container holds) is written by the first that claims it; without a session
    /// every claim succeeds. Sessions nest: the outermost one decides.
    class WriteSession {
    public:
        WriteSession();
        ~WriteSession();
        WriteSession(const WriteSession&) = delete;
        WriteSession& operator=(const WriteSession&) = delete;
        /// True the first time the object is claimed in the running session.
        static bool claim(const void* object);
    };

    /// One read of a document that nothing reads again (a project file being opened), in the read
    /// given, bound to the thread meanwhile (ReadContext::Running), which the containers reading
    /// the document find. While it lives, a container lets go of each child element of
    /// that document as soon as the child's object has read it, so the document's tree shrinks while the
    /// objects grow instead of being held whole beside them. Elements of any other document are left as they
    /// are. Sessions do not nest: an inner one leaves the outer one's document in place.
    class ReleasingRead {
    public:
        ReleasingRead(ReadContext& read, const QDomDocument& document);
        ~ReleasingRead();
        ReleasingRead(const ReleasingRead&) = delete;
        ReleasingRead& operator=(const ReleasingRead&) = delete;
        /// Takes the read child out of its parent when it belongs to the running session's
        /// document; the element and what it holds are freed once the last handle to it goes.
        static void release(QDomNode& child);

    private:
        ReadContext& read_;
        bool owner_ = false;
    };
};

} // namespace kfx
