#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/object/Object.h"

#include <map>
#include <memory>
#include <vector>

template <class T> class Container;

namespace kfx {

class SpatialFunction;

/// A field of values over the plane given as data, with the switch that says whether it is in
/// use. The project keeps these in its "spatialValues" container.
class SpatialValues : public Object {
    KFX_OBJECT(SpatialValues, Object)
public:
    SpatialValues();
    explicit SpatialValues(int prototype);
    ~SpatialValues() override;
    SpatialValues* create() const override { return new SpatialValues(); }

    KFX_LEVEL_XML_OPERATIONS

    bool isEnabled() const { return isEnabled_; }
    /// Plain setter: marks nothing modified and refreshes no view.
    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    double test() const { return test_; }

    /// A new function evaluating the field, or null when the field has none (as here). The caller
    /// owns it; later changes of the field do not reach it.
    virtual std::unique_ptr<SpatialFunction> createSpatialFunction() const;

    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    bool isEnabled_ = true;
    double test_ = 0.9;
};

/// The project as its fields of values see it: the container that owns them. The project
/// implements it.
class SpatialValuesOwner {
public:
    virtual Container<SpatialValues>& ownedSpatialValues() = 0;

protected:
    SpatialValuesOwner() = default;
    SpatialValuesOwner(const SpatialValuesOwner&) = default;
    SpatialValuesOwner& operator=(const SpatialValuesOwner&) = default;
    ~SpatialValuesOwner() = default;
};

} // namespace kfx
