#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/model/CodeTable.h"
#include "kfx/object/Object.h"

#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

namespace kfx {

class Shape;

/// The support conditions of one zone: a coded support type, six fixities (translation along
/// and rotation about x, y, z) and, per translation direction, the largest and smallest force
/// (kN) the support can take. 1e30 and -1e30 stand for unbounded limits.
class BaseSupport : public Object {
    KFX_OBJECT(BaseSupport, Object)
public:
    BaseSupport();
    explicit BaseSupport(int prototype);
    ~BaseSupport() override;
    BaseSupport* create() const override { return new BaseSupport(); }

    KFX_LEVEL_XML_OPERATIONS

    /// The text of the type; "Undefined support type" (translated) for a code without entry.
    String typeName() const;
    /// The first type whose text matches without regard to case; nothing else changes, and an
    /// unmatched text changes nothing.
    void setTypeName(const String& text);
    int type() const { return type_; }
    void setType(int type) { type_ = type; }

    bool isXFixed() const { return fixities_ & 1u; }
    bool isYFixed() const { return fixities_ & 2u; }
    bool isZFixed() const { return fixities_ & 4u; }
    /// Sets or clears the direction and resets its limits (unbounded when fixing, 0 when freeing),
    /// also when the fixity already had that state.
    void setXFixed(const bool& fixed) { setTranslation(0, fixed); }
    void setYFixed(const bool& fixed) { setTranslation(1, fixed); }
    void setZFixed(const bool& fixed) { setTranslation(2, fixed); }
    /// Fixes a free direction with unbounded limits; a fixed one keeps its limits.
    void fixX() { fix(0); }
    void fixY() { fix(1); }
    void fixZ() { fix(2); }
    /// Frees a fixed direction with limits 0.
    void freeX() { free(0); }
    void freeY() { free(1); }
    void freeZ() { free(2); }

    bool isXRotFixed() const { return fixities_ & 8u; }
    bool isYRotFixed() const { return fixities_ & 16u; }
    bool isZRotFixed() const { return fixities_ & 32u; }
    void setXRotFixed(const bool& fixed) { setBit(3, fixed); }
    void setYRotFixed(const bool& fixed) { setBit(4, fixed); }
    void setZRotFixed(const bool& fixed) { setBit(5, fixed); }

    /// The stored limit of a fixed direction; 0 for a free one.
    double maxX() const { return limit(max_, 0); }
    double maxY() const { return limit(max_, 1); }
    double maxZ() const { return limit(max_, 2); }
    double minX() const { return limit(min_, 0); }
    double minY() const { return limit(min_, 1); }
    double minZ() const { return limit(min_, 2); }
    /// A new value is stored; one other than 0 also fixes the direction and asks for an update.
    void setMaxX(const double& v) { setLimit(max_, 0, v); }
    void setMaxY(const double& v) { setLimit(max_, 1, v); }
    void setMaxZ(const double& v) { setLimit(max_, 2, v); }
    void setMinX(const double& v) { setLimit(min_, 0, v); }
    void setMinY(const double& v) { setLimit(min_, 1, v); }
    void setMinZ(const double& v) { setLimit(min_, 2, v); }

    std::uint32_t fixities() const { return fixities_; }
    Shape* shape() const { return shape_; }
    void setShape(Shape* shape) { shape_ = shape; }

    /// Nothing while a file is read.
    void update() override;
    void activate() override;
    void deactivate() override;
    void placeView(Parent* parent) override;
    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

    static CodeTable& typeTable();
    static QStringList buildTypeTable();
    /// The texts of the first build of the table: the choices of "Support Type".
    static const QStringList& typeTexts();

private:
    void setBit(int bit, bool on);
    void setTranslation(int axis, bool fixed);
    void fix(int axis);
    void free(int axis);
    double limit(const double (&limits)[3], int axis) const {
        return (fixities_ & (1u << axis)) ? limits[axis] : 0.0;
    }
    void setLimit(double (&limits)[3], int axis, const double& value);

    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    std::uint32_t fixities_ = 0;
    std::uint32_t savedFixities_ = 0;
    int type_ = 0;
    double max_[3] = {0.0, 0.0, 0.0};
    double min_[3] = {0.0, 0.0, 0.0};
    Shape* shape_ = nullptr;
};

} // namespace kfx
