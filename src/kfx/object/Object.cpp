#include "kfx/object/Object.h"

#include "kfx/app/Settings.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/AttributeAccess.h"
#include "kfx/object/List.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/VariantsList.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Diagnostic.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <typeinfo>

namespace kfx {

namespace {
// Held while an object moves to its project's key list, so that two threads never move one
// object at once.
std::recursive_mutex& keyListJoins() {
    static std::recursive_mutex joins;
    return joins;
}

bool immediateUpdate = true;
bool updateEnabled = true;
bool immediateUpdateInitialised = false;
int instanceCounter = 0;

std::deque<Object*>& updateQueue() {
    static auto* queue = new std::deque<Object*>();
    return *queue;
}
std::deque<Object*>& viewUpdateQueue() {
    static auto* queue = new std::deque<Object*>();
    return *queue;
}
// The object whose update a flush is running; cleared when that object is destroyed meanwhile.
Object* flushingUpdate = nullptr;
Object* flushingViewUpdate = nullptr;

void unlink(std::deque<Object*>& queue, const Object* object) {
    queue.erase(std::remove(queue.begin(), queue.end(), object), queue.end());
}

// Each flush handles the objects queued when it starts, in queue order. An object destroyed by
// an earlier update has already left the queue (its destructor unlinks it), so it is never
// reached; one queued again during the flush waits for the next flush. After its update an
// object may be queued again unless it already is (setMayQueue).
template <class Run, class SetMayQueue>
void flushQueue(std::deque<Object*>& queue, Object*& flushing, Run run, SetMayQueue setMayQueue) {
    for (std::size_t pending = queue.size(); pending > 0 && !queue.empty(); --pending) {
        Object* object = queue.front();
        queue.pop_front();
        flushing = object;
        run(*object);
        if (flushing)
            setMayQueue(*flushing, std::find(queue.begin(), queue.end(), flushing) == queue.end());
        flushing = nullptr;
    }
}
} // namespace

namespace detail {
Id* registerClassId(const std::type_info& type, const Id& base, const char* function) {
    Id* id = new Id(&type);
    Id::registerBase(&type, base.type(), function);
    return id;
}

String typeText(const String& className) {
    const QString name = className.toQString();
    const int at = name.indexOf("::");
    return String(at < 0 ? name : name.mid(at + 2));
}
} // namespace detail

// ---- per-class statics of kfx::Object ----

Id& Object::buildId() {
    static Id* id = detail::registerClassId(typeid(Object), Base::buildId(), "kfx::Object::buildId");
    return *id;
}

String Object::className() const {
    static const String name = buildId().typeName();
    return name;
}

String Object::typeText() const {
    static const String text = detail::typeText(Object::className());
    return text;
}

bool& Object::classFlag() {
    static bool flag = true;
    return flag;
}

AttributeSet& Object::createAttributeLists() {
    static AttributeSet* lists = nullptr;
    static bool described = false;
    if (!lists)
        lists = new AttributeSet();
    if (!described) {
        described = true;
        describeAttributes(*lists);
    }
    return *lists;
}

void Object::xmlAttributes(XmlAttributes& out) const {
    attributes::appendAll(out, createAttributeLists().xml);
}
void Object::reportAttributes(ReportAttributes& out) const {
    attributes::appendAll(out, createAttributeLists().report);
}
void Object::internalAttributes(InternalAttributes& out) const {
    attributes::appendAll(out, createAttributeLists().internal);
}
void Object::peAttributesFor(PEAttributes& out) const {
    attributes::appendVisible(out, createAttributeLists().pe);
    // A display name is listed once, even when a class repeats it in its dynamic list.
    attributes::appendAvailable(out, *this, true);
}
void Object::explorerAttributesFor(ExplorerAttributes& out) const {
    attributes::appendVisible(out, createAttributeLists().explorer);
    attributes::appendAvailable(out, *this, true);
}
void Object::dynamicXmlAttributes(XmlAttributes& out) const {
    attributes::appendAll(out, createAttributeLists().dynamicXml);
}
void Object::dynamicReportAttributes(ReportAttributes& out) const {
    attributes::appendAll(out, createAttributeLists().dynamicReport);
}
void Object::dynamicPEAttributes(PEAttributes& out) const {
    attributes::appendVisible(out, createAttributeLists().dynamicPE);
}
void Object::dynamicExplorerAttributes(ExplorerAttributes& out) const {
    attributes::appendVisible(out, createAttributeLists().dynamicExplorer);
}

ObjectFunctions& Object::classObjectFunctions() {
    static auto* list = new ObjectFunctions();
    return *list;
}

PEAttributes* Object::visiblePEAttributes() {
    auto* list = new PEAttributes();
    attributes::appendVisible(*list, createAttributeLists().pe);
    attributes::appendVisible(*list, createAttributeLists().dynamicPE);
    return list;
}

// ---- life cycle ----

Object::Object() {
    if (std::shared_ptr<List> keys = List::forNewObject(); !keys->registrationSuspended()) {
        setKeyList(std::move(keys));
        key_ = keys_->add(this);
    }
}

Object::Object(int) : key_(-2), active_(false) {}

Object::Object(const Object& other)
    : Parent(other), Base(other), XmlIO(other), madeWithoutViews_(other.madeWithoutViews_) {
    if (std::shared_ptr<List> keys = List::forNewObject(); !keys->registrationSuspended()) {
        setKeyList(std::move(keys));
        key_ = keys_->add(this);
    }
}

Object::~Object() {
    if (!mayQueueUpdate_)
        unlink(updateQueue(), this);
    if (!mayQueueViewUpdate_)
        unlink(viewUpdateQueue(), this);
    if (flushingUpdate == this)
        flushingUpdate = nullptr;
    if (flushingViewUpdate == this)
        flushingViewUpdate = nullptr;
    if (heldBy_)
        heldBy_->forget(this);
    releaseView();
    forgetProvisionalParent(*this);
    // A later object of the read at the same address must not be taken for this one.
    if (ReadContext* read = ReadContext::current())
        read->searchKey().forget(this);
    if (keys_)
        keys_->remove(this);
}

void Object::registerKey() {
    std::shared_ptr<List> keys = keys_;
    if (!keys) {
        const ProjectContext* project = owningProject();
        keys = project ? project->keys() : List::forNewObject();
    }
    if (keys->registrationSuspended())
        return;
    if (!keys_)
        setKeyList(std::move(keys));
    key_ = keys_->add(this);
}

bool Object::isKeyRegistrationSuspended() { return List::unplaced()->registrationSuspended(); }
void Object::setKeyRegistrationSuspended(bool suspended) { List::unplaced()->setStartUpPause(suspended); }

int Object::key() const {
    const List* list = keyList();
    return list ? list->key(this) : 0;
}

List* Object::keyList() const {
    // An object in no project when it was registered joins its project's list once it is in one,
    // however it got there (a container took it or an owner above it, or the object that holds it
    // without being its parent did). Threads that ask at once for the key of such an object (the
    // window and a solve reading the same model) join it once.
    if (List* list = keysAt_.load(std::memory_order_acquire); list && list == List::unplaced().get())
        joinProjectKeys();
    return keysAt_.load(std::memory_order_acquire);
}

std::shared_ptr<List> Object::sharedKeyList() const {
    keyList();
    return keys_;
}

Object* Object::objectOfKey(int key) const {
    const List* list = keyList();
    return list && key != 0 ? list->object(key) : nullptr;
}

void Object::leaveProjectKeys() {
    const std::lock_guard<std::recursive_mutex> lock(keyListJoins());
    moveToKeyList(List::unplaced());
}

void Object::moveToKeyList(const std::shared_ptr<List>& to) const {
    if (!keys_ || !to || keys_ == to)
        return;
    // Registered in the new list before it is published: a thread that finds the new list there
    // finds the object in it.
    const std::shared_ptr<List> from = keys_;
    key_ = from->moveTo(this, *to);
    setKeyList(to);
}

void Object::setKeyList(std::shared_ptr<List> list) const {
    keys_ = std::move(list);
    keysAt_.store(keys_.get(), std::memory_order_release);
}

void Object::joinProjectKeys() const {
    if (!keysAt_.load(std::memory_order_acquire))
        return;
    const ProjectContext* project = owningProject();
    if (!project)
        return;
    const std::lock_guard<std::recursive_mutex> lock(keyListJoins());
    if (!keys_ || project->keys() == keys_)
        return;
    const std::shared_ptr<List> from = keys_;
    moveToKeyList(project->keys());
    if (from == List::unplaced())
        return;
    // Taken from another project: those it holds follow it, as they are found in the list they
    // leave.
    for (Object* object : from->objects())
        if (object->owningProject() == project)
            object->moveToKeyList(project->keys());
}

void Object::remove() {
    if (ObjectView* live = liveView()) {
        if (auto* owner = dynamic_cast<Object*>(parent()); owner && owner->currentView())
            live->detach();
        if (isSelected())
            deselect();
    }
    delete this;
}

void Object::print(QTextStream& stream) const {
    Parent::print(stream);
    stream << className().toQString() << '\n';
}

void Object::parentChanged(Parent* newParent) {
    joinProjectKeys();
    placeView(newParent);
}

void Object::realiseView() {
    if (!mayHaveView())
        return;
    if (view_)
        updateView();
    else
        placeView(parent());
}

void Object::placeView(Parent* newParent) {
    // An object that can have no view (one of a project that draws none) has nothing to place.
    if (!mayHaveView())
        return;
    if (const Object* owner = newParent ? newParent->asObject() : nullptr;
        owner && !owner->drawsChildView(*this))
        return;
    const ProjectContext* project = owningProject();
    Settings* settings = project ? project->settings() : nullptr;
    const bool viewAll = settings ? settings->viewAll() : true;
    if (viewAll) {
        if (ObjectView* v = view())
            v->show();
    } else if (needsView()) {
        view();
    }
    if (ObjectView* live = liveView(); live && newParent) {
        if (Object* owner = newParent->asObject())
            if (ObjectView* ownerView = owner->view())
                ownerView->addChild(live);
    }
}

// ---- names and texts ----

QString Object::name() const {
    if (name_ == QLatin1String("No_name"))
        name_ = idName().toQString() + " " + QString::number(instanceNumber());
    return name_;
}

bool Object::hasDefaultName() const {
    // The name as the class answers it: some classes name their objects through another one.
    const QString given = name();
    if (given == QLatin1String("No_name"))
        return true;
    const int blank = given.lastIndexOf(QLatin1Char(' '));
    if (blank <= 0 || blank + 1 == given.size())
        return false;
    for (int i = blank + 1; i < given.size(); ++i)
        if (!given.at(i).isDigit())
            return false;
    // The name a file holds may have been made under the alias of another run, or without one.
    const QString stem = given.left(blank);
    return stem == idName().toQString() || stem == className().toQString();
}

QString Object::shownClassName() const {
    const QString alias = idName().toQString();
    return alias != className().toQString() ? alias : displayClassName().toQString();
}

ProjectContext* Object::owningProject() const {
    // A chain of parents is a tree's depth; the bound only guards against a loop in a damaged one.
    constexpr int deepest = 100000;
    int depth = 0;
    for (const Parent* up = this; up && depth < deepest; up = up->parent(), ++depth)
        if (ProjectContext* project = up->projectContext())
            return project;
    return nullptr;
}

ApplicationServices* Object::services() const {
    const ProjectContext* project = owningProject();
    return project ? project->services() : nullptr;
}

void markOwningProjectModified(Base* object) {
    if (auto* owned = dynamic_cast<Object*>(object))
        if (ProjectContext* project = owned->owningProject())
            project->markModified();
}

int Object::numberAmongSiblings() const {
    auto* owner = dynamic_cast<Object*>(const_cast<Parent*>(parent()));
    if (!owner)
        return 0;
    int number = 0;
    const auto count = [&](const std::vector<Object*>& objects) {
        for (const Object* object : objects) {
            const std::type_info* type = object->classId().type();
            if (!type || !classId().type() || *type != *classId().type())
                continue;
            ++number;
            if (object == this)
                return true;
        }
        return false;
    };
    std::vector<Object*> held;
    if (std::vector<XmlIO*>* lists = owner->containers())
        for (XmlIO* list : *lists) {
            if (!list)
                continue;
            held.clear();
            list->heldObjects(held);
            if (count(held))
                return number;
        }
    if (std::vector<XmlIO*>* loose = owner->childObjects()) {
        held.clear();
        for (XmlIO* child : *loose)
            if (auto* object = dynamic_cast<Object*>(child))
                held.push_back(object);
        if (count(held))
            return number;
    }
    return 0;
}

QString Object::shownName() const {
    if (!hasDefaultName())
        return name();
    const int number = numberAmongSiblings();
    return number > 0 ? shownClassName() + QLatin1Char(' ') + QString::number(number) : shownClassName();
}

Variant Object::summaryValue() const { return Variant(QString("")); }

String Object::hexText() const {
    const auto low = static_cast<quint32>(reinterpret_cast<std::uintptr_t>(this) & 0xffffffffu);
    return String(QString("0x%1").arg(low, 8, 16, QChar('0')));
}

String Object::keyText() const { return String(QString::number(key()) + " " + typeText().toQString()); }

String Object::translateDefaultName(const String& text) {
    static const char* const words[] = {"Abutment", "Skewback", "Span", "Ring", "Block", "Load Case", "Pier"};
    QString result = text.toQString();
    for (const char* word : words) {
        if (result.contains(QLatin1String(word))) {
            result.replace(QLatin1String(word), QCoreApplication::translate("QObject", word));
            return String(result);
        }
    }
    return text;
}

void Object::activate() {
    active_ = true;
    showView();
}

void Object::deactivate() {
    active_ = false;
    hideView();
}

bool Object::isKindOf(const Id& id) const { return classId().isA(id) && classId().name() == id.name(); }

int Object::nextInstanceNumber() { return ++instanceCounter; }

VariantsList Object::variants() const {
    VariantsList list;
    list.add(Variant(
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(static_cast<const Base*>(this)))));
    return list;
}

int Object::ownerKey() {
    const Object* owner = keyOwner();
    return owner ? owner->key() : 0;
}

bool Object::showKeyAttribute() const {
    const ProjectContext* project = owningProject();
    Settings* settings = project ? project->settings() : nullptr;
    return settings && settings->showKeys();
}

// ---- updates ----

void Object::update() {
    if (!immediateUpdate) {
        postUpdate();
        return;
    }
    if (ReadingState::isReading())
        return;
    updateView();
}

bool Object::postUpdate() {
    if (!mayQueueUpdate_)
        return false;
    updateQueue().push_back(this);
    mayQueueUpdate_ = false;
    return true;
}

bool Object::postViewUpdate() {
    if (!mayQueueViewUpdate_)
        return false;
    viewUpdateQueue().push_back(this);
    mayQueueViewUpdate_ = false;
    return true;
}

void Object::updateView() {
    if (ReadingState::isReading() || ReadingState::isPostReadRunning())
        return;
    // A project holds back its objects' views while its viewer updates are off; a view of an
    // object in no project follows its object.
    const ProjectContext* project = owningProject();
    ObjectView* live = liveView();
    if (live && (!project || project->updatesViews())) {
        live->update();
        live->refreshVisibility();
    }
}

void Object::initImmediateUpdate() {
    if (immediateUpdateInitialised)
        return;
    immediateUpdateInitialised = true;
    immediateUpdate = true;
    updateEnabled = true;
}

bool Object::isImmediateUpdate() { return immediateUpdate; }
bool Object::isUpdateEnabled() { return updateEnabled; }

void Object::beginDeferredUpdate() {
    immediateUpdate = false;
    updateEnabled = false;
}

void Object::endDeferredUpdate() {
    immediateUpdate = true;
    flushUpdates();
    flushViewUpdates();
    updateEnabled = true;
}

void Object::flushUpdates() {
    flushQueue(
        updateQueue(), flushingUpdate, [](Object& object) { object.update(); },
        [](Object& object, bool may) { object.mayQueueUpdate_ = may; });
}

void Object::flushViewUpdates() {
    flushQueue(
        viewUpdateQueue(), flushingViewUpdate, [](Object& object) { object.updateView(); },
        [](Object& object, bool may) { object.mayQueueViewUpdate_ = may; });
}

int Object::queuedUpdates() { return static_cast<int>(updateQueue().size()); }
int Object::queuedViewUpdates() { return static_cast<int>(viewUpdateQueue().size()); }

// ---- views ----

bool Object::mayHaveView() const {
    if (const ProjectContext* project = owningProject())
        return project->drawsViews();
    // Out of every project: a piece made for one that draws no views, or held by one, has none.
    constexpr int deepest = 100000;
    int depth = 0;
    for (const Parent* up = this; up && depth < deepest; up = up->parent(), ++depth)
        if (const Object* object = up->asObject(); object && object->madeWithoutViews_)
            return false;
    return true;
}

void Object::madeFor(const ProjectContext* project) { madeWithoutViews_ = project && !project->drawsViews(); }

ObjectView* Object::liveView() const { return mayHaveView() ? view_.get() : nullptr; }

ObjectView* Object::currentView() const { return liveView(); }

void Object::releaseView() { view_.reset(); }

ObjectView* Object::view() {
    if (!mayHaveView())
        return nullptr;
    if (!view_)
        createView();
    return view_.get();
}

void Object::createView() {
    if (!ViewFactory::viewsEnabled() || !mayHaveView())
        return;
    view_.reset(ViewFactory::create(*this));
}

void Object::deleteView() { releaseView(); }

bool Object::isShown() const { return view_ ? view_->isShown() : false; }

void Object::setShown(bool shown) {
    if (shown) {
        if (ObjectView* v = view())
            v->show();
    } else if (ObjectView* live = liveView()) {
        live->hide();
    }
    if (!ReadingState::isReading())
        update();
}

void Object::showView() {
    if (ObjectView* live = liveView())
        live->show();
}

void Object::hideView() {
    ObjectView* live = liveView();
    if (!live)
        return;
    if (isSelected())
        deselect();
    live->hide();
}

void Object::showAttachedView() {
    if (ObjectView* v = view())
        v->showAttached();
}

void Object::hideAttachedView() {
    ObjectView* live = liveView();
    if (!live)
        return;
    if (isSelected())
        deselect();
    live->hideAttached();
}

void Object::lockViewShown() {
    if (ObjectView* v = view())
        v->lockShown();
}

void Object::lockViewHidden() {
    if (ObjectView* live = liveView())
        live->lockHidden();
}

void Object::selectView() {
    if (ObjectView* v = view())
        v->select();
}

void Object::deselectView() {
    if (ObjectView* v = view())
        v->deselect();
}

void Object::selectInViewer() {
    if (ObjectView* live = liveView(); live && ViewFactory::viewerSelection())
        ViewFactory::viewerSelection()->add(*live);
}

void Object::deselectInViewer() {
    if (ObjectView* live = liveView(); live && ViewFactory::viewerSelection())
        ViewFactory::viewerSelection()->remove(*live);
}

bool Object::isSelected() const { return view_ ? view_->isSelected() : false; }

int Object::select() {
    Object* owner = selectionOwner();
    if (!owner)
        return 2;
    if (owner != this)
        return owner->select();
    // Only an object of a project can be selected: the selection is its project's.
    const ProjectContext* project = owningProject();
    if (!project || !project->selection().select(this))
        return 4;
    selectView();
    return 0;
}

bool Object::deselect() {
    Object* owner = selectionOwner();
    if (!owner)
        return false;
    // The selection holds the owner, as select put it there.
    if (owner != this)
        return owner->deselect();
    if (Selection* selection = Selection::holding(*this); selection && selection->deselect(this)) {
        deselectView();
        return true;
    }
    diagnostic("this object was not deselected from the kfx::Selection", "kfx::Object::deselect", __LINE__,
               __FILE__);
    return false;
}

} // namespace kfx
