#pragma once

#include <Inventor/nodes/SoSeparator.h>

class SoBaseColor;
class SoCoordinate3;
class SoDrawStyle;
class SoIndexedLineSet;
class SoScale;
class SoTranslation;

namespace ovk {

/// The line that follows the pointer while a line, polygon or construction line is drawn, 0.01
/// above the given z: a segment from its anchor, or a long preview line (kind 0 vertical,
/// 1 horizontal, 2 through the anchor).
class LineSeparator : public SoSeparator {
public:
    LineSeparator(double x, double y, double z, bool infinite, const int& kind);
    void setEndPoint(double x, double y, double z);
    SoCoordinate3* coordinates() const { return coordinates_; }

protected:
    ~LineSeparator() override;

private:
    SoCoordinate3* coordinates_ = nullptr;
    SoBaseColor* colour_ = nullptr;
    SoIndexedLineSet* lines_ = nullptr;
    bool infinite_;
    int kind_;
    double ax_, ay_, az_;
};

/// The rectangle that follows the pointer from its anchor corner, with the diagonal.
class RectangleSeparator : public SoSeparator {
public:
    RectangleSeparator(double x, double y, double z);
    void setEndPoint(double x, double y, double z);
    SoCoordinate3* coordinates() const { return coordinates_; }

protected:
    ~RectangleSeparator() override;

private:
    SoCoordinate3* coordinates_ = nullptr;
    SoBaseColor* colour_ = nullptr;
    SoIndexedLineSet* lines_ = nullptr;
    double ax_, ay_, az_;
};

/// The marker of a snap kind (2 square, 4 hourglass, 8 right angle, 16 hash, 32 cross), drawn in
/// normalised screen coordinates; one colour and one scale shared by all markers.
class SnapMarker : public SoSeparator {
public:
    explicit SnapMarker(const int& kind);
    /// The scale every marker shares.
    static SoScale* sharedScale();
    void showAt(float x, float y);
    void hideMarker();
    bool isShown() const;
    int kind() const { return kind_; }
    SoTranslation* translation() const { return translation_; }
    SoCoordinate3* coordinates() const { return coordinates_; }
    SoIndexedLineSet* lines() const { return lines_; }

protected:
    ~SnapMarker() override;

private:
    int kind_;
    SoDrawStyle* style_ = nullptr;
    SoTranslation* translation_ = nullptr;
    SoCoordinate3* coordinates_ = nullptr;
    SoIndexedLineSet* lines_ = nullptr;
};

} // namespace ovk
