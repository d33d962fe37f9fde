#pragma once

#include "geometry/BoundingBox.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/NodeFactory.h"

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

protected:
    ProjectRoot() = default;
    ProjectRoot(const ProjectRoot&) = default;
    ProjectRoot& operator=(const ProjectRoot&) = default;
    ~ProjectRoot() = default;

private:
    NodeFactory plainNodes_;
};

} // namespace kfx
