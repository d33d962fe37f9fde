#pragma once

#include <QIcon>
#include <QPixmap>

namespace ovk {

/// The pictures of the viewers' commands (selection, camera modes, views, render styles,
/// drawing), drawn by the program.
enum class ViewerIcon {
    Select,
    Click,
    Rectangle,
    Lasso,
    Pan,
    Seek,
    Rotate,
    RotateX,
    RotateY,
    RotateZ,
    Zoom,
    ZoomIn,
    ZoomOut,
    ZoomAll,
    Camera,
    Top,
    Bottom,
    Right,
    Left,
    Front,
    Back,
    View3D,
    Axis,
    Perspective,
    HighResolution,
    HighWireframe,
    NormalResolution,
    NormalWireframe,
    LowResolution,
    LowWireframe,
    DrawSolidRectangle,
    DrawPolygon,
    DrawLine,
    DrawVertex,
    VerticalLine,
    HorizontalLine,
    CustomLine,
    Draw,
};

/// The picture at a size in pixels (square).
QPixmap viewerPixmap(ViewerIcon icon, int size);
/// The icon of a command, drawn at 32 pixels.
QIcon viewerIcon(ViewerIcon icon);

} // namespace ovk
