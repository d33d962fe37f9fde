#pragma once

#include <QString>

namespace kfx {

/// A picture in an RTF report: embedded as hexadecimal PNG data (type 0) or referred to through
/// a picture field (type 1).
class RtfImage {
public:
    enum Type : int { Embedded = 0, Linked = 1 };

    explicit RtfImage(int type) : type_(type) {}

    void setFileName(const QString& fileName) { fileName_ = fileName; }
    QString fileName() const { return fileName_; }
    /// Builds the picture's RTF text from the file; empty for an unknown type.
    void build();
    QString text() const { return text_; }
    /// The file's bytes as two lowercase hexadecimal digits each; empty when it cannot be read.
    QString hexaImageData() const;

private:
    QString text_;
    QString fileName_;
    int type_ = Embedded;
};

} // namespace kfx
