/*
 * Streams text through a 64 KiB block into a QSaveFile, so that the target changes only in
 * commit(). A failed write sets a flag that stays set, and flush() and commit() go by it as well
 * as by the stream's state. The ostream points to the buffer and the buffer refers to the file, so
 * they are made from the file up and taken down in reverse.
 */
#include "kfx/plot/AtomicFileStream.h"

#include "kfxcore/Exception.h"

#include <QSaveFile>

#include <array>
#include <locale>
#include <streambuf>

namespace kfx {

/// Collects the characters and hands them to the file in blocks. The file is unbuffered, so a
/// short write (a full disk, a size limit) shows as such and is never taken for success.
class AtomicFileStream::Buffer : public std::streambuf {
public:
    explicit Buffer(QSaveFile& file) : file_(file) { setp(block_.data(), block_.data() + block_.size()); }

    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const std::ptrdiff_t n = pptr() - pbase();
        // After a failure no further write is tried, since later blocks would land behind a gap;
        // their characters are dropped.
        if (n > 0 && !failed_ && file_.write(pbase(), n) != n)
            failed_ = true;
        setp(block_.data(), block_.data() + block_.size());
        return !failed_;
    }

    QSaveFile& file_;
    std::array<char, 1 << 16> block_{};
    bool failed_ = false;
};

AtomicFileStream::AtomicFileStream(const QString& fileName, const char* openText, int openCode)
    : file_(std::make_unique<QSaveFile>(fileName)) {
    if (fileName.isEmpty() || !file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(openText, openCode);
    buffer_ = std::make_unique<Buffer>(*file_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    stream_->imbue(std::locale::classic());
}

AtomicFileStream::~AtomicFileStream() {
    stream_.reset();
    buffer_.reset();
    if (file_ && file_->isOpen())
        file_->cancelWriting();
}

bool AtomicFileStream::flush() {
    stream_->flush();
    return stream_->good() && !buffer_->failed();
}

void AtomicFileStream::commit(const char* writeText, int writeCode) {
    const bool written = flush();
    // A failed flush skips the file's own commit, so a text with missing blocks cannot replace the
    // target.
    if (!written || !file_->commit()) {
        if (file_->isOpen())
            file_->cancelWriting();
        throw Exception(writeText, writeCode);
    }
}

} // namespace kfx
