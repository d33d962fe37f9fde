#pragma once

namespace kfx {

class ApplicationServices;
class Settings;

/// The project as the objects it holds see it: the root of their chain of parents, through which
/// they reach the application's services (messages, the log) and mark their own project modified.
/// An object gets its project when a container takes it in (Object::owningProject). The project
/// implements it; the application that holds the project sets its services.
class ProjectContext {
public:
    /// The services of the application that holds the project; null when none does (a project made
    /// before the application, library tests): nothing is then logged or shown.
    ApplicationServices* services() const { return services_; }
    void setServices(ApplicationServices* services) { services_ = services; }
    /// The preferences of the application that holds the project; null when none does.
    Settings* settings() const;
    /// Marks the project modified; nothing while a file is read into it.
    virtual void markModified() = 0;
    /// Whether the project redraws the views of its objects.
    virtual bool updatesViews() const = 0;

protected:
    ProjectContext() = default;
    ProjectContext(const ProjectContext&) = default;
    ProjectContext& operator=(const ProjectContext&) = default;
    ~ProjectContext() = default;

private:
    ApplicationServices* services_ = nullptr;
};

} // namespace kfx
