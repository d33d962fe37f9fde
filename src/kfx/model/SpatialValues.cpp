/*
 * Describes the two file attributes of a field of values and numbers its instances; at this level
 * the field evaluates to no function, so callers of createSpatialFunction must handle null.
 */
#include "kfx/model/SpatialValues.h"

#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/object/XmlAttrib.h"

#include <atomic>

namespace kfx {

namespace {
const QString valuesTag = QStringLiteral("kfx_SpatialValues");
const QString valuesClass = QStringLiteral("kfx::SpatialValues");
} // namespace

KFX_DEFINE_OBJECT(SpatialValues, Object)
KFX_DEFINE_LEVEL_XML(SpatialValues, valuesTag, valuesClass)

void SpatialValues::describeAttributes(AttributeSet& lists) {
    lists.xml.push_back(
        (new XmlAttributeDirect<SpatialValues, double>(&SpatialValues::test_, "test", valuesTag))
            ->ranged(ValueRange()));
    auto* enabled =
        new XmlAttributeDirect<SpatialValues, bool>(&SpatialValues::isEnabled_, "isEnabled", valuesTag);
    // Equals the member initializer of isEnabled_; change both together.
    enabled->setDefault(Variant(true));
    lists.xml.push_back(enabled);
}

SpatialValues::SpatialValues() = default;
SpatialValues::SpatialValues(int prototype) : Object(prototype) {}
SpatialValues::~SpatialValues() { levelContainers_.clear(); }

std::unique_ptr<SpatialFunction> SpatialValues::createSpatialFunction() const { return nullptr; }

int SpatialValues::instanceNumber() const {
    // Shared by all instances: each call takes the next number, 1 first, even when repeated on one
    // object.
    static std::atomic<int> counter{0};
    return ++counter;
}

} // namespace kfx
