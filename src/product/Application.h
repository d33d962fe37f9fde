#pragma once

#include "ult/Application.h"

#include <QStringList>
#include <array>

namespace vireo {

/// The product's application: the ultimate-limit application with the product's names, version,
/// command-line short keys, settings and project class, and its report. It builds no window: a
/// run without the execute option has no interface to show.
class Application : public ult::Application {
public:
    /// The product version.
    static QString version() { return QStringLiteral("3.6.1.26217"); }

    /// Sets the process-wide values of the product (version, names, file extension, settings
    /// store name, no log file) and the command-line short keys. Run before the application is
    /// constructed: the command line is read by the constructor.
    static void prepare();
    /// The short keys of properties on the command line, each with the attribute it names.
    static const QList<QPair<QString, QString>>& commandLineAliases();
    /// Fills the process-wide short-key table.
    static void initCommandLineAliases();

    /// Parses the command line (the program first) and sets up the product: the plane settings
    /// level, the solve defaults and the display names of the model classes.
    explicit Application(const QStringList& arguments);
    ~Application() override;

    /// A new product project.
    kfx::Project* createProject() override;
    /// Solves the current project and remembers the outcome for the report.
    kfx::SolveOutcome solveProject(QString* resultText) override;
    /// Writes the current project's report (RTF).
    bool writeReport(const QString& fileName) override;

    /// A colour of the colour dialog's standard set: red, green, blue, all opaque.
    struct StandardColor {
        int red, green, blue;
    };
    /// The 48 standard colours the interface gives its colour dialog: twelve hues in light,
    /// medium and dark shades (0 to 35), six greys from black to white (36 to 41) and six strong
    /// colours (42 to 47).
    static const std::array<StandardColor, 48>& standardColors();

    /// The adequacy factor of a solve's outcome, which holds it negated.
    static double adequacyFactor(const kfx::SolveOutcome& outcome) { return -outcome.answer; }

    /// The outcome of the last solve of this run.
    const kfx::SolveOutcome& lastOutcome() const { return lastOutcome_; }

private:
    void initSettings();
    void initDefaults();

    kfx::SolveOutcome lastOutcome_;
    bool solvedInRun_ = false;
};

} // namespace vireo
