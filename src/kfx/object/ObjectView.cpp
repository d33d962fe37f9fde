#include "kfx/object/ObjectView.h"

#include "kfx/object/Id.h"
#include "kfx/object/Object.h"

#include <map>

namespace kfx {

namespace {
std::map<std::type_index, ViewFactory::Maker>& makers() {
    static auto* table = new std::map<std::type_index, ViewFactory::Maker>();
    return *table;
}
ViewerSelection* theViewerSelection = nullptr;
std::unique_ptr<LoadRange>& installedLoadRange() {
    static std::unique_ptr<LoadRange> range;
    return range;
}
// Scene views are made only once an application object exists.
bool viewsOn = false;
} // namespace

void ViewFactory::registerView(std::type_index type, Maker maker) {
    if (maker)
        makers()[type] = std::move(maker);
    else
        makers().erase(type);
}

ObjectView* ViewFactory::create(Object& object) {
    if (makers().empty() || !object.mayHaveView())
        return nullptr;
    // The object's own class first, then its bases as the class-base table records them. The
    // class name builds the class's entry (and its bases') when no object of it asked before, as
    // in a constructor that makes its view.
    object.className();
    const std::type_info* type = &typeid(object);
    for (int guard = 0; type && guard < 64; ++guard) {
        const auto it = makers().find(std::type_index(*type));
        if (it != makers().end())
            return it->second(object);
        type = Id::baseOf(type);
    }
    return nullptr;
}

void ViewFactory::clear() {
    makers().clear();
    installedLoadRange().reset();
}

bool ViewFactory::viewsEnabled() { return viewsOn; }
void ViewFactory::setViewsEnabled(bool enabled) { viewsOn = enabled; }

void ViewFactory::setViewerSelection(ViewerSelection* selection) { theViewerSelection = selection; }
ViewerSelection* ViewFactory::viewerSelection() { return theViewerSelection; }

void ViewFactory::setLoadRange(std::unique_ptr<LoadRange> range) { installedLoadRange() = std::move(range); }
LoadRange* ViewFactory::loadRange() { return installedLoadRange().get(); }

} // namespace kfx
