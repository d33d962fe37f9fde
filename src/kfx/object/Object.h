#pragma once

#include "kfx/object/AttributeLists.h"
#include "kfx/object/Base.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/Parent.h"
#include "kfx/object/XmlIO.h"
#include "kfxcore/String.h"

#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace kfx {

class ApplicationServices;
class ObjectView;
class List;
class ProjectContext;
class Selection;
class Shape;
class VariantsList;
class Variant;

/// Declares the per-class statics and overrides every model class repeats: identity, class name,
/// type text, class flag, the nine attribute lists and the command list. The class defines
/// `static void describeAttributes(kfx::AttributeSet&)` and uses KFX_DEFINE_OBJECT in its source.
#define KFX_OBJECT(Class, BaseClass)                                                                         \
public:                                                                                                      \
    using Super = BaseClass;                                                                                 \
    static kfx::Id& buildId();                                                                               \
    const kfx::Id& classId() const override { return Class::buildId(); }                                     \
    kfx::String className() const override;                                                                  \
    kfx::String idName() const override { return Class::buildId().name(); }                                  \
    kfx::String typeText() const override;                                                                   \
    static bool& classFlag();                                                                                \
    bool isRegistered() const override { return Class::classFlag(); }                                        \
    static kfx::AttributeSet& createAttributeLists();                                                        \
    static void describeAttributes(kfx::AttributeSet& lists);                                                \
    static kfx::XmlAttributes& staticXmlAttributes() { return createAttributeLists().xml; }                  \
    static kfx::PEAttributes& staticPEAttributes() { return createAttributeLists().pe; }                     \
    static kfx::ExplorerAttributes& staticExplorerAttributes() { return createAttributeLists().explorer; }   \
    static kfx::InternalAttributes& staticInternalAttributes() { return createAttributeLists().internal; }   \
    void xmlAttributes(kfx::XmlAttributes& out) const override;                                              \
    void reportAttributes(kfx::ReportAttributes& out) const override;                                        \
    void peAttributesFor(kfx::PEAttributes& out) const override;                                             \
    void explorerAttributesFor(kfx::ExplorerAttributes& out) const override;                                 \
    void internalAttributes(kfx::InternalAttributes& out) const override;                                    \
    void dynamicXmlAttributes(kfx::XmlAttributes& out) const override;                                       \
    void dynamicReportAttributes(kfx::ReportAttributes& out) const override;                                 \
    void dynamicPEAttributes(kfx::PEAttributes& out) const override;                                         \
    void dynamicExplorerAttributes(kfx::ExplorerAttributes& out) const override;                             \
    static kfx::ObjectFunctions& classObjectFunctions();                                                     \
    const kfx::ObjectFunctions& objectFunctions() const override { return Class::classObjectFunctions(); }   \
                                                                                                             \
private:

/// Defines what KFX_OBJECT declares, in the class's source file.
#define KFX_DEFINE_OBJECT(Class, BaseClass)                                                                  \
    kfx::Id& Class::buildId() {                                                                              \
        static kfx::Id* id =                                                                                 \
            kfx::detail::registerClassId(typeid(Class), BaseClass::buildId(), #Class "::buildId");           \
        return *id;                                                                                          \
    }                                                                                                        \
    kfx::String Class::className() const {                                                                   \
        static const kfx::String name = Class::buildId().typeName();                                         \
        return name;                                                                                         \
    }                                                                                                        \
    kfx::String Class::typeText() const {                                                                    \
        static const kfx::String text = kfx::detail::typeTextOf(className());                                \
        return text;                                                                                         \
    }                                                                                                        \
    bool& Class::classFlag() {                                                                               \
        static bool flag = true;                                                                             \
        return flag;                                                                                         \
    }                                                                                                        \
    kfx::AttributeSet& Class::createAttributeLists() {                                                       \
        static kfx::AttributeSet* lists = nullptr;                                                           \
        static bool described = false;                                                                       \
        if (!lists)                                                                                          \
            lists = new kfx::AttributeSet();                                                                 \
        if (!described) {                                                                                    \
            described = true;                                                                                \
            Class::describeAttributes(*lists);                                                               \
        }                                                                                                    \
        return *lists;                                                                                       \
    }                                                                                                        \
    void Class::xmlAttributes(kfx::XmlAttributes& out) const {                                               \
        BaseClass::xmlAttributes(out);                                                                       \
        kfx::attributes::appendAll(out, createAttributeLists().xml);                                         \
    }                                                                                                        \
    void Class::reportAttributes(kfx::ReportAttributes& out) const {                                         \
        BaseClass::reportAttributes(out);                                                                    \
        kfx::attributes::appendAll(out, createAttributeLists().report);                                      \
    }                                                                                                        \
    void Class::internalAttributes(kfx::InternalAttributes& out) const {                                     \
        BaseClass::internalAttributes(out);                                                                  \
        kfx::attributes::appendAll(out, createAttributeLists().internal);                                    \
    }                                                                                                        \
    void Class::peAttributesFor(kfx::PEAttributes& out) const {                                              \
        BaseClass::peAttributesFor(out);                                                                     \
        kfx::attributes::appendVisible(out, createAttributeLists().pe);                                      \
        kfx::attributes::appendAvailable(out, *this, true);                                                  \
    }                                                                                                        \
    void Class::explorerAttributesFor(kfx::ExplorerAttributes& out) const {                                  \
        BaseClass::explorerAttributesFor(out);                                                               \
        kfx::attributes::appendVisible(out, createAttributeLists().explorer);                                \
        kfx::attributes::appendAvailable(out, *this, true);                                                  \
    }                                                                                                        \
    void Class::dynamicXmlAttributes(kfx::XmlAttributes& out) const {                                        \
        BaseClass::dynamicXmlAttributes(out);                                                                \
        kfx::attributes::appendAll(out, createAttributeLists().dynamicXml);                                  \
    }                                                                                                        \
    void Class::dynamicReportAttributes(kfx::ReportAttributes& out) const {                                  \
        BaseClass::dynamicReportAttributes(out);                                                             \
        kfx::attributes::appendAll(out, createAttributeLists().dynamicReport);                               \
    }                                                                                                        \
    void Class::dynamicPEAttributes(kfx::PEAttributes& out) const {                                          \
        BaseClass::dynamicPEAttributes(out);                                                                 \
        kfx::attributes::appendVisible(out, createAttributeLists().dynamicPE);                               \
    }                                                                                                        \
    void Class::dynamicExplorerAttributes(kfx::ExplorerAttributes& out) const {                              \
        BaseClass::dynamicExplorerAttributes(out);                                                           \
        kfx::attributes::appendVisible(out, createAttributeLists().dynamicExplorer);                         \
    }                                                                                                        \
    kfx::ObjectFunctions& Class::classObjectFunctions() {                                                    \
        static kfx::ObjectFunctions* list = new kfx::ObjectFunctions(BaseClass::classObjectFunctions());     \
        return *list;                                                                                        \
    }

namespace detail {
/// Creates a class identity and records (type, base) in the class-base table.
Id* registerClassId(const std::type_info& type, const Id& base, const char* function);
/// The class name after its first "::" (the whole name without one).
String typeText(const String& className);
inline String typeTextOf(const String& className) { return typeText(className); }
} // namespace detail

/// The base of every persistent model object: key, name, parent link, class identity, attribute
/// lists, view and selection. Views are reached only through ObjectView and the ViewFactory seam.
class Object : public Parent, public Base, public XmlIO {
public:
    /// A new active object; takes a key unless key registration is still suspended (before the
    /// application exists).
    Object();
    /// The prototype constructor: inactive, key -2, never in the key list.
    explicit Object(int prototype);
    /// Copies the parent link and parent key; every other field as a new object (new key).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    /// Deletes the view, leaves the key list, and unlinks the object from the update queues and
    /// the selection so that nothing reaches it afterwards.
    ~Object() override;

    // Per-class statics of kfx::Object (KFX_OBJECT expanded by hand: it is the root).
    static Id& buildId();
    const Id& classId() const override { return buildId(); }
    String className() const override;
    Object* asObject() override { return this; }
    const Object* asObject() const override { return this; }
    String idName() const override { return buildId().name(); }
    virtual String typeText() const;
    static bool& classFlag();
    virtual bool isRegistered() const { return classFlag(); }
    static AttributeSet& createAttributeLists();
    static void describeAttributes(AttributeSet& lists);
    /// The property-editor and explorer descriptors of kfx::Object.
    static void describeInterfaceAttributes(AttributeSet& lists);
    static XmlAttributes& staticXmlAttributes() { return createAttributeLists().xml; }
    static PEAttributes& staticPEAttributes() { return createAttributeLists().pe; }
    static ExplorerAttributes& staticExplorerAttributes() { return createAttributeLists().explorer; }
    static InternalAttributes& staticInternalAttributes() { return createAttributeLists().internal; }
    void xmlAttributes(XmlAttributes& out) const override;
    void reportAttributes(ReportAttributes& out) const override;
    void peAttributesFor(PEAttributes& out) const override;
    void explorerAttributesFor(ExplorerAttributes& out) const override;
    void internalAttributes(InternalAttributes& out) const override;
    void dynamicXmlAttributes(XmlAttributes& out) const override;
    void dynamicReportAttributes(ReportAttributes& out) const override;
    void dynamicPEAttributes(PEAttributes& out) const override;
    void dynamicExplorerAttributes(ExplorerAttributes& out) const override;
    static ObjectFunctions& classObjectFunctions();
    virtual const ObjectFunctions& objectFunctions() const { return classObjectFunctions(); }
    /// A new editor list: the static then the dynamic editor descriptors of kfx::Object that are
    /// not hidden (no filter applied). The caller owns it.
    static PEAttributes* visiblePEAttributes();

    /// The key from the object's key list; 0 when unregistered.
    int key() const override;
    /// The key list that holds the object: its project's once it sits in one, else the list of
    /// objects in no project; null when the object is not registered.
    List* keyList() const;
    std::shared_ptr<List> sharedKeyList() const;
    /// The object registered under the key in this object's key list (its project's); null when
    /// none.
    Object* objectOfKey(int key) const;
    /// The object's project is going and the object stays: it becomes an object in no project.
    void leaveProjectKeys();
    /// The stored key field (-1 before registration, -2 in prototypes); the key list is
    /// authoritative.
    int keyField() const { return key_; }
    virtual void setKey(int key) { key_ = key; }
    /// Takes a key from the key list unless the list suspends registration
    /// (List::registrationSuspended).
    void registerKey();
    /// Objects in no project take no key from program start until the application exists: the
    /// start-up pause of their list (List::unplaced); a project's list registers from the start.
    static bool isKeyRegistrationSuspended();
    static void setKeyRegistrationSuspended(bool suspended);

    // Parent
    void remove() override;
    void print(QTextStream& stream) const override;
    void parentChanged(Parent* newParent) override;
    /// The view half of a move into a parent: the view the window's settings give a placed object
    /// (made and shown, or made only when the object needs one), hung under the parent's view.
    virtual void placeView(Parent* parent);
    /// Whether a child of this object is drawn by a view of its own, hung under this object's
    /// view. A shape that draws its child as part of its own picture answers false: the child
    /// then gets no view when it is placed, and a view it has is never hung in the scene.
    virtual bool drawsChildView(const Object& child) const {
        (void)child;
        return true;
    }
    /// Brings the object's view up to its model: an existing view is updated, an object without one
    /// gets the view it would have got when it was placed. Only on the views' thread.
    void realiseView();
    Object* create() const override { return nullptr; }

    // XML (object level; see ObjectXml.cpp)
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    /// The object level's step of the apply pass (its attributes, then its parent settled) and
    /// of the override pass; the levels above take theirs before it.
    void enterTreePass(TreePass pass, ReadContext& read) override;
    String tagName() const override;
    bool isContainer() const override { return false; }
    /// The attributes of the element last read for the kfx::Object level.
    const kfx::XmlValues& values() const { return values_; }
    /// Records the key written in a file for this object (the "k" setter while reading).
    void recordFileKey(int fileKey);
    /// Arms the one-time warning about a file whose objects have key 0 (once per open).
    static void armZeroKeyWarning(bool armed = true);

    // The four XML steps of one class level, shared by every class (className is the level's
    // qualified name, own its static XML list, values its values map).
    /// Writes the level's saved attributes whose text differs from their default. A value that
    /// could not be read is left out (and reported), never written as a stand-in.
    static void writeAttributes(QDomElement& element, Object& object, const QString& className,
                                const XmlAttributes& own);
    /// Copies every attribute of the element into values (through the alias table for tag) and,
    /// on the first element of the class since the cache was cleared, reports attributes no
    /// descriptor of the object knows.
    static void readAttributes(const QDomElement& element, Object& object, const QString& className,
                               const QString& reportName, const XmlAttributes& own,
                               kfx::XmlValues& values, bool reportUnknown,
                               const QString& aliasTag);
    /// Sets every descriptor of the level but "k" from values, or to its default when absent,
    /// as the read's descriptors of the level give them.
    static void applyAttributes(ReadContext& read, Object& object, const QString& className,
                                const kfx::XmlValues& values);
    /// Sets every descriptor of the level but "k" that has one of the read's overrides.
    static void overrideAttributes(ReadContext& read, Object& object, const QString& className);
    /// The parent's key, 0 without parent (the "P" getter).
    int parentKeyValue() const;

    // Names and texts
    virtual void setName(const QString& name) { name_ = name; }
    /// The name; "No_name" is replaced on first use by idName, a blank and the next instance
    /// number.
    virtual QString name() const;
    /// The text by which lists and explorers show the object. A name given to the object shows
    /// as it is. A default name (the class name and an instance number, drawn in this run or
    /// read from a file) counts objects across every project the program has held, so it shows
    /// instead as the class's display name and the object's number among the objects of its
    /// class beside it: numbers start at 1 in every project. The name itself, and so the file,
    /// is left as it is.
    virtual QString shownName() const;
    /// Whether the name is still a default one ("No_name", or the class name, a blank and a
    /// number).
    bool hasDefaultName() const;
    /// The class's display name: its alias when one is set, else the class name after the
    /// namespace ("Part", "Zone").
    virtual QString shownClassName() const;
    /// The object's number, from 1, among the objects of exactly its class that sit beside it
    /// in its owner's containers; 0 when it has no owner or is not found there.
    int numberAmongSiblings() const;
    virtual Variant summaryValue() const;
    virtual String displayClassName() const { return typeText(); }
    virtual void setText(const String& text) { text_ = text; }
    virtual String text() const { return text_; }
    virtual void setSecondText(const String& text) { secondText_ = text; }
    virtual String secondText() const { return secondText_; }
    virtual String hexText() const;
    virtual String keyText() const;
    /// Replaces, in the first of a fixed list of default words that the text contains, every
    /// occurrence by its translation.
    static String translateDefaultName(const String& text);

    bool isWriteEnabled() const { return writeEnabled_; }
    void setWriteEnabled(bool enabled) { writeEnabled_ = enabled; }
    bool isActive() const { return active_; }
    virtual void activate();
    virtual void deactivate();

    // Identity
    Id id() const { return classId(); }
    /// The class derives from or equals the identity's class and the display names are equal.
    virtual bool isKindOf(const Id& id) const;
    virtual int instanceNumber() const { return nextInstanceNumber(); }
    static int nextInstanceNumber();

    // The project
    /// The project that holds the object: the object itself when it is one, else the first project
    /// up its chain of parents (a container that takes an object in makes its owner the parent).
    /// Null while the object sits in no project (loose, or being read before it is taken in).
    virtual ProjectContext* owningProject() const;
    /// owningProject() as the given project class; null when there is none or it is of another class.
    template <class P> P* owningProjectAs() const { return dynamic_cast<P*>(owningProject()); }
    /// The services of the application that holds the object's project (messages, the log); null
    /// when the object sits in no project or no application holds it.
    ApplicationServices* services() const;

    // Lists of the model above
    virtual std::vector<Shape*> shapes() const { return {}; }
    /// One value: the object's address as a plain unsigned 64-bit number.
    virtual VariantsList variants() const;
    virtual void removeChild(Object* child) { (void)child; }
    virtual std::vector<XmlIO*>* containers() { return nullptr; }
    virtual std::vector<XmlIO*>* childObjects() { return nullptr; }
    virtual Object* keyOwner() { return this; }
    virtual int ownerKey();
    virtual Object* selectionOwner() { return this; }
    virtual bool showIdAttribute() const { return true; }
    virtual bool showKeyAttribute() const;
    virtual bool defaultShown() const { return false; }
    virtual bool needsView() const { return false; }
    /// Whether the object may not be edited: its rows in the property editor and its cells in the
    /// explorers open read-only. False for plain objects.
    virtual bool isLocked() const { return false; }
    /// Empties the list and gives its storage back; the objects it pointed to are not touched.
    static void clearList(std::vector<Object*>& list) { std::vector<Object*>().swap(list); }
    static void clearList(std::vector<Base*>& list) { std::vector<Base*>().swap(list); }

    // Updates
    void update() override;
    virtual bool postUpdate();
    virtual bool postViewUpdate();
    virtual void updateView();
    static void initImmediateUpdate();
    static bool isImmediateUpdate();
    static bool isUpdateEnabled();
    static void beginDeferredUpdate();
    static void endDeferredUpdate();
    static void flushUpdates();
    static void flushViewUpdates();
    /// Objects waiting in the update and view-update queues.
    static int queuedUpdates();
    static int queuedViewUpdates();

    // Views
    /// The view, created through createView when there is none (null without a view layer, and
    /// for an object whose project draws no views).
    virtual ObjectView* view();
    /// Whether this object may make or reach a view: its project draws views; out of every
    /// project, unless it (or what holds it) was made for a project that draws none (madeFor).
    bool mayHaveView() const;
    /// Gives a piece made for the project before a container of the project takes it in (a cut,
    /// a built outline, a solve's own pieces) that project's view state: made for a project that
    /// draws no views, it and what it holds make and reach none until they belong to a project.
    void madeFor(const ProjectContext* project);
    /// The view if one exists; creates nothing. Null where the object may have no view.
    ObjectView* currentView() const;
    bool hasView() const { return view_ != nullptr; }
    /// Asks the view factory for a view when scene views are on.
    virtual void createView();
    virtual void deleteView();
    virtual bool isShown() const;
    virtual void setShown(bool shown);
    /// The shown flag as the project file keeps it (the attribute "S"): the view's, or without a
    /// view (a run without scene views) the class default, so that such a run does not write its
    /// objects as hidden.
    bool shownInFile() const { return view_ ? isShown() : defaultShown(); }
    virtual void showView();
    virtual void hideView();
    virtual void showAttachedView();
    virtual void hideAttachedView();
    virtual void lockViewShown();
    virtual void lockViewHidden();
    virtual void selectView();
    virtual void deselectView();
    virtual void selectInViewer();
    virtual void deselectInViewer();
    virtual bool isSelected() const;

    /// Selects the object (or its selection owner) in its project's selection: 0 selected, 2 no
    /// owner, 4 refused (or of no project).
    virtual int select();
    /// Deselects it from its project's selection; false (with a diagnostic) when that did not
    /// hold it.
    virtual bool deselect();

protected:
    kfx::XmlValues values_;

private:
    /// Registers the object in the list given, leaving the one it was in (List::moveTo).
    void moveToKeyList(const std::shared_ptr<List>& to) const;
    /// Moves the object to its project's key list when it sits in a project whose list does not
    /// hold it.
    void joinProjectKeys() const;
    /// Makes the list the object's own; the only writer of keys_ and keysAt_.
    void setKeyList(std::shared_ptr<List> list) const;

    mutable std::shared_ptr<List> keys_;
    /// keys_ as a pointer that any thread may read without a lock: whether the object still waits
    /// to join its project's list is decided on it, and the join itself is done under a lock.
    mutable std::atomic<List*> keysAt_{nullptr};
    mutable int key_ = -1;
    bool mayQueueUpdate_ = true;
    bool mayQueueViewUpdate_ = true;
    bool writeEnabled_ = true;
    /// Made for a project that draws no views (madeFor), while in no project.
    bool madeWithoutViews_ = false;
    /// The view where the object may have one (mayHaveView): null otherwise.
    ObjectView* liveView() const;
    void releaseView();

    std::unique_ptr<ObjectView> view_;
    /// The selection that took the object in last (Selection::holding); it forgets the object
    /// when the object goes, without a walk up parents that may be gone already.
    Selection* heldBy_ = nullptr;
    friend class Selection;
    bool active_ = true;
    String text_;
    String secondText_;
    mutable QString name_ = QStringLiteral("No_name");
};

} // namespace kfx
