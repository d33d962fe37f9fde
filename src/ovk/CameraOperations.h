#pragma once

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <QString>
#include <QStringList>

class SbViewVolume;
class SoCamera;

namespace ovk {

/// The camera operations of the viewer on plain values: a camera, the viewport's aspect ratio and
/// normalised screen points. Every operation keeps what it is not asked to change.
namespace camera {

/// The views along the axes: the camera moves on the sphere of its focal distance around the
/// unchanged focal point and takes a fixed orientation.
enum class AxisView { XY, YX, XZ, ZX, YZ, ZY };
void axisView(SoCamera* camera, AxisView view);
/// Top, bottom, front, back, left, right under the viewer's xy convention.
void topView(SoCamera* camera);
void bottomView(SoCamera* camera);
void frontView(SoCamera* camera);
void backView(SoCamera* camera);
void leftView(SoCamera* camera);
void rightView(SoCamera* camera);
/// The 3D view's orientation and position (the caller then fits the view).
void perspectiveView(SoCamera* camera);

/// Zooms by the factor e^diff: an orthographic height times the factor; a perspective camera moves
/// along its view, unless that puts it beyond 1e19 from the origin.
void zoom(SoCamera* camera, float diff);
/// Fits an orthographic camera to the box (flat in z) seen along its view.
void fitOrthographic(SoCamera* camera, const SbBox3f& box, float viewportAspect);
/// Fits a perspective camera to the box (flat in z) seen along its view.
void fitPerspective(SoCamera* camera, const SbBox3f& box);
/// Points the camera at the origin from (0, 0, 1), looking along -z.
void lookAtOriginFromAbove(SoCamera* camera);
/// Moves the camera so that the focal-plane point under normalised screen point (0.5 + dx,
/// 0.5 + dy) moves to the centre.
void shift(SoCamera* camera, const SbViewVolume& volume, float dx, float dy);
/// Moves the camera so that the scene point under `from` goes under `to`.
void pan(SoCamera* camera, float aspect, const SbVec2f& from, const SbVec2f& to);
/// Turns about the focal point: 4 radians per unit of normalised movement.
void rotateAboutX(SoCamera* camera, const SbVec2f& from, const SbVec2f& to);
void rotateAboutY(SoCamera* camera, const SbVec2f& from, const SbVec2f& to);
void rotateFree(SoCamera* camera, const SbVec2f& from, const SbVec2f& to);
void rotateAboutZ(SoCamera* camera, const SbVec2f& p, const SbVec2f& q, bool positive, bool guideShown);

/// A value rounded to 3 decimals, half away from zero.
float round3(float value);

/// An animated move onto a target position (and orthographic height) in at most 14 ticks,
/// each a tenth of the distance at most.
struct Move {
    SbVec3f target{0, 0, 0};
    float targetHeight = 0.0f;
    float step[4] = {0, 0, 0, 0};
    int ticks = 0;
    bool orthographic = true;
    /// Sets the step limits from the distances (a tenth of each at a 100 ms interval).
    void start(float dx, float dy, float dz, float dh, bool orthographicMove, float interval = 100.0f);
    /// One tick; false when the move has ended (target reached or 14 ticks).
    bool tick(SoCamera* camera);
};
/// The target of a move onto the box: centre minus the view direction, height the larger extent.
Move flyOrthographic(SoCamera* camera, const SbBox3f& box);
Move flyPerspective(SoCamera* camera, const SbBox3f& box);

// ---- view text ----

/// The camera as 26 labels and values ("Camera type", "OrthographicCamera", "position x ", ...),
/// numbers in the shortest general format of 6 digits.
QStringList viewFields(const SoCamera* camera);
/// The view text: the fields joined with "||".
QString viewText(const SoCamera* camera);
/// A view text read back: the camera type and fields; valid once it has at least 24 parts and
/// begins with "Camera type".
struct ViewText {
    bool valid = false;
    QString type;
    SbVec3f position{0, 0, 0};
    SbRotation orientation;
    float aspectRatio = 1.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float focalDistance = 0.0f;
    bool hasHeight = false;
    float height = 0.0f;
    static ViewText parse(const QString& text);
};
/// Applies the values to a camera of the view's type (the caller switches the type first).
void applyView(SoCamera* camera, const ViewText& view);
/// Applies a project file's names and values (attribute names of the labels); a name missing from
/// the list leaves its camera value as it is. Answers the camera type named, empty when none.
QString applyViewFields(SoCamera* camera, const QList<QPair<QString, QString>>& fields);

} // namespace camera
} // namespace ovk
