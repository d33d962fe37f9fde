#pragma once

#include "kfx/app/Project.h"

#include <QImage>

namespace ovk {

/// Pictures of a project's model without a window: the scene views of the project's shapes are
/// made for the picture and the image generator renders them off screen, looking along -z,
/// cropped to the drawing and fitted to the size on white. A null image when nothing could be
/// rendered (no shapes, no off-screen context).
QImage projectPicture(kfx::Project& project, int width, int height);

/// The project's viewer interface of a run without a window (the command line): every saved file
/// gets a real preview. The rest of the interface does nothing.
class ProjectPictures : public kfx::ProjectInterface {
public:
    QByteArray previewPng(int width, int height, bool render) override;
};

/// Prepares a run without a window for pictures: Coin with its off-screen context, and the scene
/// views registered by the caller's registration function. Installs a ProjectPictures as the
/// project's interface (kept for the rest of the process).
void installProjectPictures(void (*registerViews)());

} // namespace ovk
