#pragma once

#include "in2d/SolveMaterial.h"

#include <QStringList>

namespace in2d {

class LayoutPhysicalDefinition;

/// The layout-optimisation level of every material: the link to the entry that owns it and the
/// material table row operations, which the kinds give meaning to.
class LayoutMaterial : public SolveMaterial {
    KFX_OBJECT(LayoutMaterial, SolveMaterial)
public:
    LayoutMaterial() = default;
    /// The prototype constructor.
    explicit LayoutMaterial(int prototype) : SolveMaterial(prototype) {}
    ~LayoutMaterial() override;
    LayoutMaterial* create() const override { return new LayoutMaterial(); }

    /// "lo_Material" with "physicalDefinition", the key of the owning entry, written when there
    /// is one. Reading does not set the link: the entry whose element holds the material adopts it.
    ENG_XML_LEVEL

    /// The owning entry (not owned), null before an entry adopts the material.
    LayoutPhysicalDefinition* owner() const { return owner_; }
    /// Set by the entry that adopts the material.
    void setOwner(LayoutPhysicalDefinition* owner) { owner_ = owner; }
    /// Read-only exactly when the owning entry is.
    bool isReadOnly() const;

    /// The material table lines of the material (with the header line first when asked); none here.
    virtual QStringList exportCsvRow(bool header) const;
    /// Reads one material table row; answers how many materials it added. Nothing here, answers 1.
    virtual int importCsvRow(const QStringList& fields, const QStringList& headerFields);

private:
    int ownerKey() const;

    std::map<QString, QString> levelValues_;
    LayoutPhysicalDefinition* owner_ = nullptr;
};

} // namespace in2d
