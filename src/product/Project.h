#pragma once

#include "in2d/Project.h"
#include "kfx/model/ClassLevel.h"
#include "product/Explanation.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace in2d {
class Material;
}

namespace vireo {

class PhysicalDefinition;
class XmlIOConverter;
class Zone;

/// The project of the product: a plane model that starts with the product's material library,
/// makes product zones and entries, reads and converts the product's file versions, imports the
/// simple XML model description and explains the adequacy factor of a solve.
class Project : public in2d::Project {
    KFX_OBJECT(Project, in2d::Project)
public:
    /// The plane project with the product's file converter and the default material library
    /// behind the default water regimes; the filter passes of the refinement add no members.
    Project();
    ~Project() override;
    /// A new product project: opening a file while one is open reads into one of these.
    Project* create() const override { return new Project(); }

    /// "vireo_Project" with "tags" (always written), holding the plane project's element.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

    /// A product zone appended to the project's parts.
    eng::Zone* newZone() override;
    /// A new entry around the material, made for this project; the caller owns it until it adds
    /// it to a container.
    std::unique_ptr<PhysicalDefinition> createPhysicalDefinition(std::unique_ptr<in2d::Material> material);
    /// The entry of that name when it is a product entry, else null.
    PhysicalDefinition* productDefinition(const QString& name) const;

    /// Adds the conversion flags of an older file's tag and marks the file for the plane model.
    bool checkFileTag(const QDomElement& root, const QString& fileName, kfx::ReadContext& read) override;
    QList<kfx::SupportedVersion> supportedVersions() const override;
    /// The XML model import, all or nothing.
    bool importXmlModel(const QString& fileName) override;

    /// The explanation of the adequacy factor x for the result pane.
    virtual QString solutionExplanation(double x);
    /// The explanation of the answer the solve has just stored, for the solve's summary line.
    QString solutionExplanation() const override;
    /// The actions the factor acts on, and the Mohr-Coulomb strengths in factor-on-strength mode.
    virtual QString actionsTable(double x);
    virtual QString strengthsTable(double x);
    /// True when the water table is on and the model has water.
    bool hasWater() const;

    XmlIOConverter& converter() const { return *converter_; }

private:
    /// Lets go of the library entries the project was made with that no zone uses: a file that
    /// holds material entries brings its own library.
    void dropStartingLibrary();

    kfx::XmlValues levelValues_;
    /// The library entries the project was made with, until a file replaces them.
    std::vector<eng::PhysicalDefinition*> startingLibrary_;
    std::vector<kfx::XmlIO*> levelContainers_;
    XmlIOConverter* converter_ = nullptr;
};

} // namespace vireo
