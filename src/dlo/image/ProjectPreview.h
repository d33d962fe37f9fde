#pragma once

#include "kfx/app/Project.h"

#include <QImage>
#include <QPolygonF>

#include <functional>

class QPainter;

namespace dlo {

/// Turns a polyline in model coordinates into the picture's pixels.
using PicturePlacement = std::function<QPolygonF(const QPolygonF&)>;
/// Draws over the model's picture, placing model coordinates with the placement given.
using PictureOverlay = std::function<void(QPainter&, const PicturePlacement&)>;

/// A picture of the project's model drawn with the toolkit's painter alone (no scene view, no
/// graphics libraries): the faces of every part filled in their own colours (a face without one in
/// the face colour the views draw with) and outlined in their edge colours, then the lines other
/// than construction lines and the water tables, looking along -z. Cropped to the drawing with a
/// margin of 2 pixels, fitted into width × height keeping its aspect, on white. A null image when
/// there is nothing to draw.
/// The overlay, when given, is drawn last, in the same placement.
QImage paintedProjectPicture(kfx::Project& project, int width, int height,
                             const PictureOverlay& overlay = {});

/// The project's interface of a run without the window's libraries (the command line): every saved
/// file gets the painted picture as its preview. The rest of the interface does nothing.
class PaintedProjectPictures : public kfx::ProjectInterface {
public:
    /// The painted picture of the project given, whichever project the application shows.
    QByteArray previewPng(kfx::Project& project, int width, int height, bool render) override;
};

} // namespace dlo
