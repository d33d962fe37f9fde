#include "kfx/app/Project.h"

#include "kfx/app/Application.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/XmlIO.h"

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
}

Project::~Project() {
    if (Application::exists() && Application::instance()->project() == this)
        Application::instance()->releaseProject();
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

bool Project::isReading() { return reading; }
void Project::setReading(bool on) { reading = on; }
bool Project::isPostReadRunning() { return postReadRunning; }
void Project::setPostReadRunning(bool on) { postReadRunning = on; }

} // namespace kfx
