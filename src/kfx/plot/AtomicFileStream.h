#pragma once

#include <QString>

#include <memory>
#include <ostream>

class QSaveFile;

namespace kfx {

/// A text file written whole or not at all. What is streamed goes into a temporary file beside
/// the target, which commit() moves over the target once everything reached the disk; until then
/// an older file of that name stays as it was, and a stream destroyed without a commit removes
/// its temporary file. The stream formats numbers in the C locale, whatever the process locale.
class AtomicFileStream {
public:
    /// Opens the temporary file for the name (given to the file system in its own encoding).
    /// Throws kfx::Exception with openText and openCode when it cannot be made.
    AtomicFileStream(const QString& fileName, const char* openText, int openCode);
    /// Discards the temporary file unless committed; never throws.
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    std::ostream& stream() { return *stream_; }
    /// Pushes what is buffered to the file; false when any write so far failed.
    bool flush();
    /// Moves the written file over the target. Throws kfx::Exception with writeText and writeCode
    /// when a write failed or the file cannot be put in place; the target then stays as it was.
    void commit(const char* writeText, int writeCode);

private:
    class Buffer;

    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

} // namespace kfx
