#pragma once

#include "eng/PhysicalDefinition.h"
#include "lo/Material.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lo {

class Connection;
class PotentialConnection;

/// A physical definition of the layout-optimisation model: one named entry of the project's list
/// that owns one material, through which it keeps its name, and a read-only mark. It declares the
/// hooks through which a definition contributes to the linear program; the definitions of the
/// analysis layers answer them.
class PhysicalDefinition : public eng::PhysicalDefinition {
    KFX_OBJECT(PhysicalDefinition, eng::PhysicalDefinition)
public:
    /// No material (the prototype registry's and a file's empty entry).
    PhysicalDefinition();
    /// Adopts the material (may be null).
    explicit PhysicalDefinition(std::unique_ptr<Material> material);
    /// The prototype constructor.
    explicit PhysicalDefinition(int prototype);
    ~PhysicalDefinition() override;
    PhysicalDefinition* create() const override { return new PhysicalDefinition(); }

    /// "lo_PhysicalDefinition" with "material" (the material's key, when there is one); the
    /// material's element follows as a child. Reading adopts the material element found in the
    /// definition's element.
    ENG_XML_LEVEL

    // ---- material ----
    /// The owned material, null without one. Derived definitions answer their own kind.
    Material* material() const { return material_.get(); }
    /// The owned material as this level knows it.
    Material* loMaterial() const { return material_.get(); }
    /// Adopts the material (its definition link is set to this one). The material held before is
    /// handed back, its link cleared; the caller decides what becomes of it.
    std::unique_ptr<Material> setMaterial(std::unique_ptr<Material> material);
    /// Hands the material over to the caller; the definition is left without one.
    std::unique_ptr<Material> releaseMaterial();

    // ---- name, kept in the material ----
    QString name() const override;
    /// Refused, with "The chosen material name is already being used - please amend.", when a
    /// definition of the project that holds this one (this one included) already uses the name;
    /// not checked while a file is read. Without a material nothing is stored.
    void setName(const QString& name) override;
    /// The first definition of the project's list whose material is named exactly name; null when
    /// none is.
    static PhysicalDefinition* findByName(const eng::Project& project, const QString& name);
    /// The warning of a name in use, as a warning box with OK (the log without dialogs), through
    /// the services given; nothing without any.
    static void showNameInUseMessage(kfx::ApplicationServices* services);
    static QString tr(const char* text);

    // ---- read-only mark ----
    bool isReadOnly() const { return readOnly_; }
    virtual bool setReadOnly(bool readOnly) { return readOnly_ = readOnly; }
    bool isLocked() const override { return readOnly_; }

    // ---- copies ----
    /// A new definition of the same class with a clone of the material, the settings of this one
    /// and a free name: the name itself when no definition of this one's project carries it,
    /// else "Copy of <name>", else "Copy (2) of <name>", 3, ... Not added to the project; the
    /// caller owns it.
    PhysicalDefinition* clone() const override;
    /// The first of "Copy of <source>", "Copy (2) of <source>", 3, ... that taken refuses, the
    /// two patterns translated in the context given.
    static QString copyName(const QString& source, const std::function<bool(const QString&)>& taken,
                            const char* context);
    /// A clone with this definition's own master and without the read-only mark. The caller owns
    /// it and adds it to the project. A kind whose clone carries more than the material (a water
    /// regime) duplicates through its own clone.
    virtual PhysicalDefinition* duplicate() const;
    /// Gives the definition, then its material, a key when the definition has none.
    void registerKeys();

    // ---- diagram settings, kept in the material ----
    void setDiagramAfterSolve(int diagram) override;
    int diagramAfterSolve() const override;
    void setDiagramAfterClick(int diagram) override;
    int diagramAfterClick() const override;

    /// The material table lines of the material, its grid numbered by the export's numbering.
    virtual QStringList exportCsvRows(bool withHeader, kfx::KeyReorder& numbering) const;

    // ---- linear-program hooks: the definitions of the analysis layers answer them ----
    /// Adds the definition's strength terms for the member.
    virtual void buildLP(Connection& connection);
    virtual void changeLP(Connection& connection);
    /// The violation of a candidate member (0 or more). Called from many threads at once for
    /// the same definition: an override must only read, or guard what it changes.
    virtual double check(const PotentialConnection& candidate) const;
    /// The violation of a member in the program.
    virtual double check(Connection& connection);
    /// Brings the definition's terms for the member up to date.
    virtual void update(Connection& connection);
    /// The factor of the zone's adjacent distance that the definition asks for; 1.0 here.
    virtual double localMultiplier() const { return 1.0; }

    std::vector<kfx::XmlIO*>* childObjects() override { return &childObjects_; }
    /// The update after a read reaches the material too.
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

protected:
    /// Reads the element's children after the first: a material element is adopted, others are
    /// reported and skipped.
    void readMaterialElements(const QDomElement& element, const QString& levelName);

private:
    /// The clone, its master cloned as well or linked (a duplicate's).
    PhysicalDefinition* makeCopy(bool linkMaster) const;
    int materialKey() const;
    void refileMaterial();
    /// The diagnostic of a hook this class does not answer, once per definition.
    void useDerivedClass(const char* function) const;

    kfx::XmlValues levelValues_;
    std::unique_ptr<Material> material_;
    std::vector<kfx::XmlIO*> childObjects_;
    bool readOnly_ = false;
    mutable std::atomic<bool> hookReported_{false};
};

} // namespace lo
