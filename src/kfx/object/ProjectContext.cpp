#include "kfx/object/ProjectContext.h"

#include "kfx/selection/Selection.h"

namespace kfx {

ProjectContext::ProjectContext() : selection_(std::make_unique<Selection>()) {}

ProjectContext::ProjectContext(const ProjectContext& other)
    : services_(other.services_), selection_(std::make_unique<Selection>()) {}

ProjectContext& ProjectContext::operator=(const ProjectContext& other) {
    services_ = other.services_;
    return *this;
}

ProjectContext::~ProjectContext() = default;

} // namespace kfx
