#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <vector>

namespace ovk {

/// Frames kept per load case: one list for each load-case index.
class FrameStore {
public:
    void append(const QImage& frame, int loadCase);
    /// Frame i of the load case's list.
    const QImage& frameAt(int i, int loadCase) const {
        return lists_[static_cast<std::size_t>(loadCase)][static_cast<std::size_t>(i)];
    }
    /// The number of frames of the load case; 0 when it has none.
    int count(int loadCase) const;
    void clear() { lists_.clear(); }

private:
    std::vector<std::vector<QImage>> lists_;
};

/// An octree colour quantizer: at most max(16, maxColours) leaves, the deepest reducible level
/// folded first (its most recently added node absorbing its children). Each palette entry is the
/// mean colour of a leaf, in depth-first order.
class ColourQuantizer {
public:
    ColourQuantizer(int maxColours, int colourBits);
    ~ColourQuantizer();
    ColourQuantizer(const ColourQuantizer&) = delete;
    ColourQuantizer& operator=(const ColourQuantizer&) = delete;

    /// Adds every pixel of the image.
    void process(const QImage& image);
    int leafCount() const { return leaves_; }
    /// The palette as RGB colours (alpha in the top byte), one per leaf.
    QVector<QRgb> palette() const;

private:
    struct Node;
    void add(Node*& node, int r, int g, int b, int a, int level);
    void reduce();

    Node* root_ = nullptr;
    int maxColours_;
    int bits_;
    int leaves_ = 0;
    std::vector<std::vector<Node*>> reducible_;
};

/// The frame reduced to the 256 colours of the palette with Floyd-Steinberg error diffusion
/// (an 8-bit indexed image).
QImage reduceToPalette(const QImage& frame, const QVector<QRgb>& palette);

/// Writes the frames as one animated GIF89a that loops for ever, each frame with its own colour
/// table (an octree palette of 256 colours), its delay in hundredths of a second, the disposal
/// "restore to background" and the colour of its bottom-left pixel as transparent. Written
/// atomically; false, with the reason, when the file cannot be written.
bool writeGif(const QString& fileName, const std::vector<QImage>& frames, const std::vector<int>& delays,
              QString* error = nullptr);

/// Writes the frames as an uncompressed RIFF AVI movie of 24-bit frames at the frame period (ms).
bool writeAvi(const QString& fileName, const std::vector<QImage>& frames, int periodMilliseconds,
              QString* error = nullptr);

} // namespace ovk
