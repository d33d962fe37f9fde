#pragma once

#include "eng/Connection.h"
#include "eng/PhysicalDefinition.h"
#include "in2d/LayoutMaterial.h"

#include <memory>
#include <vector>

namespace in2d {

/// A material entry of the layout-optimisation model: owns one material, through which it keeps
/// its name, and a read-only flag. The linear-program operations are answered by the entries of
/// the analysis layers.
class LayoutPhysicalDefinition : public eng::PhysicalDefinition {
    KFX_OBJECT(LayoutPhysicalDefinition, eng::PhysicalDefinition)
public:
    /// No material (the prototype registry's and a file's empty entry).
    LayoutPhysicalDefinition();
    /// Adopts the material.
    explicit LayoutPhysicalDefinition(std::unique_ptr<LayoutMaterial> material);
    /// The prototype constructor.
    explicit LayoutPhysicalDefinition(int prototype);
    ~LayoutPhysicalDefinition() override;
    LayoutPhysicalDefinition* create() const override { return new LayoutPhysicalDefinition(); }

    /// "lo_PhysicalDefinition" with "isReadOnly" and "material" (the material's key, when there is
    /// one); the material's element follows as a child. Reading adopts the material element found
    /// in the entry's element, whatever the "material" key says.
    ENG_XML_LEVEL

    // LayoutMaterial
    LayoutMaterial* loMaterial() const { return material_.get(); }
    /// Adopts the material (the owner link is set to this entry); the material held before is
    /// deleted. Null leaves the entry without a material.
    void setMaterial(std::unique_ptr<LayoutMaterial> material);
    /// Hands the material over to the caller; the entry is left without one.
    std::unique_ptr<LayoutMaterial> releaseMaterial();

    // Name, kept in the material
    QString name() const override;
    /// Refused, with "The chosen material name is already being used - please amend.", when
    /// another entry of the current project already uses the name (not while a file is read).
    /// Without a material the name is not kept.
    void setName(const QString& name) override;
    /// The first entry of the current project's list (other than skip) whose material is named
    /// exactly name, or null.
    static LayoutPhysicalDefinition* findByName(const QString& name,
                                                const LayoutPhysicalDefinition* skip = nullptr);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(const bool& readOnly) { readOnly_ = readOnly; }
    bool isLocked() const override { return readOnly_; }

    /// A new entry of the same class with a clone of the material, the settings of this one and a
    /// free name: the name itself, "Copy of <name>", or "Copy (2) of <name>", 3, ... The caller owns it.
    LayoutPhysicalDefinition* clone() const override;
    void copyFrom(const eng::PhysicalDefinition& other) override;

    /// The material table lines of the material.
    virtual QStringList exportCsvRow(bool header) const;

    // Linear-program operations: the analysis layers' entries answer them.
    virtual void buildLP(eng::Connection* connection);
    virtual void changeLP(eng::Connection* connection);
    /// The violation of a candidate slip-line.
    virtual double check(eng::PotentialConnection* candidate) const;
    /// The check value of a slip-line in the program.
    virtual double check(eng::Connection* connection);
    virtual void update(eng::Connection* connection);
    virtual double adjacentDistanceMultiplier() const { return 1.0; }

    std::vector<kfx::XmlIO*>* childObjects() override { return &childObjects_; }
    /// The post-read pass reaches the material too.
    void updateAll() override;

protected:
    /// Reads the element's children after the first: a material element is adopted, others are
    /// reported and skipped.
    void readMaterialElements(const QDomElement& element, const QString& levelName);

private:
    int materialKey() const;
    void refileMaterial();

    std::map<QString, QString> levelValues_;
    std::unique_ptr<LayoutMaterial> material_;
    std::vector<kfx::XmlIO*> childObjects_;
    bool readOnly_ = false;
    QString nameWithoutMaterial_;
};

} // namespace in2d
