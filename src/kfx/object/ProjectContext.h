#pragma once

#include <memory>

namespace kfx {

class ApplicationServices;
class Settings;
class Selection;
class List;

/// The project as the objects it holds see it: the root of their chain of parents, through which
/// they reach the application's services (messages, the log), their project's selection, and mark
/// their own project modified. An object gets its project when a container takes it in
/// (Object::owningProject). The project implements it; the application that holds the project
/// sets its services.
class ProjectContext {
public:
    /// The services of the application that holds the project; null when none does (a project made
    /// before the application, library tests): nothing is then logged or shown.
    ApplicationServices* services() const { return services_; }
    void setServices(ApplicationServices* services) { services_ = services; }
    /// The preferences of the application that holds the project; null when none does.
    Settings* settings() const;
    /// What the user selected of this project; every project has its own.
    Selection& selection() const { return *selection_; }
    /// Marks the project modified; nothing while a file is read into it.
    virtual void markModified() = 0;
    /// Whether the project redraws the views of its objects.
    virtual bool updatesViews() const = 0;
    /// Whether the project's objects have views at all: false for a project read without them (the
    /// copy a window's solve works on), whose objects never make, change or find a view, on
    /// whichever thread they are.
    bool drawsViews() const { return drawsViews_; }
    void setDrawsViews(bool draws) { drawsViews_ = draws; }
    /// The project's key list: the keys of the objects it holds, apart from those of every other
    /// project (a project made while a tree is read shares the read's). It lives while the project
    /// or any object registered in it does.
    const std::shared_ptr<List>& keys() const { return keys_; }

protected:
    ProjectContext();
    /// A copy has the services of the original, an empty selection and a key list of its own.
    ProjectContext(const ProjectContext& other);
    ProjectContext& operator=(const ProjectContext& other);
    ~ProjectContext();

private:
    ApplicationServices* services_ = nullptr;
    std::unique_ptr<Selection> selection_;
    std::shared_ptr<List> keys_;
    bool drawsViews_ = true;
};

} // namespace kfx
