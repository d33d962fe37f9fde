#pragma once

#include "eng/Application.h"

#include <utility>

namespace ult {

/// The application object of the ultimate-limit layer: the settings level "ult" and the solve of
/// the current project that the command line asks for.
class Application : public eng::Application {
public:
    template <class... Args>
    explicit Application(Args&&... args) : eng::Application(std::forward<Args>(args)...) {
        started();
    }
    ~Application() override = default;

    /// Solves the current project (below); kfx::Exception when there is none.
    kfx::SolveResult solveProject(QString* resultText, kfx::Feedback* feedback = nullptr) override;
    /// Runs the solver on the ultimate-limit project given, synchronously, and answers its
    /// result; the result text receives the project's result text. A solve in which no load case
    /// converged has no answer. Throws kfx::Exception when the project is not an ultimate-limit one.
    kfx::SolveResult solveProject(kfx::Project& project, kfx::Feedback* feedback,
                                  QString* resultText = nullptr) override;

private:
    /// Registers the ultimate-limit classes and selects the "ult" settings level.
    void started();
};

} // namespace ult
