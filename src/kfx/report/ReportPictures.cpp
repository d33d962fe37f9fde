/*
 * Answers picture requests that no provider overrides: swatches and free bodies get NoProvider,
 * while the solved view comes as PNG bytes from the project's interface and goes to disk through
 * saveBytes.
 */
#include "kfx/report/ReportPictures.h"

#include "kfx/app/Project.h"

#include <QSaveFile>

namespace kfx {

ReportPictures::Result ReportPictures::saveSwatch(const Color&, int, const QString&) {
    return Result::NoProvider;
}

ReportPictures::Result ReportPictures::saveFreeBody(const Object&, const QString&) {
    return Result::NoProvider;
}

ReportPictures::Result ReportPictures::saveSolvedView(Project&, int width, int height,
                                                      const QString& fileName) {
    ProjectInterface& view = Project::interface();
    if (!view.makesViewPictures())
        return Result::NoProvider;
    const QByteArray png = view.reportViewPng(width, height);
    // Stops before saveBytes, which would replace an older picture with an empty file.
    if (png.isEmpty())
        return Result::Failed;
    return saveBytes(png, fileName) ? Result::Saved : Result::Failed;
}

bool ReportPictures::saveBytes(const QByteArray& bytes, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write skips commit, so QSaveFile discards its temporary file and the older one
    // stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace kfx
