#include "kfx/app/FileNameCodec.h"

#include <QTextCodec>

#include <algorithm>

namespace kfx {

namespace {

constexpr ushort escapeBase = 0xDC00;

/// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int sequenceLength(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

/// Whether the bytes after the lead make a well-formed sequence (no overlong form, no surrogate,
/// nothing past U+10FFFF), as far as they go.
bool continues(const uchar* s, int available, int length) {
    for (int k = 1; k < std::min(available, length); ++k) {
        uchar low = 0x80;
        uchar high = 0xBF;
        if (k == 1) {
            if (s[0] == 0xE0)
                low = 0xA0;
            else if (s[0] == 0xED)
                high = 0x9F;
            else if (s[0] == 0xF0)
                low = 0x90;
            else if (s[0] == 0xF4)
                high = 0x8F;
        }
        if (s[k] < low || s[k] > high)
            return false;
    }
    return true;
}

/// UTF-8 in which every byte that is not part of a well-formed sequence stands for itself as an
/// unpaired surrogate, and back. A sequence cut at the end of a chunk waits in the state.
class EscapingUtf8Codec : public QTextCodec {
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 with escaped bytes"); }
    // A number of its own, so that asking for UTF-8 (106) never gives this codec.
    int mibEnum() const override { return -106; }

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override {
        QByteArray bytes;
        // The state keeps the bytes of a cut sequence in its first word and whether the text
        // has started in its second.
        if (state && state->remainingChars > 0) {
            for (int k = 0; k < state->remainingChars; ++k)
                bytes += char((state->state_data[0] >> (8 * k)) & 0xFF);
            state->remainingChars = 0;
            state->state_data[0] = 0;
        }
        bytes.append(in, length);
        const auto* s = reinterpret_cast<const uchar*>(bytes.constData());
        const int n = bytes.size();
        int i = 0;
        // A byte-order mark at the start of a text is not part of it.
        const bool atStart = !state || state->state_data[1] == 0;
        if (atStart && !(state && (state->flags & IgnoreHeader)) && n >= 3 && s[0] == 0xEF && s[1] == 0xBB &&
            s[2] == 0xBF)
            i = 3;
        if (state)
            state->state_data[1] = 1;
        QString out;
        out.reserve(n);
        while (i < n) {
            const int length = sequenceLength(s[i]);
            if (length == 1) {
                out += QChar(s[i++]);
                continue;
            }
            const int available = n - i;
            if (length == 0 || !continues(s + i, available, length)) {
                out += QChar(ushort(escapeBase + s[i++]));
                continue;
            }
            if (available < length) {
                if (state) {
                    for (int k = 0; k < available; ++k)
                        state->state_data[0] |= uint(s[i + k]) << (8 * k);
                    state->remainingChars = available;
                } else {
                    for (int k = 0; k < available; ++k)
                        out += QChar(ushort(escapeBase + s[i + k]));
                }
                break;
            }
            uint code = s[i] & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k)
                code = (code << 6) | (s[i + k] & 0x3F);
            out += QString::fromUcs4(&code, 1);
            i += length;
        }
        return out;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override {
        QByteArray out;
        out.reserve(length * 3);
        ushort high = 0;
        if (state && state->remainingChars > 0) {
            high = ushort(state->state_data[0]);
            state->remainingChars = 0;
        }
        const auto put = [&](uint code) {
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xF0 | (code >> 18));
                out += char(0x80 | ((code >> 12) & 0x3F));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        };
        for (int i = 0; i < length; ++i) {
            const ushort u = in[i].unicode();
            if (high) {
                if (QChar::isLowSurrogate(u)) {
                    put(QChar::surrogateToUcs4(high, u));
                    high = 0;
                    continue;
                }
                out += '?';
                high = 0;
            }
            if (QChar::isHighSurrogate(u)) {
                high = u;
            } else if (u >= escapeBase + 0x80 && u <= escapeBase + 0xFF) {
                out += char(u - escapeBase);
            } else if (QChar::isLowSurrogate(u)) {
                out += '?';
            } else {
                put(u);
            }
        }
        if (high) {
            if (state) {
                state->state_data[0] = high;
                state->remainingChars = 1;
            } else {
                out += '?';
            }
        }
        return out;
    }
};

} // namespace

QTextCodec* fileNameCodec() {
    // The toolkit keeps every codec made until the end of the process.
    static QTextCodec* codec = new EscapingUtf8Codec();
    return codec;
}

void installFileNameCodec() {
    QTextCodec* locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == 106)
        QTextCodec::setCodecForLocale(fileNameCodec());
}

} // namespace kfx
