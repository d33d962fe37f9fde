#pragma once

namespace eng {
class Load;
class Zone;
} // namespace eng

namespace ult {

/// What the ultimate-limit layer needs of a load that acts on one zone as a whole (the pressure
/// and self-weight loads of the load layer, which implement it): the zone, its kind, and a new
/// load of the same kind for another zone, made from the same load definition.
class ZoneBoundLoad {
public:
    virtual ~ZoneBoundLoad() = default;
    /// The zone the load acts on.
    virtual eng::Zone* affectedZone() const = 0;
    /// True for a pressure load, false for a self-weight load.
    virtual bool isPressureLoad() const = 0;
    /// A new load of the same kind and definition acting on zone, with the definition's value,
    /// name and category; null when the load has no definition to copy from. The caller owns it.
    virtual eng::Load* copyFor(eng::Zone* zone) const = 0;
};

} // namespace ult
