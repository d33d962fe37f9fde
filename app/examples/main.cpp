// Writes the shipped example projects into a folder: vireo-examples <folder>. With --wizards it
// writes instead the model of each project kind as its wizard builds it from its defaults.
#include "product/Application.h"
#include "product/Examples.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    kfx::Application::initialize(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool wizards = arguments.size() == 3 && arguments[1] == QLatin1String("--wizards");
    if (arguments.size() != 2 && !wizards) {
        std::fprintf(stderr, "Usage: vireo-examples [--wizards] <folder>\n");
        return 2;
    }
    const QDir folder(arguments.last());
    if (!folder.exists()) {
        std::fprintf(stderr, "The folder %s does not exist.\n", qPrintable(arguments.last()));
        return 2;
    }
    vireo::Application::prepare();
    // Silent from the start: no stored preference (the interface language among them) changes
    // what the builders write.
    kfx::Application::setSilentMode(true);
    vireo::Application application(QStringList{QStringLiteral("vireo-examples")});
    if (wizards) {
        const QStringList& names = vireo::projectKindNames();
        for (int kind = 0; kind < names.size(); ++kind) {
            const QString path = folder.filePath(names[kind] + QStringLiteral(".vireo"));
            if (!vireo::saveWizardModel(application, kind, path)) {
                std::fprintf(stderr, "%s could not be written.\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
        return 0;
    }
    for (const vireo::ExampleProject& example : vireo::exampleProjects()) {
        const QString path = folder.filePath(QString::fromLatin1(example.fileName));
        if (!vireo::saveExampleProject(application, example, path)) {
            std::fprintf(stderr, "%s could not be written.\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
