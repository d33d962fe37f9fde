#include "kfx/object/ProjectContext.h"

#include "kfx/object/List.h"
#include "kfx/object/ReadContext.h"
#include "kfx/selection/Selection.h"

namespace kfx {

namespace {
// A project read as an object of a tree being read is numbered with the tree: it takes the read's
// list, so that the file's keys and references reach it. Any other project has a list of its own.
std::shared_ptr<List> listOfNewProject() {
    if (const ReadContext* read = ReadContext::current())
        return read->keys();
    return std::make_shared<List>();
}
} // namespace

ProjectContext::ProjectContext() : selection_(std::make_unique<Selection>()), keys_(listOfNewProject()) {}

ProjectContext::ProjectContext(const ProjectContext& other)
    : services_(other.services_), selection_(std::make_unique<Selection>()), keys_(listOfNewProject()) {}

ProjectContext& ProjectContext::operator=(const ProjectContext& other) {
    services_ = other.services_;
    return *this;
}

ProjectContext::~ProjectContext() = default;

} // namespace kfx
