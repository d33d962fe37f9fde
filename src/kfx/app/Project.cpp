#include "kfx/app/Project.h"

#include "kfx/app/Application.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"

#include "kfx/object/ObjectView.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Ownership.h"
#include <QDomDocument>
#include <exception>

namespace kfx {

namespace {
bool reading = false;
bool postReadRunning = false;
} // namespace

KFX_DEFINE_OBJECT(Project, Object)

void Project::describeAttributes(AttributeSet&) {}

Project::Project() {
    XmlIO::initIgnoredProperties();
    XmlIO::initPolygonAliases();
    containers_.push_back(&spatialValues);
}

Project::~Project() {
    if (Application::exists() && Application::instance()->project() == this)
        Application::instance()->releaseProject();
    spatialValues.deleteAll();
    containers_.clear();
}

void Project::enableUpdateViewer() {
    viewerUpdates_ = true;
    update();
}

void Project::markModified() {
    if (reading || !Application::exists())
        return;
    if (Project* project = Application::instance()->project())
        project->setModified(true);
}

bool Project::readXml(const QDomElement& element, bool reportUnknown) {
    const bool ok = Object::readXml(element, reportUnknown);
    XmlIO::applyGlobalOverrides(SearchKey::instance().oldKey(key()));
    return ok;
}

namespace {
// Clears the reading state however reading ends.
struct ReadingScope {
    ReadingScope() {
        reading = true;
        Object::armZeroKeyWarning(true);
    }
    ~ReadingScope() {
        reading = false;
        postReadRunning = false;
        Object::armZeroKeyWarning(false);
        SearchKey::instance().clear();
        SearchAttributeList::instance().clear();
    }
};
} // namespace

namespace {
// Builds with checks on verify after every read that each object has exactly one owner. A fault is
// reported and fails the read; it never stops the program.
bool checkOwnership(Object& root) {
    if (!ownershipCheckedAfterRead())
        return true;
    const QStringList faults = ownershipFaults({&root}, root.parent());
    for (const QString& fault : faults) {
        XmlAttrib::reportFailure(QStringLiteral("Ownership after reading: ") + fault);
        if (Application::exists())
            Application::instance()->log(QStringLiteral("Ownership after reading: ") + fault);
    }
    return faults.isEmpty();
}
} // namespace

bool Project::readTree(Object& root, const QDomElement& element) {
    ReadingScope scope;
    try {
        root.readXml(element, true);
        root.applyXml();
        if (XmlIO::hasPropertyOverrides())
            root.applyOverrides();
        reading = false;
        postReadRunning = true;
        root.updateAll();
        root.postReadAll();
        postReadRunning = false;
        List::instance().renumber();
        return checkOwnership(root);
    } catch (const std::exception& e) {
        if (Application::exists())
            Application::instance()->log(
                QString("The file could not be read: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        if (Application::exists())
            Application::instance()->log("The file could not be read.");
    }
    List::instance().renumber();
    return false;
}

QDomElement Project::writeTree(Object& root, QDomDocument& document) {
    XmlIO::WriteSession session;
    QDomNode none = document;
    const QDomElement element = root.xmlElement(document, none, false);
    SearchAttributeList::instance().clear();
    return element;
}

bool Project::isReading() { return reading; }
void Project::setReading(bool on) { reading = on; }
bool Project::isPostReadRunning() { return postReadRunning; }
void Project::setPostReadRunning(bool on) { postReadRunning = on; }

} // namespace kfx
