#pragma once

#include "geometry/BoundingBox.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/NodeFactory.h"

#include <memory>

namespace kfx {

class Part;
class Shape;

/// The project as the parts, shapes and geometry management see it: the root that holds the
/// top-level parts and the part of the construction lines, with the model's box. The project
/// implements it; an object finds its own through Object::owningProjectAs<ProjectRoot>().
class ProjectRoot : public ProjectContext {
public:
    /// The top-level parts, owned by the project.
    virtual Container<Part>& topLevelParts() = 0;
    /// The part that holds the construction lines, made when there is none.
    virtual Part* constructionLinesPart() = 0;
    /// The part, when there is one; makes nothing.
    virtual Part* constructionLinesPartIfAny() const = 0;
    virtual void removeConstructionLine(Shape* line) = 0;
    /// The box of the top-level parts as last computed.
    virtual BoundingBox& boundingBox() = 0;
    /// Whether the geometry manager keeps quiet about lines it could not split.
    virtual bool suppressesSplitMessages() const = 0;
    /// The factory of the nodes the project's regions are filled with; plain nodes unless the
    /// project's analysis layer makes its own.
    virtual NodeFactory& nodeFactory() { return plainNodes_; }
    /// The manager of this project's geometry edits, of the project's analysis layer, made on
    /// first use. Every edit of the project goes through it; no other project's edits reach it.
    GeometryManager& geometryManager();
    /// The manager, when one was made; makes none.
    GeometryManager* geometryManagerIfAny() const { return geometryManager_.get(); }

protected:
    ProjectRoot() = default;
    /// A copy has a manager of its own, made when it is first asked for.
    ProjectRoot(const ProjectRoot& other) : ProjectContext(other), plainNodes_(other.plainNodes_) {}
    ProjectRoot& operator=(const ProjectRoot& other) {
        ProjectContext::operator=(other);
        plainNodes_ = other.plainNodes_;
        return *this;
    }
    ~ProjectRoot() = default;
    /// A new manager of the project's analysis layer; a plain one here. Not called while the
    /// project is being built or destroyed.
    virtual std::unique_ptr<GeometryManager> newGeometryManager() {
        return std::make_unique<GeometryManager>();
    }

private:
    NodeFactory plainNodes_;
    std::unique_ptr<GeometryManager> geometryManager_;
};

} // namespace kfx
