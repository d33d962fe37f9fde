#pragma once

#include "eng/XmlLevel.h"
#include "geometry/BoundingBox.h"
#include "kfx/app/Project.h"
#include "kfx/part/Container.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class LoadInfo;
class PartialSafetyFactors;
class PhysicalDefinition;
class SolveRun;
class Solver;
class Zone;
class ZoneBuilder;

/// The project base of every analysis layer: the model's physical definitions, partial safety
/// factor sets and load cases, the counters that number new zones, the walks over the zones, the
/// node-count multiplier, the adjacency of the zones and the XML model import. Operations that
/// only some layers need are declared here with a neutral answer.
class Project : public kfx::Project {
    KFX_OBJECT(Project, kfx::Project)
public:
    Project();
    /// Deletes the load cases, the partial safety factor sets and the definitions still listed,
    /// and the objects read by class name.
    ~Project() override;

    /// "eng_Project": the counters that are not 0, the project's element as first child, then
    /// "defaultPhysicalDefinitions_container", "psfs_container" and "LoadInfos_container" when not
    /// empty, then the objects read by class name.
    ENG_XML_LEVEL
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    std::vector<kfx::XmlIO*>* containers() override { return &containers_; }
    std::vector<kfx::XmlIO*>* childObjects() override { return &childObjects_; }

    /// The solver of the project's solves; null before the analysis layer made one.
    virtual Solver* solverIfMade() const { return nullptr; }

    // Zone walks: each zone applies the operation to itself and to its nested zones; parts that
    // are not zones are skipped, and zones appended during a walk are visited too.
    /// False at the first zone that answers false; the zones after it are not visited.
    virtual bool allZonesTrueConst(bool (Zone::*test)() const) const;
    virtual bool allZonesTrue(bool (Zone::*test)());
    virtual void forAllZonesConst(void (Zone::*operation)() const) const;
    virtual void forAllZones(void (Zone::*operation)());
    /// The operation with the run on every zone, nested ones included.
    void forAllZones(void (Zone::*operation)(SolveRun&), SolveRun& run);
    /// The first top-level zone whose name is exactly the text; null when none.
    kfx::Part* findZone(const QString& name) override;
    virtual unsigned int sumOverZonesInt(unsigned int (Zone::*count)() const) const;
    virtual double sumOverZonesDouble(double (Zone::*value)());

    /// A new zone in the project's parts.
    virtual Zone* newZone();

    // Counting zones. Each count raises its counter to the largest number of a zone of its kind.
    virtual unsigned int numberOf0DZones();
    virtual unsigned int numberOf1DZones();
    virtual unsigned int numberOf2DZones();
    virtual unsigned int numberOf3DZones();
    /// Add 1 to the counter and answer the new value: the number of a new zone.
    unsigned int nextVertexCounter() { return ++vertexCounter_; }
    unsigned int nextBoundaryCounter() { return ++boundaryCounter_; }
    unsigned int nextSolidCounter() { return ++solidCounter_; }
    unsigned int vertexCounter() const { return vertexCounter_; }
    unsigned int boundaryCounter() const { return boundaryCounter_; }
    unsigned int solidCounter() const { return solidCounter_; }
    /// The three counters together, as an edit that makes zones only for a while keeps them.
    struct ZoneCounters {
        unsigned int vertex = 0;
        unsigned int boundary = 0;
        unsigned int solid = 0;
    };
    ZoneCounters zoneCounters() const { return {vertexCounter_, boundaryCounter_, solidCounter_}; }
    /// Puts the counters back to the values kept, once the zones made since are gone: the next
    /// zones get the same numbers again. A counter never goes below the number of a zone of its
    /// kind that is still there.
    void restoreZoneCounters(const ZoneCounters& kept);

    /// The box around the points of the vertex zones, as last updated.
    virtual kfx::BoundingBox& vertexBoundingBox() { return *vertexBoundingBox_; }
    /// Recomputes the project's bounding box, then the vertex bounding box.
    void updateBoundingBox();
    /// Deletes the load cases, then opens the file into the project.
    bool openDocument(const QString& fileName) override;

    // Physical definitions
    virtual Container<PhysicalDefinition>& defaultPhysicalDefinitions() {
        return *defaultPhysicalDefinitions_;
    }
    /// Appends the definition; the project becomes its parent unless it has one.
    virtual PhysicalDefinition* addDefaultPhysicalDefinition(PhysicalDefinition* definition);
    /// Takes every definition named exactly "Void" out of the list (not deleted); true when one was.
    virtual bool removeVoidPhysicalDefinitions();
    /// Takes the definition out of the list (not deleted). Refused, with the message "Cannot
    /// delete this as it is being used in the project.", while a zone lists it or lists a
    /// definition derived from it.
    virtual bool removeDefaultPhysicalDefinition(PhysicalDefinition* definition);

    // Partial safety factor sets
    virtual Container<PartialSafetyFactors>& partialSafetyFactors() { return *psfs_; }
    /// The set at the index; throws kfx::Exception "Index out of range\n" past the end.
    virtual PartialSafetyFactors* partialSafetyFactorsAt(unsigned int index);
    /// The index of the set in the list, nothing when it is not listed.
    virtual std::optional<unsigned int> indexOfPartialSafetyFactors(const PartialSafetyFactors* set) const;
    /// Appends the set; true when the project became its parent, false when it had one.
    virtual bool addPartialSafetyFactors(PartialSafetyFactors* set);
    /// False for a read-only set; otherwise takes its first occurrence out of the list (not
    /// deleted) and answers true, also when it was not listed.
    virtual bool removePartialSafetyFactors(PartialSafetyFactors* set);
    /// Removes and deletes every set that is not read-only.
    virtual void removeUserPartialSafetyFactors();

    // Load cases
    virtual Container<LoadInfo>& loadInfos() { return *loadInfos_; }
    /// Removes and deletes every load case.
    virtual void clearLoadInfos();

    // Node counts
    /// The sum of the zones' potential node counts.
    virtual double numPotentialPoints() const;
    /// The nodal-density multiplier m whose node count a·m² + b·m + c (solid, boundary and vertex
    /// zones' counts at the baseline spacing) reaches the target; 1.0 when only vertex zones take
    /// nodes; never below 0.001.
    virtual double calculationMultiplier(const double* target) const;
    /// The node count a multiplier gives, truncated toward zero.
    virtual int evaluateCalculationMultiplier(const double* multiplier) const;

    /// Rebuilds the zones' adjacency lists from the points and lines their shapes share, and
    /// frees external boundaries of a knife-edge support.
    void updateAdjacentBodies();

    // Project details and the factor-on-strength search values, declared as attributes by the
    // layers above.
    double targetLoadFactor() const { return targetLoadFactor_; }
    void setTargetLoadFactor(const double* value) { targetLoadFactor_ = *value; }
    double artificialCohesion() const { return artificialCohesion_; }
    void setArtificialCohesion(const double* value) { artificialCohesion_ = *value; }
    kfx::String location() const { return location_; }
    void setLocation(const kfx::String& text) { location_ = text; }
    kfx::String reference() const { return reference_; }
    void setReference(const kfx::String& text) { reference_ = text; }
    kfx::String mapReference() const { return mapReference_; }
    void setMapReference(const kfx::String& text) { mapReference_ = text; }
    kfx::String engineer() const { return engineer_; }
    void setEngineer(const kfx::String& text) { engineer_ = text; }
    kfx::String organization() const { return organization_; }
    void setOrganization(const kfx::String& text) { organization_ = text; }

    /// Whether the geometry manager keeps quiet about the solids it splits; false by default.
    bool suppressesSplitMessages() const override { return suppressesSplitMessages_; }
    virtual void setSuppressesSplitMessages(bool suppress) { suppressesSplitMessages_ = suppress; }

    // Operations the analysis layers give meaning to.
    virtual bool isCohesionless() const { return false; }
    /// Whether the problem is friction only; false here.
    virtual bool isFrictionOnly() const { return false; }
    virtual void setFactorStrengthTolerance(const double* tolerance) { (void)tolerance; }
    /// A percentage.
    virtual double factorStrengthTolerance() const { return 1.0; }
    virtual void setUseSystemAdequacyForFOS(const bool* use) { (void)use; }
    virtual bool useSystemAdequacyForFOS() const { return true; }
    virtual void processSolvedModel() {}
    virtual std::map<Zone*, Zone*> vertexZoneMap() const { return {}; }
    virtual QStringList loadCaseNames() const { return {}; }
    virtual bool isEvolving() const { return false; }
    virtual void showNodeContours(int kind) { (void)kind; }
    virtual QString firstLoadCaseName() const { return QString(); }
    virtual void showScenarioManager() {}
    /// Shows every part deformed by the argument.
    virtual void viewDeformationOfParts();

    // XML model import
    /// Reads the materials and solids of an XML model file into the project. Only the material
    /// classes are created from a file; anything else is refused and listed. True when the file
    /// was read and everything in it was taken; false for an empty name, a file that cannot be
    /// read, a failure while reading, or any problem listed.
    bool importXmlModel(const QString& fileName) override;
    /// The problems of the last import, one text each.
    const QStringList& xmlImportProblems() const { return importProblems_; }
    /// The material class names the import accepts, without the "in2d::" prefix.
    static const QStringList& importableMaterialClasses();

protected:
    /// The zone builder the import hands the solids to. The caller owns it.
    virtual std::unique_ptr<ZoneBuilder> createZoneBuilder();
    /// Receives each material object the import made and filled; the default discards it.
    virtual void adoptImportedMaterial(std::unique_ptr<kfx::Object> material);

private:
    /// Reads the "MATERIALS" and "SOLID" elements; may throw.
    void importDocument(const QDomDocument& document);
    void importMaterial(const QDomNode& node);
    /// The zones among the project's parts, in order.
    template <class F> void eachZone(F visit) const;
    /// Counts the zones the test accepts and raises the counter to their numbers.
    unsigned int countZones(bool (Zone::*test)() const, unsigned int* counter);

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> containers_;
    std::vector<kfx::XmlIO*> childObjects_;
    std::vector<std::unique_ptr<kfx::Object>> readChildren_;
    std::unique_ptr<Container<PhysicalDefinition>> defaultPhysicalDefinitions_;
    std::unique_ptr<Container<PartialSafetyFactors>> psfs_;
    unsigned int vertexCounter_ = 0;
    unsigned int boundaryCounter_ = 0;
    unsigned int solidCounter_ = 0;
    kfx::String location_;
    kfx::String reference_;
    kfx::String mapReference_;
    kfx::String engineer_;
    kfx::String organization_;
    double targetLoadFactor_ = 1.0;
    double artificialCohesion_ = 0.1;
    std::unique_ptr<kfx::BoundingBox> vertexBoundingBox_;
    std::unique_ptr<Container<LoadInfo>> loadInfos_;
    bool suppressesSplitMessages_ = false;
    QStringList importProblems_;
};

} // namespace eng
