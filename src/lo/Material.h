#pragma once

#include "kfx/object/List.h"
#include "ult/Material.h"

#include <QStringList>

namespace lo {

class PhysicalDefinition;

/// The layout-optimisation level of every material: the link to the definition that owns it and
/// the material table row operations, which the kinds give meaning to. Through the link the
/// material answers for its definition: key, selection and read-only mark are the definition's.
class Material : public ult::Material {
    KFX_OBJECT(Material, ult::Material)
public:
    Material() = default;
    /// The prototype constructor.
    explicit Material(int prototype) : ult::Material(prototype) {}
    ~Material() override;
    Material* create() const override { return new Material(); }

    /// "lo_Material" with "physicalDefinition", the key of the owning definition, written when
    /// there is one. Reading does not set the link: the definition whose element holds the
    /// material adopts it.
    ENG_XML_LEVEL

    /// The owning definition (not owned), null before a definition adopts the material.
    PhysicalDefinition* physicalDefinition() const { return owner_; }
    /// Set only by the definition that adopts the material.
    void setPhysicalDefinition(PhysicalDefinition* owner) { owner_ = owner; }
    /// Read-only exactly when the owning definition is.
    bool isReadOnly() const;
    /// Locked exactly when the owning definition is read-only.
    bool isLocked() const override { return isReadOnly(); }
    /// The key and selection of a material are its definition's (null without one).
    kfx::Object* keyOwner() override;
    /// The project of its own parents, else its definition's.
    kfx::ProjectContext* owningProject() const override;
    kfx::Object* selectionOwner() override { return keyOwner(); }
    bool showKeyAttribute() const override { return false; }

    /// The column names a material table header holds first: "Name", "Type".
    static const QStringList& csvColumnNames();
    /// The material table lines of the material (with the header line first when asked), the
    /// grids it refers to numbered by the export's numbering; none here.
    virtual QStringList exportCsvRows(bool withHeader, kfx::KeyReorder& numbering) const;
    /// The lines of the material alone, its grid numbered 1.
    QStringList exportCsvRows(bool withHeader) const;
    /// Reads one material table row; 1 when taken, 0 when refused. Nothing here, answers 1.
    virtual int importCsvRow(const QStringList& values, const QStringList& columnNames);

private:
    int definitionKey() const;

    kfx::XmlValues levelValues_;
    PhysicalDefinition* owner_ = nullptr;
};

} // namespace lo
