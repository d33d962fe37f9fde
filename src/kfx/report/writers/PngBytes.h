#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace kfx {

/// The image as a PNG file's bytes (8 bits a channel, RGB, or RGBA when the image has an alpha
/// channel; its resolution kept), written without the toolkit's image plug-ins: writing a PNG
/// through the toolkit loads every image-format plug-in installed, the SVG one with Qt Widgets.
/// Empty for a null image.
QByteArray pngBytes(const QImage& image);

/// The size in pixels a PNG file's header gives, read without the toolkit's image plug-ins;
/// invalid when the bytes do not begin as a PNG file does.
QSize pngSize(const QByteArray& bytes);

} // namespace kfx
