#pragma once

#include "eng/Load.h"

namespace eng {

class Zone;

/// A uniform pressure on one zone, made from a pressure definition. The pressure, positive
/// downward, is kept as minus the Z force (kN/m²). Held by a load case, not by its zone.
class PressureLoad : public Load {
    KFX_OBJECT(PressureLoad, Load)
public:
    PressureLoad();
    PressureLoad(LoadInfo* info, Zone* zone);
    /// The prototype constructor.
    explicit PressureLoad(int prototype);
    ~PressureLoad() override;
    PressureLoad* create() const override { return new PressureLoad(); }

    KFX_LEVEL_XML_OPERATIONS

    Zone* affectedZone() const { return affectedZone_; }
    /// The first shape of the zone's region, on which the arrows are drawn; null without.
    kfx::Shape* affectedShape() const;
    kfx::String locationString() const override;
    /// The downward pressure in the current pressure unit, 'g' with 6 digits.
    kfx::String valueString() const override;
    /// The load's own update, then the zone's display.
    void update() override;
    /// The pressure is the load's value: the components are not offered apart.
    bool hasComponentRows() const override { return false; }

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    Zone* affectedZone_ = nullptr;
};

/// The self weight of one zone, made from a load definition; its value text is "Self Weight".
class SelfWeightLoad : public Load {
    KFX_OBJECT(SelfWeightLoad, Load)
public:
    SelfWeightLoad();
    SelfWeightLoad(LoadInfo* info, Zone* zone);
    /// The prototype constructor.
    explicit SelfWeightLoad(int prototype);
    ~SelfWeightLoad() override;
    SelfWeightLoad* create() const override { return new SelfWeightLoad(); }

    KFX_LEVEL_XML_OPERATIONS

    Zone* affectedZone() const { return affectedZone_; }
    kfx::String locationString() const override;
    kfx::String valueString() const override { return kfx::String(QStringLiteral("Self Weight")); }
    /// The weight is the zone's: the load has no components to offer.
    bool hasComponentRows() const override { return false; }

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    Zone* affectedZone_ = nullptr;
};

} // namespace eng
