#include "kfx/app/Project.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/TestInformation.h"
#include "kfx/app/XmlIOConverter.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/Node.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Ownership.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Shape.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

namespace kfx {

namespace {

const QString projectClass = QStringLiteral("kfx::Project");
const QString projectTag = QStringLiteral("kfx_Project");

ProjectInterface& headlessInterface() {
    static ProjectInterface none;
    return none;
}
ProjectInterface* installedInterface = nullptr;

QString projectTr(const char* text) { return QCoreApplication::translate("kfx::Project", text); }

/// Takes every element out of the container without deleting it.
template <class T> void emptyContainer(BaseContainer<T>* container) {
    if (!container)
        return;
    const std::vector<T*> held = container->elements();
    for (T* element : held)
        if (element)
            while (container->remove(element)) {
            }
}

/// Whether the object is still registered (alive): in the project's key list, or among the objects
/// in no project (where one that was never asked for its key may still be); never dereferences it.
bool alive(const Project& project, const Object* object) {
    return object && (project.keys()->key(object) != 0 || List::unplaced()->key(object) != 0);
}
} // namespace

KFX_DEFINE_OBJECT(Project, Object)

namespace {
/// The title: written when it is not the new project's; a file without it keeps the title the
/// levels above read (a plane project's "Name"), or the new project's.
class TitleAttribute : public XmlAttribute<Project, QString> {
public:
    using XmlAttribute<Project, QString>::XmlAttribute;
    bool setToDefault(Base*, bool) override { return true; }
};
} // namespace

void Project::describeAttributes(AttributeSet& lists) {
    auto* title =
        new TitleAttribute(AttributeAccess<Project, QString>::getter(&Project::title),
                           AttributeAccess<Project, QString>::setter(&Project::setTitle), "t", projectTag);
    title->setDefault(Variant(QStringLiteral("New Project")));
    lists.xml.push_back(title);
    lists.pe.push_back(new PEAttribute<Project, QString>(
        &Project::title, &Project::setTitle, "Project Name", "2",
        "A title for this project.<br/><br/><i>Note: this does not have to be the same as the 'save name' of "
        "the file.</i>"));
    lists.xml.push_back(new XmlAttributePointerDirect<Project, Part>(&Project::constructionLinesPart_,
                                                                     "constructionLinesPart", projectTag));
}

Project::Project()
    : testInformation_(std::make_unique<TestInformation>(this)),
      history_(std::make_unique<ActionsStack>(this)) {
    parent(nullptr);
    XmlIO::initIgnoredProperties();
    XmlIO::initPolygonAliases();
    containers_.push_back(&spatialValues);
    // A new project starts a new output; an undo snapshot reopened in the shown project's place
    // (made while the shown project's history reads it) is the same project. The pane is not
    // cleared when a project ends: that would take the messages of the open that replaced it, or
    // of a failed open.
    Application* application = Application::instance();
    const Project* shown = application ? application->project() : nullptr;
    if (!shown || !shown->isSnapshotting())
        Application::messenger().clearOutput();
    if (application)
        application->takeIn(*this);
}

Project::~Project() {
    destroying_ = true;
    selection().clear();
    deleteConstructionLines();
    deleteParts();
    looseObjects_.clear();
    constructionLinesPart_ = nullptr;
    std::vector<Part*> looseParts;
    for (auto& owned : ownedLoose_)
        if (dynamic_cast<Part*>(owned.get()))
            looseParts.push_back(static_cast<Part*>(owned.release()));
    deletePartsWithShapes(looseParts);
    ownedLoose_.clear();
    // The application that took the project in, if it is still there: a project made before the
    // application, or outliving it, has none and belongs to no window.
    Application* holder = application();
    if (holder && holder->project() == this)
        holder->releaseProject();
    // The history of a project ends with it (one an undo snapshot took over went with that).
    history_->clear();
    spatialValues.deleteAll();
    containers_.clear();
    // Points and lines that shapes let go of outside any part go once nothing uses them.
    if (GeometryManager* manager = geometryManagerIfAny())
        manager->releaseOrphans();
    // So do those that went to no project's keeper, having lost their way to this project's parts
    // while these were taken apart before it closed.
    GeometryManager::releaseOrphansOfNoProject();
    // Objects the project does not own may still name it as parent: those made while it was open
    // and then kept by another project, or by nothing. They lose the link rather than keep one to
    // a deleted project, which saving them would follow.
    for (const List* objects : {keys().get(), List::unplaced().get()})
        for (Object* object : objects->objects())
            if (object != this && object->parent() == static_cast<Parent*>(this)) {
                forgetProvisionalParent(*object);
                object->clearParent();
            }
    // What outlives the project is in no project from now on: its key list goes with the project.
    if (keys() != List::unplaced())
        for (Object* object : keys()->objects())
            if (object != this)
                object->leaveProjectKeys();
    if (holder)
        holder->letGo(*this);
}

void Project::print(QTextStream& stream) const {
    Object::print(stream);
    stream << className().toQString() << '\n';
}

Application* Project::application() const { return dynamic_cast<Application*>(services()); }

void Project::close() {
    selection().clear();
    if (Application* holder = application(); holder && holder->project() == this)
        holder->setProject(nullptr);
    else
        delete this;
}

void Project::setCurrent() {
    if (Application* holder = application())
        holder->setProject(this);
}

void Project::forEachShape(void (Shape::*f)()) {
    for (Part* part : parts.elements())
        if (part)
            part->forEachShapeRecursive(f);
}

void Project::forEachShape(void (Shape::*f)() const) const {
    for (Part* part : parts.elements())
        if (part)
            static_cast<const Part*>(part)->forEachShapeRecursive(f);
}

void Project::hideViewer() { forEachShape(static_cast<void (Shape::*)()>(&Object::hideView)); }

void Project::updateView() {
    for (Part* part : parts.elements())
        if (part)
            part->forAllRecursive(static_cast<void (Part::*)()>(&Object::update));
    forEachShape(static_cast<void (Shape::*)()>(&Object::updateView));
    // The construction lines sit in a part of their own outside `parts`: a view made while the
    // file was read takes its line's ends only here.
    if (constructionLinesPart_)
        constructionLinesPart_->forEachShapeRecursive(static_cast<void (Shape::*)()>(&Object::updateView));
}

void Project::activate() {
    if (!isActive())
        Object::activate();
}

void Project::deactivate() {
    if (isActive())
        Object::deactivate();
}

// ---- state ----

void Project::enableUpdateViewer() {
    viewerUpdates_ = true;
    update();
}

void Project::markModified() {
    if (!ReadingState::isReading())
        setModified(true);
}

bool& Project::askBeforeUnlocking() {
    static bool ask = true;
    return ask;
}

void Project::setLocked(bool locked) {
    locked_ = locked;
    if (locked) {
        showSolved();
        return;
    }
    if (Application* holder = application())
        holder->keepSelectionForReturn(*this);
    reset();
}

void Project::reset() {
    shownInterface().showSolvedState(false);
    if (onReset)
        onReset();
}

void Project::realiseViews() {
    if (!drawsViews())
        return;
    struct Placed {
        Object* object;
        int depth;
    };
    std::vector<Placed> mine;
    std::vector<Object*> held = keys()->objects();
    // Objects never asked for their key may not have left the list of objects in no project.
    for (Object* object : List::unplaced()->objects())
        if (object->owningProject() == this)
            held.push_back(object);
    for (Object* object : held) {
        if (object == this || object->owningProject() != this)
            continue;
        int depth = 0;
        for (const Parent* up = object->parent(); up && up != this; up = up->parent())
            ++depth;
        mine.push_back({object, depth});
    }
    // A view hangs under its parent's view: parents first, and in key order among equals.
    std::stable_sort(mine.begin(), mine.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    for (const Placed& placed : mine)
        placed.object->realiseView();
    // An object taken out of the model before it had a view (a solid a solve set aside for its
    // pieces) stays out of sight: deactivating hid only the views it had then, and a view made
    // now starts shown, and could be picked.
    for (const Placed& placed : mine)
        if (!placed.object->isActive())
            placed.object->hideView();
}

void Project::showSolved() {
    shownInterface().showSolvedState(true);
    if (onSolved)
        onSolved();
}

bool Project::askToUnlock(bool& unlocked) {
    unlocked = false;
    if (!locked_)
        return false;
    ApplicationServices* app = services();
    const bool quiet = !app || ApplicationServices::silentMode() || app->hasExpectedAnswer();
    if (askBeforeUnlocking() && !quiet) {
        // Yes, Yes (do not ask again), No; No is also the answer of a closed box.
        const int answer = app->messageBoxWithButtons(
            projectTr("This project is locked, do you want to unlock it?"), WarningMessage, projectTr("Yes"),
            "  " + projectTr("Yes (do not ask again)") + "  ", projectTr("No"), 0, 2);
        if (answer != 0 && answer != 1)
            return true;
        if (answer == 1)
            askBeforeUnlocking() = false;
    } else if (quiet && app) {
        app->log(QStringLiteral("[[ Project is unlocked ]]\n"));
    }
    locked_ = false;
    if (Application* holder = application())
        holder->keepSelectionForReturn(*this);
    reset();
    unlocked = true;
    return false;
}

void Project::updateBoundingBox() {
    boundingBox_.reset();
    for (Part* part : parts.elements()) {
        if (!part)
            continue;
        part->computeBoundingBox();
        if (const BoundingBox* box = part->boundingBox())
            boundingBox_.addBox(*box);
    }
    if (boundingBox_.isEmpty())
        characteristicLength_ = 1.0;
    else
        characteristicLength_ = std::sqrt(boundingBox_.width() * boundingBox_.width() +
                                          boundingBox_.height() * boundingBox_.height());
}

double Project::characteristicLength() const {
    return characteristicLength_ == 0.0 ? 1.0 : characteristicLength_;
}

bool Project::isTwoDimensional() {
    for (Part* part : parts.elements()) {
        if (!part)
            continue;
        bool plane = part->isInXYPlane();
        if (plane)
            plane = part->allTrueRecursive(&Part::isInXYPlane);
        if (!plane)
            return false;
    }
    return true;
}

Part* Project::findZone(const QString&) { return nullptr; }

QString Project::objectLink(const Object& object, const QString& text) {
    return kfx::objectLink(object, text);
}

void Project::objectLinkActivated(const QString& link) {
    Object* target = nullptr;
    if (link.startsWith(objectLinkScheme())) {
        bool number = false;
        const int key = link.mid(objectLinkScheme().size()).toInt(&number);
        if (number && key > 0)
            target = objectOfKey(key);
    } else {
        target = findZone(link);
    }
    if (!target)
        return;
    Selection& selected = selection();
    selected.clear();
    selected.setChangePending(true);
    target->select();
    selected.hasChanged();
}

QString Project::shownName() const {
    if (!hasDefaultName())
        return name();
    return title_.trimmed().isEmpty() ? projectTr("Project") : title_;
}

Node* Project::createNode() { return new Node(); }

Part* Project::constructionLinesPart() {
    if (constructionLinesPart_)
        return constructionLinesPart_;
    auto* part = new Part();
    part->parent(this);
    constructionLinesPart_ = part;
    ownedLoose_.emplace_back(part);
    looseObjects_.push_back(part);
    return part;
}

void Project::addConstructionLine(Shape* line) {
    if (!line)
        return;
    Part* part = constructionLinesPart();
    part->addShape(line);
}

void Project::removeConstructionLine(Shape* line) {
    if (line && constructionLinesPart_)
        constructionLinesPart_->removeChild(line);
}

namespace {
// Collects the lines, shapes and points held by the part and its sub-parts, each once.
void collectShapes(Part& part, std::vector<Shape*>& lines, std::vector<Shape*>& points,
                   std::unordered_set<const Shape*>& seen) {
    for (Container<Shape>* c : {part.linesContainer(), part.shapesContainer()})
        if (c)
            for (Shape* s : c->elements())
                if (s && seen.insert(s).second)
                    lines.push_back(s);
    if (part.pointsContainer())
        for (Shape* s : part.pointsContainer()->elements())
            if (s && seen.insert(s).second)
                points.push_back(s);
    if (part.partsContainer())
        for (Part* sub : part.partsContainer()->elements())
            if (sub)
                collectShapes(*sub, lines, points, seen);
}
} // namespace

void Project::deletePartsWithShapes(const std::vector<Part*>& top) {
    std::vector<Shape*> lines;
    std::vector<Shape*> points;
    std::unordered_set<const Shape*> seen;
    std::unordered_set<const Part*> distinct;
    std::vector<Part*> doomed;
    for (Part* p : top)
        if (p && distinct.insert(p).second && alive(*this, p)) {
            collectShapes(*p, lines, points, seen);
            doomed.push_back(p);
        }
    if (doomed.empty())
        return;
    // Nothing selected of their project stays selected.
    for (Part* p : doomed)
        if (const ProjectContext* project = p->owningProject()) {
            project->selection().clear();
            break;
        }
    // Parts first: they let go of their points and lines. Lines then delete the points only
    // they hold; the points still registered are deleted last.
    for (Part* p : doomed)
        if (alive(*this, p))
            delete p;
    for (Shape* s : lines)
        if (alive(*this, s))
            delete s;
    for (Shape* s : points)
        if (alive(*this, s))
            delete s;
}

void Project::deleteParts() {
    const std::vector<Part*> top = parts.elements();
    emptyContainer(&parts);
    deletePartsWithShapes(top);
}

void Project::deleteConstructionLines() {
    Part* part = constructionLinesPart_;
    if (!part)
        return;
    std::vector<Shape*> lines;
    std::vector<Shape*> points;
    std::unordered_set<const Shape*> seen;
    collectShapes(*part, lines, points, seen);
    if (lines.empty() && points.empty())
        return;
    selection().clear();
    for (Container<Shape>* c : {part->linesContainer(), part->shapesContainer(), part->pointsContainer()})
        emptyContainer(c);
    for (Shape* s : lines)
        if (alive(*this, s)) {
            s->clearParent();
            delete s;
        }
    for (Shape* s : points)
        if (alive(*this, s)) {
            s->clearParent();
            delete s;
        }
}

void Project::setReportData(std::unique_ptr<ReportData> data) { reportData_ = std::move(data); }
void Project::setConverter(std::unique_ptr<XmlIOConverter> converter) { converter_ = std::move(converter); }

void Project::log(const QString& text) const {
    if (ApplicationServices* services = this->services())
        services->log(text);
}

void Project::showProgressText(const QString& text) const {
    if (!text.isEmpty())
        shownInterface().showProgressText(text);
}

void Project::setInterface(ProjectInterface* view) { installedInterface = view; }
ProjectInterface& Project::interface() {
    return installedInterface ? *installedInterface : headlessInterface();
}

ProjectInterface& Project::shownInterface() const { return drawsViews() ? interface() : headlessInterface(); }

// ---- XML level ----

template <class F> void Project::forEachHeld(F f) {
    for (std::size_t i = 0; i < containers_.size(); ++i)
        if (XmlIO* c = containers_[i])
            f(c);
    for (std::size_t i = 0; i < looseObjects_.size(); ++i)
        if (XmlIO* o = looseObjects_[i])
            f(o);
}

QDomElement Project::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    QDomElement objectLevel = Object::xmlElement(document, given, false);
    if (objectLevel.tagName().isEmpty())
        return objectLevel;
    QDomElement element = document.createElement(projectTag);
    element.appendChild(objectLevel);
    writeAttributes(element, *this, projectClass, staticXmlAttributes());
    for (XmlIO* c : containers_) {
        if (!c || (c->isContainer() && c->isEmpty()))
            continue;
        element.appendChild(c->xmlElement(document, given, false));
    }
    for (XmlIO* o : looseObjects_) {
        if (!o)
            continue;
        const QDomElement written = o->xmlElement(document, given, false);
        if (!written.isNull() && !written.tagName().isEmpty())
            element.appendChild(written);
    }
    return element;
}

namespace {
/// The overrides given without a key apply to the project read: they are bound to its file key.
void bindGlobalOverrides(const Object& project) {
    if (ReadContext* read = ReadContext::current())
        read->propertyOverrides().applyGlobalOverrides(read->searchKey().fileKeyOf(&project));
}
} // namespace

bool Project::readXml(const QDomElement& given, bool reportUnknown) {
    beforeReadAll();
    const QDomElement element = XmlIO::findElement(projectTag, given);
    if (element.isNull()) {
        // Not a project element: the object level alone (a plain object tree read by readTree).
        const bool ok = Object::readXml(given, reportUnknown);
        bindGlobalOverrides(*this);
        return ok;
    }
    readAttributes(element, *this, projectClass, projectClass, staticXmlAttributes(), projectValues_,
                   reportUnknown, QString());
    const QDomElement first = element.firstChildElement();
    QDomElement rest = first.nextSiblingElement();
    bool result = false;
    if (!first.isNull() && XmlIO::findContainer(&containers_, String(first.tagName())) != containers_.end()) {
        XmlIO::reportUnrecognizedProperty(projectClass, QStringLiteral("kfx_Object"),
                                          QStringLiteral("missing, defaults used"));
        result = Object::readXml(QDomElement(), true);
        rest = first;
    } else {
        result = Object::readXml(first, true);
    }
    bindGlobalOverrides(*this);
    looseObjects_.clear();
    for (QDomElement sibling = rest; !sibling.isNull(); sibling = sibling.nextSiblingElement()) {
        auto container = XmlIO::findContainer(&containers_, String(sibling.tagName()));
        if (container != containers_.end()) {
            (*container)->readXml(sibling, true);
            continue;
        }
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        Object* object = Prototype::instance().create(className);
        if (object && dynamic_cast<Project*>(object)) {
            // A project inside a project would become a second root: never kept.
            delete object;
            object = nullptr;
        }
        if (!object) {
            detail::reportSkippedElement(projectTag, sibling.tagName(),
                                         QStringLiteral("unknown class, element skipped"),
                                         "Project::readXml");
            continue;
        }
        object->readXml(sibling, true);
        ownedLoose_.emplace_back(object);
        looseObjects_.push_back(object);
    }
    return result;
}

void Project::checkConstructionLinesPart() {
    // The pointer must name one of the loose parts; anything else is not the construction part.
    if (constructionLinesPart_) {
        bool loose = false;
        for (XmlIO* o : looseObjects_)
            loose = loose || o == static_cast<XmlIO*>(constructionLinesPart_);
        if (!loose) {
            XmlAttrib::reportFailure(
                QStringLiteral("Attribute \"constructionLinesPart\" of kfx::Project names no part of the "
                               "project's construction lines; it was ignored"));
            constructionLinesPart_ = nullptr;
        }
    }
}

void Project::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, projectClass, projectValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, projectClass);
    Object::enterTreePass(pass, read);
    if (pass == TreePass::BeforeRead)
        forEachHeld([](XmlIO* x) { x->beforeRead(); });
}

void Project::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Object::forEachInTreePass(pass, visit);
    if (pass == TreePass::BeforeRead)
        return;
    forEachHeld([&visit](XmlIO* x) { visit(*x); });
}

void Project::leaveTreePass(TreePass pass, ReadContext& read) {
    Object::leaveTreePass(pass, read);
    if (pass == TreePass::Apply)
        checkConstructionLinesPart();
    else if (pass == TreePass::Update)
        shownInterface().refreshAfterOpen();
}

namespace {
// The read's passes from its reading pass on; its flags are clear however it ends (the context
// may be the caller's, and read again).
struct ReadingScope {
    explicit ReadingScope(ReadContext& read) : read_(read) {
        read.setReading(true);
        read.armZeroKeyWarning(true);
    }
    ~ReadingScope() {
        read_.setReading(false);
        read_.setPostReadRunning(false);
    }
    ReadContext& read_;
};
} // namespace

namespace {
// Builds with checks on verify after every read that each object has exactly one owner. A fault is
// reported and fails the read; it never stops the program.
bool checkOwnership(Object& root, ApplicationServices* services) {
    if (!ownershipCheckedAfterRead())
        return true;
    const QStringList faults = ownershipFaults({&root}, root.parent());
    for (const QString& fault : faults) {
        XmlAttrib::reportFailure(QStringLiteral("Ownership after reading: ") + fault);
        if (services)
            services->log(QStringLiteral("Ownership after reading: ") + fault);
    }
    return faults.isEmpty();
}
} // namespace

bool Project::readTree(Object& root, const QDomElement& element, const PropertyOverrides* overrides) {
    ReadContext read(overrides ? *overrides : PropertyOverrides());
    return readTree(root, element, read);
}

bool Project::readTree(Object& root, const QDomElement& element, ReadContext& read) {
    // The objects read register in the list of the root's project (of objects in no project when
    // the root is in none), and get their file keys back there.
    read.setKeys(root.sharedKeyList());
    const ReadContext::Running running(read);
    ReadingScope scope(read);
    // A tree read into an object no project holds yet reports where its reader sends the read's
    // messages; to no one without that.
    ApplicationServices* services = root.services();
    if (!services)
        services = read.messages();
    const ReadMessages messages(read, services);
    try {
        root.readXml(element, true);
        root.applyXml(read);
        if (read.propertyOverrides().hasPropertyOverrides()) {
            root.applyOverrides(read);
            read.propertyOverrides().judgePropertyOverrides(read.searchKey());
        }
        read.setReading(false);
        read.setPostReadRunning(true);
        root.runTreePass(TreePass::Update, read);
        root.runTreePass(TreePass::PostRead, read);
        read.setPostReadRunning(false);
        read.keys()->renumber(read.searchKey(), read.messages());
        return checkOwnership(root, services);
    } catch (const std::exception& e) {
        if (services)
            services->log(QString("The file could not be read: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        if (services)
            services->log("The file could not be read.");
    }
    read.keys()->renumber(read.searchKey(), read.messages());
    return false;
}

QDomElement Project::writeTree(Object& root, QDomDocument& document) {
    XmlIO::WriteSession session;
    QDomNode none = document;
    return root.xmlElement(document, none, false);
}

bool Project::isReading() { return ReadingState::isReading(); }
bool Project::isPostReadRunning() { return ReadingState::isPostReadRunning(); }
bool Project::geometryUpdatesEnabled() { return !ReadingState::isReading(); }
bool Project::isSnapshotting() const { return history_->isSnapshotting(); }

void Project::exchangeHistory(Project& other) {
    std::swap(history_, other.history_);
    history_->setProject(this);
    other.history_->setProject(&other);
}

} // namespace kfx
