#include "dlo/Solid.h"

#include "dlo/Discontinuity.h"
#include "dlo/LineContactList.h"
#include "dlo/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/core/Compare.h"
#include "kfx/core/Diagnostic.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QObject>
#include <algorithm>
#include <cmath>

namespace dlo {

namespace {
constexpr int quantityLength = 0;
constexpr int quantityForcePerWidth = 7;
constexpr int quantityAngle = 10;
constexpr double radiansToDegrees = 180.0 / 3.14159265358979323846;

double zeroSmall(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

/// The clockwise angle (degrees) of the segment from d to e.
double clockwiseAngle(const geometry::Point& d, const geometry::Point& e) {
    return -std::atan2(e.y() - d.y(), e.x() - d.x()) * radiansToDegrees;
}

ult::Project* currentProject() {
    kfx::Application* app = kfx::Application::instance();
    return app ? dynamic_cast<ult::Project*>(app->project()) : nullptr;
}

/// The parameter of q along the moved edge from its old end b0 towards its old start a0.
double edgeParameter(const geometry::Point& q, const geometry::Point& a0, const geometry::Point& b0) {
    if (kfx::compare(a0.x(), "!=", b0.x()))
        return (q.x() - b0.x()) / (a0.x() - b0.x());
    if (kfx::compare(a0.y(), "!=", b0.y()))
        return (q.y() - b0.y()) / (a0.y() - b0.y());
    if (kfx::compare(a0.z(), "!=", b0.z()))
        return (q.z() - b0.z()) / (a0.z() - b0.z());
    return 0.0;
}
} // namespace

KFX_DEFINE_OBJECT(Solid, kfx::Polygon)

void Solid::describeAttributes(kfx::AttributeSet&) {}

namespace {
// Solids are rebuilt after every solve and never written to a project file.
[[maybe_unused]] const bool notPersistent = (Solid::classFlag() = false, true);
} // namespace

Solid::Solid(Zone* owner) : kfx::Polygon() {
    (void)owner;
    createView();
}

Solid::Solid(int prototype) : kfx::Polygon(prototype) {}

Solid::~Solid() = default;

void Solid::add(kfx::LineContact* contact) {
    SolidContact record;
    record.lineContact = contact;
    const int n = numPoints();
    for (int i = 0; i < n && contact; ++i) {
        kfx::Point* a = point(i);
        kfx::Point* b = point(i + 1 == n ? 0 : i + 1);
        const bool forward =
            kfx::coincide(*a, *contact->startPoint()) && kfx::coincide(*b, *contact->endPoint());
        const bool backward =
            kfx::coincide(*a, *contact->endPoint()) && kfx::coincide(*b, *contact->startPoint());
        if (forward || backward) {
            record.startVertex = a;
            record.endVertex = b;
            break;
        }
    }
    if (!record.startVertex)
        kfx::diagnostic("This solid has broken geometry!", "dlo::Solid::add", __LINE__, __FILE__);
    else {
        record.startPosition =
            geometry::Point(record.startVertex->x(), record.startVertex->y(), record.startVertex->z());
        record.endPosition =
            geometry::Point(record.endVertex->x(), record.endVertex->y(), record.endVertex->z());
    }
    contacts_.push_back(record);
}

void Solid::moveBy(const geometry::Vector& v) {
    for (kfx::Point* p : points())
        p->geometry::Point::translate(v);
}

void Solid::offsetPerpendicular(const geometry::Vector& direction, double distance) {
    if (distance == 0.0)
        return;
    for (kfx::Point* p : points())
        p->geometry::Point::offset(direction, distance);
}

void Solid::rotateAbout(const geometry::Point& centre, const geometry::Vector& axis, double angle) {
    if (kfx::compare(angle, "==", 0.0))
        return;
    for (kfx::Point* p : points())
        p->geometry::Point::rotate(centre, axis, angle);
}

QString Solid::faceName(int index) {
    const QChar letter(65 + index % 26);
    if (index <= 25)
        return QString(letter);
    return QStringLiteral("%1%2").arg(letter).arg(index / 26 + 1);
}

FaceStress Solid::faceStresses(int i, int j, bool magnitudes) const {
    FaceStress fs;
    const kfx::Point* vi = point(i);
    const kfx::Point* vj = point(j);
    if (!vi || !vj)
        return fs;
    fs.start = geometry::Point(vi->x(), vi->y(), vi->z());
    fs.end = geometry::Point(vj->x(), vj->y(), vj->z());
    fs.startX = fs.start.x();
    fs.startY = fs.start.y();
    fs.endX = fs.end.x();
    fs.endY = fs.end.y();
    fs.length = fs.start.distance(fs.end);
    bool taken = false;
    for (const SolidContact& record : contacts_) {
        const bool onFace = (record.startVertex == vi && record.endVertex == vj) ||
                            (record.startVertex == vj && record.endVertex == vi);
        if (!onFace || !record.lineContact)
            continue;
        const kfx::LineContact* lc = record.lineContact;
        const auto* whole = dynamic_cast<const LineContact*>(lc->mainLine);
        const double wholeLength = whole ? whole->length() : lc->length();
        const double rho = wholeLength > 0.0 ? lc->length() / wholeLength : 0.0;
        const geometry::Point p = fs.start;
        const double v = p.distance(*lc->startPoint());
        const double w = p.distance(*lc->endPoint());
        const double key = w <= v ? w : v;
        geometry::Point d = v > w ? *lc->endPoint() : *lc->startPoint();
        geometry::Point e = v > w ? *lc->startPoint() : *lc->endPoint();
        double theta = clockwiseAngle(d, e);
        if (taken && std::fabs(std::fabs(fs.angle - theta) - 180.0) < 0.01) {
            std::swap(d, e);
            theta = clockwiseAngle(d, e);
        }
        FaceSegment seg;
        seg.from = d;
        seg.to = e;
        seg.fromOnFace = d;
        seg.toOnFace = e;
        const geometry::Point a(record.startVertex->x(), record.startVertex->y(), record.startVertex->z());
        const geometry::Point b(record.endVertex->x(), record.endVertex->y(), record.endVertex->z());
        if (!(a == record.startPosition) || !(b == record.endPosition)) {
            const auto carry = [&](const geometry::Point& q) {
                const double t = edgeParameter(q, record.startPosition, record.endPosition);
                return geometry::Point(b.x() + t * (a.x() - b.x()), b.y() + t * (a.y() - b.y()),
                                       b.z() + t * (a.z() - b.z()));
            };
            seg.fromOnFace = carry(d);
            seg.toOnFace = carry(e);
        }
        const double L = lc->length();
        seg.fromX = d.x();
        seg.fromY = d.y();
        seg.toX = e.x();
        seg.toY = e.y();
        seg.midX = 0.5 * (d.x() + e.x());
        seg.midY = 0.5 * (d.y() + e.y());
        seg.length = L;
        seg.angle = theta;
        seg.cosAngle = L > 0.0 ? (e.x() - d.x()) / L : 1.0;
        seg.sinAngle = L > 0.0 ? -(e.y() - d.y()) / L : 0.0;
        if (!taken) {
            fs.angle = theta;
            fs.cosAngle = seg.cosAngle;
            fs.sinAngle = seg.sinAngle;
            taken = true;
        } else if (!kfx::compare(theta, "==", fs.angle) || !kfx::compare(seg.sinAngle, "==", fs.sinAngle) ||
                   !kfx::compare(seg.cosAngle, "==", fs.cosAngle)) {
            if (kfx::Application* app = kfx::Application::instance())
                app->messageBox(
                    QObject::tr("Warning: mismatch of solid edge angles detected when determining "
                                "stresses on solids. Corresponding output may be corrupt. Please "
                                "contact") +
                        QStringLiteral(" support@corvane.example") + QObject::tr(" for assistance."),
                    0);
        }
        const kfx::Transformation forces =
            whole ? whole->forces() : kfx::Transformation(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        const double S = forces.x() * rho;
        const double N = -forces.y() * rho;
        const double M = forces.rotationZ() * rho;
        fs.normal += magnitudes ? std::fabs(N) : N;
        fs.shear += magnitudes ? std::fabs(S) : S;
        fs.moment += magnitudes ? std::fabs(M) : M;
        const double fy = N * seg.cosAngle - S * seg.sinAngle;
        const double fx = S * seg.cosAngle + N * seg.sinAngle;
        fs.vertical += fy;
        fs.horizontal += fx;
        seg.shearStress = L > 0.0 ? S / L : 0.0;
        seg.normalStress = L > 0.0 ? N / L : 0.0;
        seg.shear = S;
        seg.normal = N;
        seg.moment = M;
        seg.horizontal = fx;
        seg.vertical = fy;
        if (whole && whole->discontinuity())
            if (const Zone* z = whole->discontinuity()->discontinuityZone())
                seg.values = z->faceValues({}, *whole, N, S, seg.normalStress, seg.shearStress, M, fx, fy);
        fs.segments.emplace(key, std::move(seg));
    }
    return fs;
}

QString Solid::facesCsv() const {
    QString out = kfx::Units::replaceTags(QStringLiteral(
        "Face, Angle (degrees clockwise from x-axis), Start Point x (#L), Start Point y (#L), End "
        "Point x (#L), End Point y (#L), Mid Point x (#L), Mid Point y (#L), Length (#L)"));
    std::vector<FaceColumn> columns;
    if (zone_)
        columns = zone_->faceColumns({});
    for (const FaceColumn& c : columns)
        if (c.inTable)
            out += QStringLiteral(", ") + c.name + QStringLiteral(" ") + c.unit;
    out += QStringLiteral("\n");
    const auto length = [](double v) { return kfx::Units::formatQuantity(v, quantityLength, 1.0, 'g', 6); };
    const int n = numPoints();
    for (int i = 0; i < n; ++i) {
        const FaceStress fs = faceStresses(i, i + 1 == n ? 0 : i + 1, false);
        for (const auto& [key, seg] : fs.segments) {
            out += QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
                       .arg(faceName(i), QString::number(zeroSmall(seg.angle), 'g', 6), length(seg.fromX),
                            length(seg.fromY), length(seg.toX), length(seg.toY), length(seg.midX),
                            length(seg.midY), length(seg.length));
            for (std::size_t k = 0; k < seg.values.size() && k < columns.size(); ++k)
                if (columns[k].inTable) {
                    const FaceColumnValue& v = seg.values[k];
                    const double shown =
                        v.quantity >= 0 ? kfx::Units::roundInUnit(v.value, v.quantity, 5) : v.value;
                    const double display = v.quantity >= 0 ? kfx::Units::unscale(shown, v.quantity) : shown;
                    out += QStringLiteral(", ") + QString::number(zeroSmall(display), 'g', 6);
                }
            out += QStringLiteral("\n");
        }
    }
    return out;
}

void Solid::getReportData(SolidReportData& out) const {
    const int n = numPoints();
    double sumH = 0.0;
    double sumV = 0.0;
    const auto force = [](double v) {
        return kfx::Units::formatQuantity(v, quantityForcePerWidth, 1.0, 'g', 6);
    };
    const auto coordinate = [](double v) {
        const double read = QLocale().toDouble(kfx::Units::formatQuantity(v, quantityLength, 1.0, 'g', 6));
        return zeroSmall(read);
    };
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        // One naming of the faces everywhere: the face table's "A2" after "Z".
        out.faceNames << faceName(i);
        const double sx = coordinate(point(i)->x()), sy = coordinate(point(i)->y());
        const double ex = coordinate(point(j)->x()), ey = coordinate(point(j)->y());
        out.startPoints
            << QStringLiteral("(%1, %2)").arg(QString::number(sx, 'g', 3), QString::number(sy, 'g', 3));
        out.endPoints
            << QStringLiteral("(%1, %2)").arg(QString::number(ex, 'g', 3), QString::number(ey, 'g', 3));
        const FaceStress fs = faceStresses(i, j, false);
        double fx = fs.sinAngle * fs.normal + fs.cosAngle * fs.shear;
        double fy = fs.cosAngle * fs.normal - fs.sinAngle * fs.shear;
        sumH += fx;
        sumV += fy;
        const double angle = zeroSmall(-std::atan2(ey - sy, ex - sx) * radiansToDegrees);
        out.shearForces << force(zeroSmall(fs.shear));
        out.normalForces << force(zeroSmall(fs.normal));
        out.horizontalTerms << force(zeroSmall(fx));
        out.verticalTerms << force(zeroSmall(fy));
        out.angles << kfx::Units::formatQuantity(angle, quantityAngle, 1.0, 'g', 6);
    }
    double W = 0.0, Q = 0.0, R = 0.0;
    if (zone_) {
        const double gamma = zone_->unitWeight();
        const double area = signedArea();
        ult::Project* project = currentProject();
        ult::LoadCase* lc = project ? project->currentLoadCase() : nullptr;
        const int index = kfx::currentLoadCaseIndex();
        double f = 1.0;
        if (index >= 0 && zone_->isPrepared() && static_cast<std::size_t>(index) < zone_->preparedCount())
            f = zone_->selfWeightFactor(static_cast<std::size_t>(index));
        const double lambda = lc ? lc->adequacyFactor() : 0.0;
        W = zeroSmall(-gamma * area * f);
        const SeismicAccelerations s = seismicAccelerations();
        Q = s.horizontal * W * (s.horizontalAdequacy ? lambda : 1.0);
        R = s.vertical * W * (s.verticalAdequacy ? lambda : 1.0);
        if (zone_->adequacy())
            W *= lambda;
    }
    out.selfWeight = force(W);
    out.seismicHorizontal = force(Q);
    out.seismicVertical = force(R);
    const double H = zeroSmall(sumH + Q);
    const double V = zeroSmall(sumV + W + R);
    out.horizontalSum = force(H);
    out.verticalSum = force(V);
    const QString unavailable = QStringLiteral("unavailable");
    if (!kfx::compare(H, "==", 0.0)) {
        kfx::diagnostic("horizontal equilibrium not satisfied", "dlo::Solid::getReportData", __LINE__,
                        __FILE__);
        out.horizontalTerms.clear();
        for (int i = 0; i < n; ++i)
            out.horizontalTerms << unavailable;
        out.seismicHorizontal = unavailable;
        out.horizontalSum = unavailable;
    }
    if (!kfx::compare(V, "==", 0.0)) {
        kfx::diagnostic("vertical equilibrium not satisfied", "dlo::Solid::getReportData", __LINE__,
                        __FILE__);
        out.verticalTerms.clear();
        for (int i = 0; i < n; ++i)
            out.verticalTerms << unavailable;
        out.seismicVertical = unavailable;
        out.selfWeight = unavailable;
        out.verticalSum = unavailable;
    }
}

double Solid::diagramScale(bool onClick) const {
    const int type = zone_ ? (onClick ? zone_->diagramAfterClick() : zone_->diagramAfterSolve()) : 0;
    const int n = numPoints();
    double intensity = 0.0;
    double longest = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const FaceStress fs = faceStresses(i, j, true);
        const double len = point(i)->distance(*point(j));
        double value = 0.0;
        if (len > 0.0)
            value = type == 1 ? std::fabs(fs.normal / len) : type == 2 ? std::fabs(fs.shear / len) : 0.0;
        intensity = std::max(intensity, value);
        longest = std::max(longest, len);
    }
    return 0.25 * longest / std::max(intensity, 1e-4);
}

SeismicAccelerations& Solid::seismicAccelerations() {
    static SeismicAccelerations value;
    return value;
}

} // namespace dlo
