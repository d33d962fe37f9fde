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
    /// registerViews: the caller's registration of the scene views; may be null.
    explicit ProjectPictures(void (*registerViews)()) : registerViews_(registerViews) {}
    /// The picture of the project given, whichever project the application shows.
    QByteArray previewPng(kfx::Project& project, int width, int height, bool render) override;
    /// Coin with its off-screen context, then the scene views; done once, by the first picture at
    /// the latest.
    void prepare();
    /// Another registration, run by the next prepare().
    void reset(void (*registerViews)());

private:
    void (*registerViews_)();
    bool prepared_ = false;
};

/// When installProjectPictures readies Coin and the scene views: at once, or for the first
/// picture, so that a run that saves no file never loads the graphics libraries (their set-up
/// takes a few tenths of a second, more than a small solve).
enum class PicturesReady { AtOnce, ForTheFirstPicture };

/// Prepares a run without a window for pictures: Coin with its off-screen context, and the scene
/// views registered by the caller's registration function. Installs a ProjectPictures as the
/// project's interface (kept for the rest of the process).
void installProjectPictures(void (*registerViews)(), PicturesReady when = PicturesReady::AtOnce);

} // namespace ovk
