// Writes the shipped example projects into a folder: vireo-examples <folder>.
#include "product/Application.h"
#include "product/Examples.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <cstdio>

int main(int argc, char** argv) {
    kfx::Application::initialize(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage: vireo-examples <folder>\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.exists()) {
        std::fprintf(stderr, "The folder %s does not exist.\n", qPrintable(arguments[1]));
        return 2;
    }
    // Attributes are written in the order of the toolkit's hash: a fixed seed keeps the files the
    // same from one run to the next.
    qSetGlobalQHashSeed(0);
    vireo::Application::prepare();
    // Silent from the start: no stored preference (the interface language among them) changes
    // what the builders write.
    kfx::Application::setSilentMode(true);
    vireo::Application application(QStringList{QStringLiteral("vireo-examples")});
    for (const vireo::ExampleProject& example : vireo::exampleProjects()) {
        const QString path = folder.filePath(QString::fromLatin1(example.fileName));
        if (!vireo::saveExampleProject(example, path)) {
            std::fprintf(stderr, "%s could not be written.\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
