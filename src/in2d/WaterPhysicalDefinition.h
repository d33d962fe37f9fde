#pragma once

#include "in2d/WaterObject.h"
#include "lo/PhysicalDefinition.h"

#include <memory>

namespace eng {
class Project;
}

namespace in2d {

/// A water regime entry: the named, coloured item of the project's list of physical definitions
/// that zones carry as their water regime. It owns one regime, which holds the name and the
/// kind-specific values; the entry adds the colour and the read-only flag, keeps regime names
/// unique and adds no term to the linear program.
class WaterPhysicalDefinition : public lo::PhysicalDefinition {
    KFX_OBJECT(WaterPhysicalDefinition, lo::PhysicalDefinition)
public:
    /// Without a regime: the registry's entry before its file is read.
    WaterPhysicalDefinition();
    /// Adopts the regime.
    explicit WaterPhysicalDefinition(std::unique_ptr<WaterObject> regime);
    /// The prototype constructor.
    explicit WaterPhysicalDefinition(int prototype);
    ~WaterPhysicalDefinition() override;
    WaterPhysicalDefinition* create() const override { return new WaterPhysicalDefinition(); }

    /// "in2d_WaterPhysicalDefinition" with "waterObject" (the regime's key, when there is one) and
    /// "isReadOnly", holding the lower levels' element and then the regime's.
    ENG_XML_LEVEL

    WaterObject* waterObject() const { return regime_.get(); }
    /// Adopts the regime and links it back to this entry; the regime held before is destroyed.
    void setWaterObject(std::unique_ptr<WaterObject> regime);

    /// The regime's name; empty without a regime.
    QString name() const override;
    /// Renames the regime, unless another regime of the current project has the name (exact
    /// comparison): then "The chosen water regime name is already being used - please amend." is
    /// shown and nothing changes. While a file is read the name is taken as it is.
    void setName(const QString& name) override;
    static void showNameInUseMessage(kfx::ApplicationServices* services);

    /// "Constant Pressure", "Constant Potential", "Interpolated Grid (Bilinear Interpolation)",
    /// "Aquiclude", "Unsaturated", or "Dry" for the base kind or no regime.
    QString waterTypeText() const;
    bool isWater() const override { return true; }

    /// A new entry with a copy of the regime, this entry's colour and read-only flag, named
    /// "Copy of <name>", or "Copy (2) of <name>", 3, ... whichever is free. The caller owns it.
    WaterPhysicalDefinition* clone() const override;
    /// The clone, without the read-only mark: the explorer's Duplicate of a built-in regime
    /// gives a regime of the same kind and values that the user may edit.
    WaterPhysicalDefinition* duplicate() const override;
    /// The engineering level's settings (colour), then the read-only flag.
    void copySettingsFrom(const WaterPhysicalDefinition& other);
    /// The entry's lines of the water-regime CSV file, as its regime writes them: with
    /// withHeader, first the header line of the regime's kind; then the row of name, kind, colour
    /// and the kind's values. Nothing without a regime.
    QStringList csvRows(bool withHeader, kfx::KeyReorder& numbering) const;
    QStringList csvRows(bool withHeader) const;
    void convertToImperial();

    // A regime adds nothing to the linear program.
    void buildLP(lo::Connection&) override {}
    void changeLP(lo::Connection&) override {}
    double check(const lo::PotentialConnection&) const override { return 0.0; }
    double check(lo::Connection&) override { return 0.0; }
    void update(lo::Connection&) override {}

    std::vector<kfx::XmlIO*>* childObjects() override { return &children_; }
    /// The update after a read reaches the regime after the material.
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

    /// Appends "Zero Pore Pressure" (constant pressure 0, colour 215_253_253) and "Aquiclude"
    /// (colour 164_253_253), both read-only, to the project's list.
    static void createDefaultWaterRegimes(eng::Project& project);
    /// The first water regime entry of the project whose regime is named exactly name, or null.
    static WaterPhysicalDefinition* findByName(const eng::Project& project, const QString& name);
    /// True when no water regime of the project has the name.
    static bool isNameFree(const eng::Project& project, const QString& name);

private:
    int regimeKey() const;

    kfx::XmlValues levelValues_;
    std::unique_ptr<WaterObject> regime_;
    std::vector<kfx::XmlIO*> children_;
};

} // namespace in2d
