/*
 * Moves the materials chosen in a wizard into a project and derives soil-structure interface
 * materials from them. A record owns its entry until addRecord releases it to addEntry, which
 * makes the name unique and passes ownership to the project; the record keeps a plain pointer, so
 * its name still leads projectEntry to the right entry. Layer and structure materials therefore go
 * in first, then the project entries are looked up, and buildInterfaceMaterials comes last,
 * because it copies those entries and uses the final names.
 */
#include "product/FootingBuilder.h"

#include "eng/Project.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/app/Application.h"
#include "kfxcore/Color.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "product/PhysicalDefinition.h"

#include <algorithm>
#include <stdexcept>

namespace vireo {

WizardMaterial::WizardMaterial(QChar code, int kind)
    : entry(std::make_unique<PhysicalDefinition>(std::make_unique<in2d::Material>())), createNew(true),
      code(code), kind(kind) {
    // setInternalInterfaces reads the member kind, which the initialiser list has already set.
    if (code == QLatin1Char('F')) {
        setInternalInterfaces();
        cohesionMultiplier = 0.5;
        tanPhiMultiplier = 0.5;
    }
    entry->setupWizardMaterial(code, kind);
}

// Defined here, where PhysicalDefinition is a complete type, because the unique_ptr member needs
// that to delete its entry.
WizardMaterial::WizardMaterial(WizardMaterial&&) noexcept = default;
WizardMaterial& WizardMaterial::operator=(WizardMaterial&&) noexcept = default;
WizardMaterial::~WizardMaterial() = default;

PhysicalDefinition* WizardMaterial::definition() const { return entry ? entry.get() : handed_; }

QString WizardMaterial::name() const { return definition() ? definition()->name() : QString(); }

// handed_ changes only while an entry is held, so a second call returns null and the record still
// names the entry handed over first.
std::unique_ptr<PhysicalDefinition> WizardMaterial::release() {
    if (entry)
        handed_ = entry.get();
    return std::move(entry);
}

// Clears handed_ because the record owns the entry again. The caller must first have taken the
// entry out of the project, or it would have two owners.
void WizardMaterial::restore(std::unique_ptr<PhysicalDefinition> handedEntry) {
    entry = std::move(handedEntry);
    handed_ = nullptr;
}

void WizardMaterial::setInternalInterfaces() {
    if (kind == GabionWall) {
        frictionInterfaceName = QStringLiteral("Gabion Internal Interface - Mohr-Coulomb");
        frictionInterfaceColor = kfx::Color(171, 82, 38, 255);
        cutoffInterfaceName = QStringLiteral("Gabion Internal Interface - Cutoff");
        cutoffInterfaceColor = kfx::Color(30, 30, 30, 255);
        interBlockFrictionAngle = 35.0;
        interBlockCrushingStrength = 500.0;
    } else if (kind == ReinforcedSoilWall) {
        frictionInterfaceName = QStringLiteral("Facing Internal Interface - Frictionless");
        frictionInterfaceColor = kfx::Color(131, 112, 136, 255);
        cutoffInterfaceName = QStringLiteral("Facing Internal Interface - No-Tension");
        cutoffInterfaceColor = kfx::Color(0, 0, 0, 255);
        interBlockFrictionAngle = 0.0;
        interBlockCrushingStrength = 1e30;
    }
}

// The entry is borrowed, not copied: it must outlive this record's use of it, whether the other
// record or the project owns it. The choice flags stay as they are.
void WizardMaterial::copyMaterial(const WizardMaterial& other) {
    // Without this test the reset below would destroy the very entry that is to be shared.
    if (&other == this)
        return;
    entry.reset();
    handed_ = other.definition();
    cohesionMultiplier = other.cohesionMultiplier;
    tanPhiMultiplier = other.tanPhiMultiplier;
}

// The search goes by name, so an entry that create new adds must be in the project before this is
// called.
PhysicalDefinition* FootingBuilder::projectEntry(const eng::Project& project, const WizardMaterial& record) {
    if (!record.createNew && !record.useExisting && !record.useLayer)
        throw kfx::Exception(QStringLiteral("No material was chosen for the material \"%1\" of the wizard.")
                                 .arg(record.name())
                                 .toUtf8()
                                 .constData(),
                             MissingMaterial);
    PhysicalDefinition* found = findByName(project, record.name());
    if (!found)
        throw kfx::Exception(
            QStringLiteral("The project holds no material \"%1\".").arg(record.name()).toUtf8().constData(),
            MissingMaterial);
    return found;
}

// The first entry with the name decides: if it is not a product entry the result is null, and
// later ones are not looked at. The const_cast serves just to reach the list, which is read and
// not changed.
PhysicalDefinition* FootingBuilder::findByName(const eng::Project& project, const QString& name) {
    for (eng::PhysicalDefinition* d :
         const_cast<eng::Project&>(project).defaultPhysicalDefinitions().elements())
        if (d && d->name() == name)
            return dynamic_cast<PhysicalDefinition*>(d);
    return nullptr;
}

// With "Concrete" and "Concrete (2)" in use the result is "Concrete (3)". Entries of other types
// count as well, and the search ends because the project holds finitely many.
QString FootingBuilder::freeName(const eng::Project& project, const QString& name) {
    auto used = [&project](const QString& candidate) {
        for (eng::PhysicalDefinition* d :
             const_cast<eng::Project&>(project).defaultPhysicalDefinitions().elements())
            if (d && d->name() == candidate)
                return true;
        return false;
    };
    if (!used(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!used(candidate))
            return candidate;
    }
}

PhysicalDefinition* FootingBuilder::addEntry(eng::Project& project,
                                             std::unique_ptr<PhysicalDefinition> entry) {
    if (!entry)
        return nullptr;
    // The name is settled before the entry joins the project; afterwards the entry would find its
    // own name in use and be numbered needlessly.
    if (in2d::Material* material = entry->material())
        material->setName(freeName(project, material->name()));
    PhysicalDefinition* added = entry.release();
    project.addDefaultPhysicalDefinition(added);
    return added;
}

void FootingBuilder::addRecord(eng::Project& project, WizardMaterial& record, bool layer,
                               const char* function) {
    // A record whose entry is already gone releases null, which addEntry ignores, so repeating the
    // call adds nothing.
    if (record.createNew) {
        addEntry(project, record.release());
        return;
    }
    if (record.useExisting || (layer && record.useLayer))
        return;
    // A record without a usable choice is reported here but does not stop the build; projectEntry
    // is what throws when no choice is set.
    kfx::diagnostic("This type is not used!", function, __LINE__, __FILE__);
}

void FootingBuilder::buildFootingMaterial(eng::Project& project, WizardMaterial& structure) {
    addRecord(project, structure, false, "vireo::FootingBuilder::buildFootingMaterial");
}

void FootingBuilder::buildReinforcementMaterial(eng::Project& project, WizardMaterial& reinforcement) {
    addRecord(project, reinforcement, false, "vireo::FootingBuilder::buildReinforcementMaterial");
}

void FootingBuilder::buildLayerMaterial(eng::Project& project, std::vector<WizardMaterial*>& layers,
                                        bool thirdLayer) {
    // Every record of the list; the flag only leaves out a third record. A builder that models a
    // third layer checks that the list holds one.
    if (layers.empty())
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");
    // List order decides who keeps a name: of two new layers both called "Clay", the second
    // becomes "Clay (2)".
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i == 2 && !thirdLayer)
            continue;
        if (layers[i])
            addRecord(project, *layers[i], true, "vireo::FootingBuilder::buildLayerMaterial");
    }
}

void FootingBuilder::buildInterfaceMaterials(eng::Project& project,
                                             const std::vector<WizardMaterial*>& layers,
                                             const WizardMaterial& structure, PhysicalDefinition* entry0,
                                             PhysicalDefinition* entry1, PhysicalDefinition* entry2,
                                             PhysicalDefinition*& interface0, PhysicalDefinition*& interface1,
                                             PhysicalDefinition*& interface2, bool thirdLayer) {
    static const int colours[3][3] = {{185, 160, 205}, {145, 175, 215}, {222, 184, 135}};
    const QString structureName = structure.name();
    PhysicalDefinition* const sources[3] = {entry0, entry1, thirdLayer ? entry2 : nullptr};
    // Pointers to the caller's variables, so a skipped layer leaves its variable untouched;
    // callers should set them to null beforehand.
    PhysicalDefinition** const results[3] = {&interface0, &interface1, &interface2};
    for (int i = 0; i < 3; ++i) {
        PhysicalDefinition* source = sources[i];
        if (!source)
            continue;
        // at throws std::out_of_range when a source entry has no matching place in the list. A
        // null record is allowed and falls back to the source's name.
        const WizardMaterial* layer = layers.at(static_cast<std::size_t>(i));
        // The name of the layer's own material: a record that used another entry names that one.
        const QString layerName = layer && !layer->name().isEmpty() ? layer->name() : source->name();
        const QString name = layerName + QLatin1Char('-') + structureName + QStringLiteral(" Interface");
        // Two layers of one material share their interface; an entry of that name made otherwise
        // is left alone and the new interface gets a free name.
        if (PhysicalDefinition* existing = findByName(project, name);
            existing && existing->master() == source) {
            const auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(existing->material());
            // Sharing also needs equal multipliers. A structure multiplier above 1 is compared as
            // 1, so 1.2 matches an interface that holds 1.
            if (soil && soil->cohesionMultiplier() == std::min(structure.cohesionMultiplier, 1.0) &&
                soil->tanPhiMultiplier() == std::min(structure.tanPhiMultiplier, 1.0)) {
                *results[i] = existing;
                continue;
            }
        }
        // Tested before copying, so an unsuitable layer adds nothing to the project and the loop
        // goes on with the next one.
        if (!dynamic_cast<in2d::MaterialMohrCoulomb*>(source->material())) {
            if (kfx::ApplicationServices* services = project.services())
                services->log(QStringLiteral("%1 is not a Mohr-Coulomb material: no interface is made for it")
                                  .arg(source->name()));
            continue;
        }
        auto entry = std::make_unique<PhysicalDefinition>(*source);
        // The cast is repeated on the copy because the setters below must change the interface's
        // material, not the layer's.
        auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
        if (!soil)
            continue;
        soil->setCohesionMultiplier(structure.cohesionMultiplier);
        soil->setTanPhiMultiplier(structure.tanPhiMultiplier);
        // Both the dry and the saturated weight are cleared, so the interface is weightless above
        // and below a water table.
        soil->setDryUnitWeight(0.0);
        soil->setSaturatedUnitWeight(0.0);
        entry->setColor(std::make_unique<kfx::Color>(colours[i][0], colours[i][1], colours[i][2], 255));
        // Set before addEntry, which checks the name the material holds at that moment. If a
        // different interface already has it, this one becomes, for example, "Clay-Concrete
        // Interface (2)".
        soil->setName(name);
        *results[i] = addEntry(project, std::move(entry));
    }
}

} // namespace vireo
