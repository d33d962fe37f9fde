/*
 * Reads the size from a PNG header and writes an image as a complete PNG in memory, using zlib for
 * the compression and the checksums. Both directions share the signature and the big-endian order
 * of PNG numbers. Failure is told by the value returned: an invalid size or an empty array.
 */
#include "kfx/report/writers/PngBytes.h"

#include <zlib.h>

namespace kfx {

namespace {

// The highest byte goes first: 300, or 0x12c, is appended as 00 00 01 2c.
void appendBigEndian(QByteArray& bytes, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xff));
}

/// A chunk: its length, type and data, and the CRC of type and data.
void appendChunk(QByteArray& png, const char type[5], const QByteArray& data) {
    // The length counts the data alone, so a chunk without data has length 0 although type and CRC
    // still follow.
    appendBigEndian(png, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                                    static_cast<uInt>(typed.size()))));
}

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
// Leaves out the terminating zero that the string literal adds as a ninth byte.
constexpr int signatureLength = 8;

quint32 bigEndian(const QByteArray& bytes, int at) {
    quint32 value = 0;
    // The cast to an unsigned byte matters: where char is signed, a byte from 0x80 up would
    // otherwise set all the higher bits. The caller makes sure that four bytes are there.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

} // namespace

QSize pngSize(const QByteArray& bytes) {
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    if (bytes.size() < 24 || !bytes.startsWith(QByteArray(signature, signatureLength)) ||
        bytes.mid(12, 4) != "IHDR")
        return QSize();
    const quint32 width = bigEndian(bytes, 16), height = bigEndian(bytes, 20);
    // The upper limit keeps the conversion to int below from turning negative.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return QSize();
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QByteArray pngBytes(const QImage& image) {
    if (image.isNull())
        return {};
    // This goes by the image's format, not its pixels: an opaque picture in an ARGB format is
    // written as RGBA.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = pixels.width(), height = pixels.height();
    // Taken from the width, because QImage pads its lines to multiples of four bytes: 5 RGB pixels
    // fill 15 bytes of a 16-byte line, and the padding must not reach the file.
    const qsizetype rowBytes = static_cast<qsizetype>(width) * (alpha ? 4 : 3);
    // Each row behind its filter byte, 0: no filter.
    QByteArray rows;
    rows.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        rows.append('\0');
        rows.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    }
    // Goes into compress2 as the room available and comes back as the size used, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.constData()), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    packed.truncate(static_cast<qsizetype>(packedSize));

    QByteArray png(signature, signatureLength);
    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(width));
    appendBigEndian(header, static_cast<quint32>(height));
    header.append(char(8));             // bits a channel
    header.append(char(alpha ? 6 : 2)); // RGBA or RGB
    header.append(3, '\0');             // deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", header);
    // PNG wants this chunk ahead of the image data. Without a positive resolution in both
    // directions it is left out.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, static_cast<quint32>(image.dotsPerMeterX()));
        appendBigEndian(resolution, static_cast<quint32>(image.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        appendChunk(png, "pHYs", resolution);
    }
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace kfx
