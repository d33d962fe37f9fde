#pragma once

#include "eng/PressureLoad.h"

namespace ult {

/// The zone that a load acting on one zone as a whole (a pressure or a self-weight load) acts on;
/// null for every other load.
inline eng::Zone* boundZone(const eng::Load* load) {
    if (const auto* pressure = dynamic_cast<const eng::PressureLoad*>(load))
        return pressure->affectedZone();
    if (const auto* weight = dynamic_cast<const eng::SelfWeightLoad*>(load))
        return weight->affectedZone();
    return nullptr;
}

/// Whether the load is a pressure load.
inline bool isPressureLoad(const eng::Load* load) { return dynamic_cast<const eng::PressureLoad*>(load); }

/// A new load of the same kind and definition as a zone-bound load, acting on zone, with the
/// definition's value, name and category; null for other loads and for a load without a
/// definition to copy from. The caller owns it.
inline eng::Load* copyBoundLoadFor(const eng::Load& load, eng::Zone* zone) {
    if (!load.info())
        return nullptr;
    if (dynamic_cast<const eng::PressureLoad*>(&load))
        return new eng::PressureLoad(load.info(), zone);
    if (dynamic_cast<const eng::SelfWeightLoad*>(&load))
        return new eng::SelfWeightLoad(load.info(), zone);
    return nullptr;
}

} // namespace ult
