#pragma once

#include "lo/PhysicalDefinition.h"

#include <memory>

namespace in2d {

class Material;

/// The material entry of the plane model: the named, coloured object of the project's material
/// list that zones reference. It owns one material and forwards the solve's material operations
/// to it, with fixed answers when it has none.
class PhysicalDefinition : public lo::PhysicalDefinition {
    KFX_OBJECT(PhysicalDefinition, lo::PhysicalDefinition)
public:
    /// No material: the prototype registry's and a file's empty entry.
    PhysicalDefinition();
    /// Adopts the material.
    explicit PhysicalDefinition(std::unique_ptr<Material> material);
    /// A derived entry: a clone of the source's material, with the source as parent entry, made
    /// for the source's project. Name, colour and flags are those of a new entry.
    explicit PhysicalDefinition(const PhysicalDefinition& source);
    /// The prototype constructor.
    explicit PhysicalDefinition(int prototype);
    ~PhysicalDefinition() override;
    PhysicalDefinition* create() const override { return new PhysicalDefinition(); }

    /// "in2d_PhysicalDefinition" with "isReadOnly" and "material" (the material's key, when there is
    /// one), holding the element of the level below, which holds the material.
    ENG_XML_LEVEL

    // Kinds (exact class for rigid and void; class or derived class for an engineered element).
    bool isRigid() const override;
    bool isVoid() const override;
    bool isSoilNail() const override;

    /// The parent entry as a material entry; null when there is none or it is of another kind.
    PhysicalDefinition* master() override;
    const PhysicalDefinition* master() const override;
    /// The material of the parent entry, null without one.
    Material* masterMaterial() const;

    /// The owned material as a plane-model material; null without one or for another kind.
    Material* material() const;

    /// "Mohr-Coulomb", "Mohr-Coulomb (Derived)", "Cutoff", ... of the entry's material.
    QString materialTypeText() const;
    static QString materialTypeText(const Material& material);
    /// The type text of a material class (exact class comparison); "Unknown material" for others.
    static QString materialTypeName(const kfx::Id& classId);
    /// The class name of a type text (any letter case); the null identity's name for an unknown one.
    static QString materialClassName(const QString& typeText);

    int kindCode() const { return 1; }
    /// Sets label to "Material" and flag to true; answers kindCode.
    int kindLabel(QString& label, bool& flag) const;

    // Solve operations, forwarded to the material.
    int variableTypes(eng::Zone* zone, bool alongEdge) const override;
    void convertToImperial();
    void copyFrom(const eng::PhysicalDefinition& other) override;
    void buildLP(lo::Connection& connection) override;
    void changeLP(lo::Connection& connection) override;
    /// 0.0 without a material.
    double check(const lo::PotentialConnection& candidate) const override;
    /// 1.0 without a material.
    double check(lo::Connection& connection) override;
    void update(lo::Connection& connection) override;
    /// 1.0 without a material.
    double localMultiplier() const override;

private:
    kfx::XmlValues levelValues_;
};

} // namespace in2d
