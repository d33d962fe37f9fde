#include "ovk/CameraOperations.h"

#include <Inventor/SbPlane.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <QLocale>
#include <cmath>

namespace ovk::camera {

namespace {
constexpr float turnFactor = 4.0f;

bool isOrthographic(const SoCamera* c) { return c && c->isOfType(SoOrthographicCamera::getClassTypeId()); }
bool isPerspective(const SoCamera* c) { return c && c->isOfType(SoPerspectiveCamera::getClassTypeId()); }

SbVec3f direction(const SoCamera* c) {
    SbVec3f d;
    c->orientation.getValue().multVec(SbVec3f(0, 0, -1), d);
    return d;
}

SbVec3f focalPoint(const SoCamera* c) {
    return c->position.getValue() + direction(c) * c->focalDistance.getValue();
}

// The turn is about the camera's own axes (the screen's), not the scene's: it is applied before the
// camera's orientation.
void keepFocalPoint(SoCamera* c, const SbRotation& turn) {
    const SbVec3f focal = focalPoint(c);
    c->orientation.setValue(turn * c->orientation.getValue());
    c->position.setValue(focal - direction(c) * c->focalDistance.getValue());
}

QString number(double v) { return QString::number(v, 'g', 6); }

float toFloat(const QString& s) {
    bool ok = false;
    const double v = QLocale::c().toDouble(s.trimmed(), &ok);
    return ok ? static_cast<float>(v) : 0.0f;
}
} // namespace

void axisView(SoCamera* camera, AxisView view) {
    if (!camera)
        return;
    const float f = camera->focalDistance.getValue();
    const SbVec3f F = focalPoint(camera);
    SbVec3f offset(0, 0, 1);
    SbRotation r;
    switch (view) {
    case AxisView::YX:
        offset = SbVec3f(0, 0, 1);
        r = SbRotation(SbVec3f(0, 1, 0), 0.0f);
        break;
    case AxisView::XY:
        offset = SbVec3f(0, 0, -1);
        r = SbRotation(SbVec3f(0, 1, 0), static_cast<float>(M_PI));
        break;
    case AxisView::XZ:
        offset = SbVec3f(0, 1, 0);
        r = SbRotation(SbVec3f(1, 0, 0), static_cast<float>(-M_PI / 2));
        break;
    case AxisView::ZX:
        offset = SbVec3f(0, -1, 0);
        r = SbRotation(SbVec3f(1, 0, 0), static_cast<float>(M_PI / 2));
        break;
    case AxisView::YZ:
        offset = SbVec3f(-1, 0, 0);
        r = SbRotation(SbVec3f(0, 1, 0), static_cast<float>(-M_PI / 2));
        break;
    case AxisView::ZY:
        offset = SbVec3f(1, 0, 0);
        r = SbRotation(SbVec3f(0, 1, 0), static_cast<float>(M_PI / 2));
        break;
    }
    camera->position.setValue(F + offset * f);
    camera->orientation.setValue(r);
}

void topView(SoCamera* c) { axisView(c, AxisView::XZ); }
void bottomView(SoCamera* c) { axisView(c, AxisView::ZX); }
void frontView(SoCamera* c) { axisView(c, AxisView::YX); }
void backView(SoCamera* c) { axisView(c, AxisView::XY); }
void leftView(SoCamera* c) { axisView(c, AxisView::YZ); }
void rightView(SoCamera* c) { axisView(c, AxisView::ZY); }

void perspectiveView(SoCamera* camera) {
    if (!camera)
        return;
    const SbVec3f F = focalPoint(camera);
    camera->position.setValue(F + SbVec3f(0, 1, 0) * camera->focalDistance.getValue());
    camera->orientation.setValue(SbRotation(SbVec3f(-0.2f, 0.33f, 0.1f), 1.0f));
}

void zoom(SoCamera* camera, float diff) {
    if (!camera)
        return;
    const float a = std::exp(diff);
    if (isOrthographic(camera)) {
        auto* o = static_cast<SoOrthographicCamera*>(camera);
        o->height.setValue(o->height.getValue() * a);
        return;
    }
    const float f = camera->focalDistance.getValue();
    const SbVec3f p = camera->position.getValue() + (-direction(camera)) * (f * a - f);
    if (p.length() <= 1e19f) {
        camera->position.setValue(p);
        camera->focalDistance.setValue(f * a);
    }
}

void fitOrthographic(SoCamera* camera, const SbBox3f& box, float aspect) {
    if (!isOrthographic(camera) || box.isEmpty())
        return;
    auto* o = static_cast<SoOrthographicCamera*>(camera);
    const SbVec3f c = box.getCenter();
    float w = 0, h = 0, dz = 0;
    box.getSize(w, h, dz);
    o->position.setValue(c - direction(o));
    float s = std::max(h, w);
    const float ratio = h > 0.0f ? w / h : 1e30f;
    if ((aspect > 1.0f && ratio < 1.0f) || (aspect < 1.0f && ratio > 1.0f))
        s += 0.03f * s;
    o->height.setValue(s);
    SbVec3f away = o->position.getValue() - c;
    away.normalize();
    o->position.setValue(c + away * s);
    const float l = (o->position.getValue() - c).length();
    o->nearDistance.setValue(l - s);
    o->farDistance.setValue(l + s);
    o->focalDistance.setValue(l);
}

void fitPerspective(SoCamera* camera, const SbBox3f& box) {
    if (!isPerspective(camera) || box.isEmpty())
        return;
    auto* p = static_cast<SoPerspectiveCamera*>(camera);
    const SbVec3f c = box.getCenter();
    float w = 0, h = 0, dz = 0;
    box.getSize(w, h, dz);
    p->position.setValue(c - direction(p));
    SbVec3f n = p->position.getValue() - c;
    n.normalize();
    const float t = std::atan(p->heightAngle.getValue());
    const float e = std::max(h, w), g = e / 2;
    p->position.setValue(c + n * (g / t + g));
    const float l = (p->position.getValue() - c).length();
    p->nearDistance.setValue(l - e);
    p->farDistance.setValue(l + e);
    p->focalDistance.setValue(l);
}

void lookAtOriginFromAbove(SoCamera* camera) {
    if (!camera)
        return;
    camera->position.setValue(0, 0, 1);
    camera->pointAt(SbVec3f(0, 0, 0));
}

void shift(SoCamera* camera, const SbViewVolume& volume, float dx, float dy) {
    if (!camera)
        return;
    const SbPlane plane = volume.getPlane(camera->focalDistance.getValue());
    SbLine l1, l2;
    volume.projectPointToLine(SbVec2f(0.5f + dx, 0.5f + dy), l1);
    volume.projectPointToLine(SbVec2f(0.5f, 0.5f), l2);
    SbVec3f p1, p2;
    if (plane.intersect(l1, p1) && plane.intersect(l2, p2))
        camera->position.setValue(camera->position.getValue() - (p1 - p2));
}

void pan(SoCamera* camera, float aspect, const SbVec2f& from, const SbVec2f& to) {
    if (!camera)
        return;
    const SbViewVolume volume = camera->getViewVolume(aspect);
    const SbPlane plane = volume.getPlane(camera->focalDistance.getValue());
    SbLine l1, l2;
    volume.projectPointToLine(from, l1);
    volume.projectPointToLine(to, l2);
    SbVec3f p1, p2;
    if (plane.intersect(l1, p1) && plane.intersect(l2, p2))
        camera->position.setValue(camera->position.getValue() - (p1 - p2));
}

void rotateAboutX(SoCamera* camera, const SbVec2f& from, const SbVec2f& to) {
    if (camera)
        keepFocalPoint(camera, SbRotation(SbVec3f(1, 0, 0), (from[1] - to[1]) * turnFactor));
}

void rotateAboutY(SoCamera* camera, const SbVec2f& from, const SbVec2f& to) {
    if (camera)
        keepFocalPoint(camera, SbRotation(SbVec3f(0, 1, 0), (to[0] - from[0]) * turnFactor));
}

void rotateFree(SoCamera* camera, const SbVec2f& from, const SbVec2f& to) {
    rotateAboutX(camera, from, to);
    rotateAboutY(camera, from, to);
}

void rotateAboutZ(SoCamera* camera, const SbVec2f& p, const SbVec2f& q, bool positive, bool guideShown) {
    if (!camera)
        return;
    const float dx = p[0] - q[0], dy = p[1] - q[1];
    float r = std::sqrt(dx * dx + dy * dy);
    const float dominant = std::fabs(dx) <= std::fabs(dy) ? dy : dx;
    if (dominant < 0)
        r = -r;
    if (guideShown) {
        if (p[1] == q[1])
            r *= 4 * std::fabs(std::fabs(p[1]) - 0.25f);
        else if (p[0] == q[0])
            r *= 4 * std::fabs(std::fabs(p[0]) - 0.25f);
    } else {
        r *= 1.1f;
    }
    keepFocalPoint(camera, SbRotation(SbVec3f(0, 0, 1), positive ? turnFactor * r : -turnFactor * r));
}

float round3(float value) {
    if (value == 0.0f)
        return 0.0f;
    const double scaled = std::fabs(static_cast<double>(value)) * 1000.0 + 0.5;
    const double r = std::floor(scaled) / 1000.0;
    return static_cast<float>(value < 0 ? -r : r);
}

void Move::start(float dx, float dy, float dz, float dh, bool orthographicMove, float interval) {
    const float f = 10.0f / interval;
    step[0] = dx * f;
    step[1] = dy * f;
    step[2] = dz * f;
    step[3] = dh * f;
    ticks = 0;
    orthographic = orthographicMove;
}

bool Move::tick(SoCamera* camera) {
    if (++ticks > 14 || !camera)
        return false;
    SbVec3f current = camera->position.getValue();
    SbVec3f goal = target;
    for (int i = 0; i < 3; ++i) {
        current[i] = round3(current[i]);
        goal[i] = round3(goal[i]);
    }
    float height = 0.0f;
    if (orthographic) {
        if (!isOrthographic(camera))
            return true;
        height = round3(static_cast<SoOrthographicCamera*>(camera)->height.getValue());
    }
    const float goalHeight = round3(targetHeight);
    if (current == goal && (!orthographic || height == goalHeight))
        return false;
    const auto approach = [](float now, float want, float limit) {
        if (now == want)
            return now;
        float s = want - now;
        if (std::fabs(s) >= limit)
            s = s < 0 ? -limit : limit;
        return now + s;
    };
    SbVec3f next;
    for (int i = 0; i < 3; ++i)
        next[i] = approach(current[i], goal[i], step[i]);
    camera->position.setValue(next);
    if (orthographic)
        static_cast<SoOrthographicCamera*>(camera)->height.setValue(approach(height, goalHeight, step[3]));
    return true;
}

Move flyOrthographic(SoCamera* camera, const SbBox3f& box) {
    Move move;
    if (!camera)
        return move;
    float w = 0, h = 0, dz = 0;
    box.getSize(w, h, dz);
    move.target = box.getCenter() - direction(camera);
    move.targetHeight = std::max(w, h);
    const SbVec3f p = camera->position.getValue();
    const float height =
        isOrthographic(camera) ? static_cast<SoOrthographicCamera*>(camera)->height.getValue() : 0;
    move.start(std::fabs(move.target[0] - p[0]), std::fabs(move.target[1] - p[1]),
               std::fabs(move.target[2] - p[2]), std::fabs(move.targetHeight - height), true);
    return move;
}

Move flyPerspective(SoCamera* camera, const SbBox3f& box) {
    Move move;
    if (!isPerspective(camera))
        return move;
    const SbVec3f c = box.getCenter();
    SbVec3f target = c - direction(camera);
    float w = 0, h = 0, dz = 0;
    box.getSize(w, h, dz);
    const float r = 0.5f * std::sqrt(w * w + h * h + dz * dz);
    SbVec3f n = target - c;
    n.normalize();
    const float t = std::atan(static_cast<SoPerspectiveCamera*>(camera)->heightAngle.getValue());
    move.target = c + n * (2 * r / t + 2 * r);
    const SbVec3f p = camera->position.getValue();
    move.start(std::fabs(move.target[0] - p[0]), std::fabs(move.target[1] - p[1]),
               std::fabs(move.target[2] - p[2]), 0, false);
    return move;
}

// ---- view text ----

QStringList viewFields(const SoCamera* camera) {
    QStringList f;
    if (!camera)
        return f;
    const QString type = isOrthographic(camera) ? QStringLiteral("OrthographicCamera")
                         : isPerspective(camera)
                             ? QStringLiteral("PerspectiveCamera")
                             : QString::fromLatin1(camera->getTypeId().getName().getString());
    const SbVec3f p = camera->position.getValue();
    float q[4];
    camera->orientation.getValue().getValue(q[0], q[1], q[2], q[3]);
    f << QStringLiteral("Camera type") << type << QStringLiteral("position x ") << number(p[0])
      << QStringLiteral("position y ") << number(p[1]) << QStringLiteral("position z ") << number(p[2])
      << QStringLiteral("orientation x ") << number(q[0]) << QStringLiteral("orientation y ") << number(q[1])
      << QStringLiteral("orientation z ") << number(q[2]) << QStringLiteral("orientation angle ")
      << number(q[3]) << QStringLiteral("aspect ratio ") << number(camera->aspectRatio.getValue())
      << QStringLiteral("near distance ") << number(camera->nearDistance.getValue())
      << QStringLiteral("far distance ") << number(camera->farDistance.getValue())
      << QStringLiteral("focal distance ") << number(camera->focalDistance.getValue());
    if (isOrthographic(camera))
        f << QStringLiteral("height")
          << number(static_cast<const SoOrthographicCamera*>(camera)->height.getValue());
    else if (isPerspective(camera))
        f << QStringLiteral("heightAngle")
          << number(static_cast<const SoPerspectiveCamera*>(camera)->heightAngle.getValue());
    return f;
}

QString viewText(const SoCamera* camera) { return viewFields(camera).join(QStringLiteral("||")); }

ViewText ViewText::parse(const QString& text) {
    ViewText v;
    const QStringList parts = text.split(QStringLiteral("||"), Qt::KeepEmptyParts);
    if (parts.size() < 24 || parts[0] != QLatin1String("Camera type"))
        return v;
    v.valid = true;
    v.type = parts[1];
    v.position = SbVec3f(toFloat(parts[3]), toFloat(parts[5]), toFloat(parts[7]));
    v.orientation = SbRotation(toFloat(parts[9]), toFloat(parts[11]), toFloat(parts[13]), toFloat(parts[15]));
    v.aspectRatio = toFloat(parts[17]);
    v.nearDistance = toFloat(parts[19]);
    v.farDistance = toFloat(parts[21]);
    v.focalDistance = toFloat(parts[23]);
    if (parts.size() >= 26 &&
        (v.type == QLatin1String("OrthographicCamera") || v.type == QLatin1String("PerspectiveCamera"))) {
        v.hasHeight = true;
        v.height = toFloat(parts[25]);
    }
    return v;
}

void applyView(SoCamera* camera, const ViewText& view) {
    if (!camera || !view.valid)
        return;
    camera->position.setValue(view.position);
    camera->orientation.setValue(view.orientation);
    camera->aspectRatio.setValue(view.aspectRatio);
    camera->nearDistance.setValue(view.nearDistance);
    camera->farDistance.setValue(view.farDistance);
    camera->focalDistance.setValue(view.focalDistance);
    if (view.hasHeight) {
        if (isOrthographic(camera))
            static_cast<SoOrthographicCamera*>(camera)->height.setValue(view.height);
        else if (isPerspective(camera))
            static_cast<SoPerspectiveCamera*>(camera)->heightAngle.setValue(view.height);
    }
}

QString applyViewFields(SoCamera* camera, const QList<QPair<QString, QString>>& fields) {
    if (!camera || fields.isEmpty())
        return {};
    const auto find = [&fields](const char* name, QString& out) {
        for (const auto& f : fields)
            if (f.first == QLatin1String(name)) {
                out = f.second;
                return true;
            }
        return false;
    };
    const auto set = [&](const char* name, float& value) {
        QString text;
        if (find(name, text))
            value = toFloat(text);
    };
    QString type;
    find("Cameratype", type);
    if (type == QLatin1String("OrthographicCamera") && isOrthographic(camera)) {
        auto* o = static_cast<SoOrthographicCamera*>(camera);
        float h = o->height.getValue();
        set("height", h);
        o->height.setValue(h);
    }
    SbVec3f p = camera->position.getValue();
    set("positionx", p[0]);
    set("positiony", p[1]);
    set("positionz", p[2]);
    camera->position.setValue(p);
    float q[4];
    camera->orientation.getValue().getValue(q[0], q[1], q[2], q[3]);
    set("orientationx", q[0]);
    set("orientationy", q[1]);
    set("orientationz", q[2]);
    set("orientationangle", q[3]);
    camera->orientation.setValue(SbRotation(q[0], q[1], q[2], q[3]));
    float aspect = camera->aspectRatio.getValue(), nearD = camera->nearDistance.getValue(),
          farD = camera->farDistance.getValue(), focal = camera->focalDistance.getValue();
    set("aspectratio", aspect);
    set("neardistance", nearD);
    set("fardistance", farD);
    set("focaldistance", focal);
    camera->aspectRatio.setValue(aspect);
    camera->nearDistance.setValue(nearD);
    camera->farDistance.setValue(farD);
    camera->focalDistance.setValue(focal);
    return type;
}

} // namespace ovk::camera
