#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace eng {
class Project;
}

namespace vireo {

class PhysicalDefinition;

/// One material role of a wizard (a soil layer, the structure or the reinforcement): the entry
/// made for it and how the model gets its material.
struct WizardMaterial {
    /// Made for the role; held until a builder hands it to the project.
    std::unique_ptr<PhysicalDefinition> entry;
    /// Exactly one is set: add the record's entry, use an entry of the project with the same
    /// name, or (layers after the first) use the material of the layer above.
    bool createNew = false;
    bool useExisting = false;
    bool useLayer = false;
    /// The soil-structure interface factors on c and on tan phi (structure records).
    double cohesionMultiplier = 1.0;
    double tanPhiMultiplier = 1.0;

    /// The record's entry, also after it was handed to the project, and the name of its material.
    PhysicalDefinition* definition() const;
    QString name() const;
    /// Hands the entry over; the record still names it.
    std::unique_ptr<PhysicalDefinition> release();

private:
    PhysicalDefinition* handed_ = nullptr;
};

/// The material services the model builders share: the records' entries go into the project,
/// soil-structure interface materials are derived from the layers, and entries are found by name.
///
/// Material names are unique within a project, so that a look-up by name finds the entry meant:
/// an entry whose name the project already uses is given a free name ("Concrete (2)") before it
/// is added.
class FootingBuilder {
public:
    /// Adds the structure record's entry when it says create new.
    static void buildFootingMaterial(eng::Project& project, WizardMaterial& structure);
    /// Adds the entries of the layer records that say create new, in order; record 2 only with
    /// the third layer. A list shorter than the records used throws std::out_of_range.
    static void buildLayerMaterial(eng::Project& project, std::vector<WizardMaterial*>& layers,
                                   bool thirdLayer);
    /// Adds the reinforcement record's entry when it says create new.
    static void buildReinforcementMaterial(eng::Project& project, WizardMaterial& reinforcement);
    /// One derived interface entry per soil layer: the layer's project entry with the structure's
    /// multipliers, weightless, named "<layer>-<structure> Interface". A layer whose interface the
    /// project holds already (two layers of one material) shares it. A layer entry that is not a
    /// Mohr-Coulomb material gets no interface, and the reason is logged.
    static void buildInterfaceMaterials(eng::Project& project, const std::vector<WizardMaterial*>& layers,
                                        const WizardMaterial& structure, PhysicalDefinition* entry0,
                                        PhysicalDefinition* entry1, PhysicalDefinition* entry2,
                                        PhysicalDefinition*& interface0, PhysicalDefinition*& interface1,
                                        PhysicalDefinition*& interface2, bool thirdLayer);

    /// The project's entry of that name (a product entry), or null.
    static PhysicalDefinition* findByName(const eng::Project& project, const QString& name);
    /// The name itself when the project does not use it, else "<name> (2)", "(3)", ...
    static QString freeName(const eng::Project& project, const QString& name);
    /// Adds the entry under a free name; the project owns it from then on.
    static PhysicalDefinition* addEntry(eng::Project& project, std::unique_ptr<PhysicalDefinition> entry);

private:
    static void addRecord(eng::Project& project, WizardMaterial& record, bool layer, const char* function);
};

} // namespace vireo
