#pragma once

#include "ult/Application.h"

#include <QStringList>
#include <array>

namespace vireo {

/// The product's application: the ultimate-limit application with the product's names, version,
/// command-line short keys, settings and project class. It builds no window: a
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
    /// level, the interface translation of the "language" setting (none in silent mode), the
    /// solve defaults, the display names of the model classes and the diagrams that new
    /// materials show on a click.
    explicit Application(const QStringList& arguments);
    ~Application() override;

    /// A new product project.
    kfx::Project* createProject() override;
    using ult::Application::solveProject;
    /// Solves the project given and remembers the outcome.
    kfx::SolveResult solveProject(kfx::Project& project, kfx::Feedback* feedback,
                                  QString* resultText = nullptr) override;
    /// Writes the current project's full report as RTF through its report data, without the
    /// options dialog.
    bool writeReport(const QString& fileName) override;

    /// A colour of the colour dialog's standard set: red, green, blue, all opaque.
    struct StandardColor {
        int red, green, blue;
    };
    /// The 48 standard colours the interface gives its colour dialog: twelve hues in light,
    /// medium and dark shades (0 to 35), six greys from black to white (36 to 41) and six strong
    /// colours (42 to 47).
    static const std::array<StandardColor, 48>& standardColors();

    /// The translation file of an interface language: "vireo_" followed by the code. Empty for
    /// English, the language of the program's own texts, and for a text that is no language code
    /// (two or three letters, optionally "_" and a two-letter country): the setting names a file,
    /// so nothing else may reach the file system.
    static QString translationFileName(const QString& language);
    /// The folders searched for a translation, first found first: "translations" in the per-user
    /// data folder, "translations" beside the program, and the translations built into the program.
    QStringList translationFolders() const;
    /// Loads the translation of the language from the first of the folders that holds a file
    /// the toolkit can read, and answers that folder. Empty, with the interface in English, when
    /// the language is English, is no language code, or has no readable file: a missing
    /// translation is no error.
    QString loadInterfaceTranslation(const QString& language, const QStringList& folders);

    /// The result of the last solve of this run (the command line's or the window's).
    const kfx::SolveResult& lastResult() const { return lastResult_; }

private:
    void initSettings();
    void initDefaults();

    kfx::SolveResult lastResult_;
};

} // namespace vireo
