/*
 * Keeps animation frames per load case and writes frame sequences as GIF or AVI files. For a GIF,
 * each frame passes through an octree that yields at most 256 colours, is dithered onto that
 * palette, and is then LZW-compressed with a colour table of its own. An AVI stores the frames as
 * uncompressed 24-bit bitmaps followed by an index. Both writers take the picture size from the
 * first frame, scale the others to it and build the whole file in memory. Only then does commit
 * put it on disk, so a failure leaves an existing file as it was.
 */
#include "ovk/Animation.h"

#include <QByteArray>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

namespace ovk {

// ---- frame store ----

void FrameStore::append(const QImage& frame, int loadCase) {
    // A negative load case counts as 0. Lists are added up to the wanted index, so a first frame
    // for case 3 also creates empty lists for 0, 1 and 2.
    if (loadCase < 0)
        loadCase = 0;
    while (static_cast<int>(lists_.size()) <= loadCase)
        lists_.emplace_back();
    lists_[static_cast<std::size_t>(loadCase)].push_back(frame);
}

// A load case that was never stored answers 0, just as one with an empty list does.
int FrameStore::count(int loadCase) const {
    if (loadCase < 0 || loadCase >= static_cast<int>(lists_.size()))
        return 0;
    return static_cast<int>(lists_[static_cast<std::size_t>(loadCase)].size());
}

// ---- octree quantizer ----

struct ColourQuantizer::Node {
    // A leaf stands for one palette colour and holds the sums of its pixels' channels, from which
    // palette() takes the mean. In an inner node the count and sums stay zero until reduce() turns
    // it into a leaf.
    bool leaf = false;
    int pixels = 0;
    long long red = 0, green = 0, blue = 0, alpha = 0;
    // Owned: deleting a node deletes its whole subtree, so a child folded into its parent must
    // have its slot cleared.
    std::array<Node*, 8> children{};
    ~Node() {
        for (Node* c : children)
            delete c;
    }
};

// One bit of each channel is used per level, so a depth above 8 has no meaning for 8-bit channels.
// The lists in reducible_ are indexed by level and hold inner nodes only.
ColourQuantizer::ColourQuantizer(int maxColours, int colourBits)
    : maxColours_(maxColours), bits_(std::clamp(colourBits, 1, 8)), reducible_(9) {}

ColourQuantizer::~ColourQuantizer() { delete root_; }

// Walks from the root to the leaf of a colour, creating missing nodes on the way. The node comes
// as a reference to the pointer, so a new one lands directly in its parent's slot or in root_.
// Alpha is summed but does not steer the path: pixels that differ only in alpha share a leaf.
void ColourQuantizer::add(Node*& node, int r, int g, int b, int a, int level) {
    if (!node) {
        node = new Node;
        if (level == bits_) {
            node->leaf = true;
            ++leaves_;
        } else {
            reducible_[static_cast<std::size_t>(level)].push_back(node);
        }
    }
    // Also reached above the full depth, where reduce() has folded a subtree; colours below that
    // point now gather here.
    if (node->leaf) {
        ++node->pixels;
        node->red += r;
        node->green += g;
        node->blue += b;
        node->alpha += a;
        return;
    }
    // Level 0 looks at the top bit of each channel. For the colour (200, 100, 50) the top bits are
    // 1, 0, 0, giving child 4; the next bits are 1, 1, 0, giving child 6.
    const int shift = 7 - level;
    const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
    add(node->children[static_cast<std::size_t>(index)], r, g, b, a, level + 1);
}

// Folds the children of one inner node into it. The node comes from the deepest level that has
// any, so its children are all leaves: an inner child would be listed one level further down.
// Within a level the node added last goes first.
void ColourQuantizer::reduce() {
    int level = bits_ - 1;
    while (level > 0 && reducible_[static_cast<std::size_t>(level)].empty())
        --level;
    if (reducible_[static_cast<std::size_t>(level)].empty())
        return;
    Node* node = reducible_[static_cast<std::size_t>(level)].back();
    reducible_[static_cast<std::size_t>(level)].pop_back();
    int absorbed = 0;
    for (Node*& child : node->children)
        if (child) {
            node->pixels += child->pixels;
            node->red += child->red;
            node->green += child->green;
            node->blue += child->blue;
            node->alpha += child->alpha;
            ++absorbed;
            delete child;
            child = nullptr;
        }
    node->leaf = true;
    // The children vanish and the node itself becomes a leaf: three children leave two leaves
    // fewer. A single child leaves the count unchanged, which is why process() calls in a loop.
    leaves_ -= absorbed - 1;
}

// Adds to the tree already there, so several images can share one palette. The limit is enforced
// after each pixel, which keeps the tree small, and never goes below 16, even if fewer colours
// were asked for.
void ColourQuantizer::process(const QImage& image) {
    // In this format the channels are not premultiplied by alpha, so the sums are made of the real
    // colour values.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int limit = std::max(16, maxColours_);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = line[x];
            add(root_, qRed(c), qGreen(c), qBlue(c), qAlpha(c), 0);
            while (leaves_ > limit)
                reduce();
        }
    }
}

// Collects the leaves depth first; with no pixel processed the result is empty. A leaf has at
// least one pixel, so the division below is defined.
QVector<QRgb> ColourQuantizer::palette() const {
    QVector<QRgb> colours;
    // A lambda cannot name itself, so it receives itself as a second argument to recurse.
    const auto walk = [&colours](const Node* node, const auto& self) -> void {
        if (!node)
            return;
        if (node->leaf) {
            // Rounds the mean to the nearest integer, halves upwards: a sum of 5 over 2 pixels
            // gives (10 + 2) / 4 = 3.
            const auto mean = [node](long long sum) {
                return static_cast<int>(
                    std::min<long long>(255, (2 * sum + node->pixels) / (2 * node->pixels)));
            };
            colours.push_back(qRgba(mean(node->red), mean(node->green), mean(node->blue), mean(node->alpha)));
            return;
        }
        for (const Node* c : node->children)
            self(c, self);
    };
    walk(root_, walk);
    return colours;
}

// ---- palette reduction ----

QImage reduceToPalette(const QImage& frame, const QVector<QRgb>& palette) {
    // Maps a frame to palette indices with Floyd-Steinberg dithering. The palette may hold at most
    // 256 entries, since an index is stored in one byte. An empty one is replaced by a single
    // black entry, so the search has something to find.
    const QImage source = frame.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_Indexed8);
    QVector<QRgb> table = palette;
    if (table.isEmpty())
        table.push_back(qRgb(0, 0, 0));
    out.setColorTable(table);
    const int w = source.width(), h = source.height();
    // A cache of the nearest entry for colours at 5 bits per channel.
    std::vector<int> nearestCache(32 * 32 * 32, -1);
    const auto nearest = [&](int r, int g, int b) {
        // Drops the low three bits of each channel: (200, 100, 50) becomes 25, 12, 6 and key
        // 25990. The first colour met in such a cell decides the entry for all later ones in it,
        // which saves most searches at the price of some exactness.
        const int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        int& cached = nearestCache[static_cast<std::size_t>(key)];
        if (cached >= 0)
            return cached;
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < table.size(); ++i) {
            const long dr = qRed(table[i]) - r, dg = qGreen(table[i]) - g, db = qBlue(table[i]) - b;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        cached = best;
        return best;
    };
    // Two rows of pending error, used in turn and counted in sixteenths. Pixel x has slot x + 1,
    // so the spare slots at both ends take what falls outside the picture without a bounds test.
    std::vector<std::array<int, 3>> errors(static_cast<std::size_t>(2 * (w + 2)), {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        std::array<int, 3>* current = &errors[static_cast<std::size_t>((y % 2) * (w + 2))];
        std::array<int, 3>* next = &errors[static_cast<std::size_t>(((y + 1) % 2) * (w + 2))];
        // This half still holds the errors the previous row has used up; left in place they would
        // be applied again.
        std::fill(next, next + w + 2, std::array<int, 3>{0, 0, 0});
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* target = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            // The sum is clamped before the search, and the error is then taken from the clamped
            // value, so error beyond the colour range is dropped instead of piling up.
            const int want[3] = {std::clamp(qRed(c) + current[x + 1][0] / 16, 0, 255),
                                 std::clamp(qGreen(c) + current[x + 1][1] / 16, 0, 255),
                                 std::clamp(qBlue(c) + current[x + 1][2] / 16, 0, 255)};
            const int index = nearest(want[0], want[1], want[2]);
            target[x] = static_cast<uchar>(index);
            const int got[3] = {qRed(table[index]), qGreen(table[index]), qBlue(table[index])};
            for (int k = 0; k < 3; ++k) {
                // Shares of 7, 3, 5 and 1 sixteenths go right, below left, below and below right.
                // An error of 32 passes on 14, 6, 10 and 2, which is 32 again.
                const int e = want[k] - got[k];
                current[x + 2][k] += e * 7;
                next[x][k] += e * 3;
                next[x + 1][k] += e * 5;
                next[x + 2][k] += e;
            }
        }
    }
    return out;
}

// ---- GIF ----

namespace {
// Low byte first, as GIF and AVI both want; bits above the sixteenth are lost.
void put16(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

/// LZW-compresses 8-bit indices into GIF sub-blocks.
QByteArray lzw(const uchar* data, int count) {
    // Codes 0 to 255 are the bytes themselves, 256 clears the dictionary and 257 ends the data, so
    // new entries start at 258 and the first codes are 9 bits wide.
    const int minCode = 8;
    const int clear = 1 << minCode, end = clear + 1;
    QByteArray packed;
    unsigned bitBuffer = 0;
    int bitCount = 0;
    int codeSize = minCode + 1;
    const auto put = [&](int code) {
        // Codes are packed from the lowest bit up. At most 7 bits are left over from the last call
        // and a code has at most 12, so the buffer cannot overflow.
        bitBuffer |= static_cast<unsigned>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.append(static_cast<char>(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    // Dictionary as (prefix code, byte) -> code in a flat table.
    std::vector<int> table(4096 * 256, -1);
    int nextCode = end + 1;
    put(clear);
    if (count == 0) {
        put(end);
    } else {
        // prefix is the code of the longest run matched so far. While the run plus the next byte
        // is known, nothing is written; otherwise the run's code goes out and the byte starts a
        // new run.
        int prefix = data[0];
        for (int i = 1; i < count; ++i) {
            const int c = data[i];
            int& entry = table[static_cast<std::size_t>(prefix) * 256 + static_cast<std::size_t>(c)];
            if (entry >= 0) {
                prefix = entry;
                continue;
            }
            put(prefix);
            if (nextCode < 4096) {
                entry = nextCode++;
                // The width grows once code 512 has been given out, the first that 9 bits cannot
                // hold, and not at 511: a decoder builds its table one entry behind. GIF allows 12
                // bits at most.
                if (nextCode > (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else {
                // All 4096 codes are taken. The clear code still goes out at the old width; only
                // after it do both sides start again with 9 bits.
                put(clear);
                std::fill(table.begin(), table.end(), -1);
                nextCode = end + 1;
                codeSize = minCode + 1;
            }
            prefix = c;
        }
        put(prefix);
        put(end);
    }
    if (bitCount > 0)
        packed.append(static_cast<char>(bitBuffer & 0xFF));
    // GIF wants the code size, then blocks that each begin with their length, then an empty block.
    // 600 bytes are split into 255, 255 and 90.
    QByteArray blocks;
    blocks.append(static_cast<char>(minCode));
    for (int i = 0; i < packed.size(); i += 255) {
        const int n = std::min(255, static_cast<int>(packed.size()) - i);
        blocks.append(static_cast<char>(n));
        blocks.append(packed.constData() + i, n);
    }
    blocks.append('\0');
    return blocks;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(). On a failed or
// short write the target is left alone, and error, if given, receives the reason.
bool commit(const QString& fileName, const QByteArray& bytes, QString* error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

bool writeGif(const QString& fileName, const std::vector<QImage>& frames, const std::vector<int>& delays,
              QString* error) {
    if (frames.empty()) {
        if (error)
            *error = QStringLiteral("no frames");
        return false;
    }
    const int width = frames.front().width(), height = frames.front().height();
    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(static_cast<char>(0x70)); // no global table, 8 bits of colour resolution
    out.append('\0');
    out.append('\0');
    // Loop for ever.
    out.append("\x21\xFF\x0B"
               "NETSCAPE2.0"
               "\x03\x01",
               16);
    put16(out, 0);
    out.append('\0');
    // The comment.
    const QByteArray comment("Corvane Animation");
    out.append("\x21\xFE", 2);
    // The text goes out as one block with a single length byte, so it must stay within 255 bytes.
    out.append(static_cast<char>(comment.size()));
    out.append(comment);
    out.append('\0');
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const QImage frame = frames[f].scaled(width, height).convertToFormat(QImage::Format_ARGB32);
        ColourQuantizer quantizer(256, 8);
        quantizer.process(frame);
        QVector<QRgb> palette = quantizer.palette();
        // The table size announced below is fixed at 256 entries, so a shorter palette is filled
        // up with black.
        while (palette.size() < 256)
            palette.push_back(qRgb(0, 0, 0));
        const QImage indexed = reduceToPalette(frame, palette);
        // The bottom left pixel is taken as background: wherever its index occurs in this frame,
        // the picture is transparent.
        const int transparent = indexed.pixelIndex(0, height - 1);
        // In hundredths of a second. A frame without an entry in delays stands for 50, half a
        // second.
        const int delay = f < delays.size() ? delays[f] : 50;
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>((2 << 2) | 1)); // restore to background, transparent colour
        put16(out, delay);
        out.append(static_cast<char>(transparent));
        out.append('\0');
        out.append(',');
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.append(static_cast<char>(0x87)); // local table of 256 entries
        for (QRgb c : palette) {
            out.append(static_cast<char>(qRed(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qBlue(c)));
        }
        std::vector<uchar> pixels(static_cast<std::size_t>(width * height));
        // Scan lines of a QImage are padded to multiples of four bytes, so rows are copied one by
        // one to get the unbroken run of pixels that lzw() expects.
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y * width)], indexed.constScanLine(y),
                        static_cast<std::size_t>(width));
        out.append(lzw(pixels.data(), static_cast<int>(pixels.size())));
    }
    out.append(';');
    return commit(fileName, out, error);
}

// ---- AVI ----

namespace {
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void fourcc(QByteArray& out, const char* code) { out.append(code, 4); }
// Overwrites a size field written earlier as 0, once the length of its content is known.
void patch32(QByteArray& out, int at, quint32 v) { qToLittleEndian(v, out.data() + at); }
} // namespace

bool writeAvi(const QString& fileName, const std::vector<QImage>& frames, int period, QString* error) {
    if (frames.empty()) {
        if (error)
            *error = QStringLiteral("no frames");
        return false;
    }
    const int w = frames.front().width(), h = frames.front().height();
    // Bitmap rows are padded to multiples of four bytes: 5 pixels take 15 bytes and are stored as
    // 16.
    const int stride = (w * 3 + 3) & ~3;
    const quint32 frameBytes = static_cast<quint32>(stride * h);
    const quint32 n = static_cast<quint32>(frames.size());
    QByteArray out;
    fourcc(out, "RIFF");
    put32(out, 0);
    fourcc(out, "AVI ");
    // Header list.
    fourcc(out, "LIST");
    // Remembers where the size field lies. A chunk's size counts only what follows that field,
    // hence the subtraction of the position and 4 more when it is patched.
    const int hdrlSize = static_cast<int>(out.size());
    put32(out, 0);
    fourcc(out, "hdrl");
    fourcc(out, "avih");
    put32(out, 56);
    put32(out, static_cast<quint32>(period) * 1000u); // microseconds per frame
    put32(out, frameBytes * 1000u / static_cast<quint32>(std::max(1, period)));
    put32(out, 0);
    put32(out, 0x10); // has an index
    put32(out, n);
    put32(out, 0);
    put32(out, 1);
    put32(out, frameBytes);
    put32(out, static_cast<quint32>(w));
    put32(out, static_cast<quint32>(h));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    fourcc(out, "LIST");
    const int strlSize = static_cast<int>(out.size());
    put32(out, 0);
    fourcc(out, "strl");
    fourcc(out, "strh");
    put32(out, 56);
    fourcc(out, "vids");
    fourcc(out, "DIB ");
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // The frame rate is rate divided by scale, with period in milliseconds: a period of 40 gives
    // 1000 / 40 = 25 frames a second.
    put32(out, static_cast<quint32>(period)); // scale
    put32(out, 1000);                         // rate
    put32(out, 0);
    put32(out, n);
    put32(out, frameBytes);
    put32(out, 0xFFFFFFFFu);
    put32(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    fourcc(out, "strf");
    put32(out, 40);
    put32(out, 40);
    put32(out, static_cast<quint32>(w));
    put32(out, static_cast<quint32>(h));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, frameBytes);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // The stream list lies inside the header list, and both end at this point, so they are patched
    // together.
    patch32(out, strlSize, static_cast<quint32>(out.size() - strlSize - 4));
    patch32(out, hdrlSize, static_cast<quint32>(out.size() - hdrlSize - 4));
    // Frames.
    fourcc(out, "LIST");
    const int moviSize = static_cast<int>(out.size());
    put32(out, 0);
    fourcc(out, "movi");
    std::vector<quint32> offsets;
    // Only the first 3 * w bytes are ever overwritten, so the padding at the end stays zero for
    // each row.
    QByteArray row(stride, '\0');
    for (const QImage& f : frames) {
        const QImage frame = f.scaled(w, h).convertToFormat(QImage::Format_RGB32);
        // The index counts from the "movi" code, which follows the size field: the first frame has
        // offset 4, the next 4 + 8 + frameBytes.
        offsets.push_back(static_cast<quint32>(out.size() - moviSize - 4));
        fourcc(out, "00db");
        put32(out, frameBytes);
        // A bitmap with positive height is stored from the bottom row up, each pixel as blue,
        // green, red.
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<char>(qBlue(line[x]));
                row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
                row[3 * x + 2] = static_cast<char>(qRed(line[x]));
            }
            out.append(row);
        }
    }
    // Patched before the index is written, because the index is a chunk of its own and does not
    // belong to the movie list.
    patch32(out, moviSize, static_cast<quint32>(out.size() - moviSize - 4));
    fourcc(out, "idx1");
    put32(out, 16 * n);
    for (quint32 offset : offsets) {
        fourcc(out, "00db");
        put32(out, 0x10); // key frame
        put32(out, offset);
        put32(out, frameBytes);
    }
    // The outermost size covers everything after the first 8 bytes, so it can be set only when the
    // index is complete.
    patch32(out, 4, static_cast<quint32>(out.size() - 8));
    return commit(fileName, out, error);
}

} // namespace ovk
