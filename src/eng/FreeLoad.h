#pragma once

#include "eng/Load.h"

#include <QString>
#include <memory>

namespace geometry {
class Point;
}
namespace kfx {
class Point;
}

namespace eng {

/// A load placed by position rather than on a zone: a point load or a line load. It belongs to
/// the load container of a load case. Its "value" is kept in files and read by nothing else.
///
/// Location texts are what a user reads and types: numbers in the user's locale, the two
/// coordinates of a point separated by "," or, where the locale writes a decimal comma, by ";".
class FreeLoad : public Load {
    KFX_OBJECT(FreeLoad, Load)
public:
    FreeLoad();
    /// The prototype constructor.
    explicit FreeLoad(int prototype);
    ~FreeLoad() override;
    FreeLoad* create() const override { return nullptr; }

    KFX_LEVEL_XML_OPERATIONS

    double value() const { return value_; }
    void setValue(const double& value) { value_ = value; }

    /// "(x,y)" in the current length unit, fixed with 6 decimals, in the user's locale.
    static QString formatLocation(const geometry::Point& point);
    /// The position of a "(x,y)" text in the current length unit, in metres with z 0. A number
    /// is read in the user's locale, else in the C locale, else as 0. False, and nothing set,
    /// for a text of fewer than two parts.
    static bool parseLocation(const QString& text, geometry::Point& position);

    /// The force the load's definition gave it, positive downward (kN, or kN/m along a line).
    double downwardValue() const { return fzDownward(); }
    void setDownwardValue(const double& value) { setFzDownward(value); }
    /// The size of a free load is its downward value: the components are not offered apart.
    bool hasComponentRows() const override { return false; }

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

protected:
    /// The downward value in the current unit of the quantity, 'g' with 6 digits.
    kfx::String downwardText(int quantity) const;

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    double value_ = 0.0;
};

/// A force (kN, positive downward) at a point the load owns.
class PointLoad : public FreeLoad {
    KFX_OBJECT(PointLoad, FreeLoad)
public:
    /// Bound to the definition (which may be null); the point is made unless a file is read.
    PointLoad(LoadInfo* info, const geometry::Point& position);
    PointLoad();
    /// The prototype constructor.
    explicit PointLoad(int prototype);
    ~PointLoad() override;
    PointLoad* create() const override { return new PointLoad(); }

    KFX_LEVEL_XML_OPERATIONS

    kfx::Point* point() const { return point_; }
    /// The objects the load owns: its point, or what its file element held.
    std::size_t numberOfOwnedObjects() const { return owned_.size(); }
    /// "(x,y)"; empty without a point.
    kfx::String locationString() const override;
    /// The downward force in the current force unit.
    kfx::String valueString() const override;
    /// Moves the point to the position of the text; false, and no change, for a text of fewer
    /// than two parts or a load without a point.
    bool setLocation(const QString& text);
    double x() const;
    double y() const;
    void setX(const double& x);
    void setY(const double& y);

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    std::vector<kfx::XmlIO*> owned_;
    kfx::Point* point_ = nullptr;
};

/// A force per length (kN/m, positive downward) along the segment between two points the load owns.
class LineLoad : public FreeLoad {
    KFX_OBJECT(LineLoad, FreeLoad)
public:
    LineLoad(LoadInfo* info, const geometry::Point& start, const geometry::Point& end);
    LineLoad();
    /// The prototype constructor.
    explicit LineLoad(int prototype);
    ~LineLoad() override;
    LineLoad* create() const override { return new LineLoad(); }

    KFX_LEVEL_XML_OPERATIONS

    kfx::Point* point1() const { return point1_; }
    kfx::Point* point2() const { return point2_; }
    /// The objects the load owns: its two points, or what its file element held.
    std::size_t numberOfOwnedObjects() const { return owned_.size(); }
    /// "(x1,y1) - (x2,y2)"; empty without both points.
    kfx::String locationString() const override;
    /// The downward force per length in the current unit.
    kfx::String valueString() const override;
    /// Moves both ends from a "(x1,y1) - (x2,y2)" text; false, and no change, for a text without
    /// two ends of two numbers each or a load without both points.
    bool setLocation(const QString& text);
    /// The coordinates of the ends (metres); 0 for a missing end, which an edit leaves alone.
    double x1() const;
    double y1() const;
    double x2() const;
    double y2() const;
    void setX1(const double& x);
    void setY1(const double& y);
    void setX2(const double& x);
    void setY2(const double& y);

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    std::vector<kfx::XmlIO*> owned_;
    kfx::Point* point1_ = nullptr;
    kfx::Point* point2_ = nullptr;
};

} // namespace eng
