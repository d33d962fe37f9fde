#include "kfx/object/Node.h"

#include "geometry/Point.h"

namespace kfx {

Node::Node()
    : point_(std::make_unique<geometry::Point>(0.0, 0.0, 0.0)),
      records_(std::make_unique<std::vector<Record>>()) {}

Node::Node(const geometry::Point& point)
    : point_(std::make_unique<geometry::Point>(point.x(), point.y(), point.z())),
      records_(std::make_unique<std::vector<Record>>()) {}

Node::~Node() = default;

void Node::setX(const double& x) { point_->setX(x); }
double Node::x() const { return point_->x(); }
void Node::setY(const double& y) { point_->setY(y); }
double Node::y() const { return point_->y(); }
void Node::setZ(const double& z) { point_->setZ(z); }
double Node::z() const { return point_->z(); }

void Node::setPoint(std::unique_ptr<geometry::Point> point) {
    if (point)
        point_ = std::move(point);
}

void Node::setRecords(const std::vector<Record>& records) {
    records_ = std::make_unique<std::vector<Record>>(records);
}

Node::Residual Node::residualTo(const Node& other) const {
    Residual r = {0, 0, 0, 0, 0, 0};
    const double xA = x(), yA = y();
    const double dx = other.x() - xA, dy = other.y() - yA;
    r[3] = (other.value0() - value0()) - (yA + dy / 2) * dx;
    r[4] = (other.value1() - value1()) - ((dy / 3 + yA / 2) * dx + xA * yA + dy * xA / 2) * dx -
           (dx / 2 + xA) * r[3];
    // The soil's moment about the segment's mid-height: the area r[3] sits at that height, so its
    // share is (dy / 2 + yA) × r[3]; taking the moment r[4] there would mix a length in.
    r[5] = (other.value2() - value2()) - (yA * yA + yA * dy + dy * dy / 3) * dx / 2 - (dy / 2 + yA) * r[3];
    return r;
}

} // namespace kfx
