#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("VIREO");
    QCoreApplication::setApplicationVersion(VIREO_VERSION);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains("-v") || args.contains("-version") || args.contains("--version")) {
        std::printf("VIREO %s\n", VIREO_VERSION);
        return 0;
    }
    std::printf("VIREO %s\nThe command-line solve is not available yet.\n", VIREO_VERSION);
    return 0;
}
