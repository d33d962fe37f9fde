#pragma once

namespace kfx {
class Project;
}

namespace ovk {

/// The interface of every view fed by the model (the property editor, the geometry editor, the
/// explorers). A second base of its implementers, after their widget base; the main form keeps
/// a list of them and drives them when it is bound to a project, retranslated or refreshed.
class ModelViewer {
public:
    explicit ModelViewer(kfx::Project* project = nullptr) : project(project) {}
    virtual ~ModelViewer() = default;

    /// Translates the visible texts again.
    virtual void resetUi() = 0;
    /// Re-reads the values shown, keeping the structure.
    virtual void refresh() {}
    /// Rebuilds the view from the project and the selection.
    virtual void update() {}
    virtual bool isVisible() const { return false; }

    /// Binds the view to a project (null: none) and updates it.
    void setProject(kfx::Project* p) {
        project = p;
        update();
    }

    /// The project the form is bound to; not owned.
    kfx::Project* project = nullptr;
};

} // namespace ovk
