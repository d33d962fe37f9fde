#pragma once

#include "eng/SolveRun.h"
#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/object/Id.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace geometry {
class Shape;
}
namespace kfx {
class BaseSupport;
class Project;
class Line;
class Region;
class StraightLine;
} // namespace kfx

namespace eng {

class AttachedLoad;
class PhysicalDefinition;

/// What the analysis sees of one piece of the geometry: a vertex (its region holds points), a
/// boundary (lines) or a solid (facets), with the physical definitions assigned to it, its
/// attached loads, support, loading direction, adequacy flag and nodal spacing. The analysis
/// layers derive their zones from it and fill its solve hooks.
///
/// A zone owns its region, its support, its attached loads and its containers; the physical
/// definitions and the adjacent zones are only referred to.
class Zone : public kfx::Part {
    KFX_OBJECT(Zone, kfx::Part)
public:
    /// Loading direction codes.
    enum LoadingDirection { Favourable = 0, Unfavourable = 1, Neutral = 2 };
    /// Support type codes of the support table.
    enum SupportCode {
        FreeSupport = 0,
        SymmetrySupport = 1,
        SimpleSupport = 3,
        FixedSupport = 4,
        CustomizedSupport = 5,
        FreeEvolvingSupport = 6,
        PartiallyFixedSupport = 7,
        KnifeEdgeSupport = 8
    };
    /// Lists of the assignment check.
    enum ListKind { MaterialList = 0, Edge1List = 1, Edge2List = 2, EngineeredElementList = 3 };
    /// Results of the assignment check.
    enum AddCheck {
        AddFreely = 0,
        AlreadyAssigned = 1,
        NotAllowed = 2,
        ConfirmReplace = 3,
        AddOrReplace = 4
    };

    /// A zone without region or shapes; the definition, when given, is its first material.
    explicit Zone(PhysicalDefinition* definition = nullptr);
    /// The prototype constructor: no containers, support or region.
    explicit Zone(int prototype);
    /// Deletes the attached loads, the region (not its shapes), the support and the containers.
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    // ---- identity ----
    /// The zone's own type identity, named "Vertex", "Boundary" or "Solid" by updateType.
    kfx::Id id() const { return typeId_; }
    /// "Vertex", "Boundary", "Solid", or the class name before updateType named the zone.
    kfx::String typeName() const;
    QChar typeInitial() const;
    /// The type initial and the zone number: "S3", "B12", "V7".
    kfx::String idString() const;
    /// The type name, a blank and the id text: "Solid S3".
    kfx::String objectIdText() const;
    /// A zone without a name of its own shows as its Object ID ("Solid S3") once it has a type.
    QString shownName() const override;
    /// "Vertex", "Boundary" or "Solid" once the zone has a type.
    QString shownClassName() const override;
    unsigned int zoneCounter() const { return zoneCounter_; }
    void setZoneCounter(const unsigned int& counter) { zoneCounter_ = counter; }
    /// 1 vertex, 2 boundary, 3 solid, 4 three-dimensional solid while a solve runs; else 0.
    int dimension() const { return dimension_; }
    /// 3 for boundaries, 1 otherwise.
    int selectionRank() const { return selectionRank_; }
    /// Names the type identity and sets the selection rank from the zone's dimension.
    void updateType();
    /// Boundaries keep the word "Boundary" whatever lies next to them.
    virtual void updateBoundaryLabel() {}
    /// Number the zone with the project's next vertex, boundary or solid number and answer it.
    virtual unsigned int initDefault0D();
    virtual unsigned int initDefault1D();
    virtual unsigned int initDefault2D();
    /// Not available: a diagnostic, nothing changes.
    virtual void initDefault3D();
    static QString tr(const char* text, const char* disambiguation = nullptr);

    // ---- region and shapes ----
    /// A new region owned by the zone, replacing (and deleting) an earlier one; its shapes stay.
    virtual void createRegion();
    kfx::Region* region() const override { return region_.get(); }
    /// The shapes of the region in order; empty without region.
    std::vector<kfx::Shape*> shapes() const override;
    kfx::Shape* firstShape() const;
    /// The region's x and y nodal resolution (m); 0 without region.
    double baselineSpacingX() const;
    double baselineSpacingY() const;
    /// Passed to the region, which ignores a negative value.
    void setBaselineSpacingX(const double& value);
    void setBaselineSpacingY(const double& value);
    /// Puts the shape into the zone: into the part container of its kind, then the region. For the
    /// first shape the zone is set up for its kind (resolution and number). Null, with a
    /// diagnostic, when the shape already has a parent.
    kfx::Shape* addShape(kfx::Shape* shape, bool flag = true);
    /// Rebuilds the region's shape list from the zone's points, lines and facets, then the type.
    void updateRegion();
    /// A shape leaving the zone (taken out or going away) leaves its region too, and no load of the
    /// zone points at it any more.
    void removeChild(kfx::Object* child) override;
    /// Makes sure the zone has a region and that the region is written after the loads.
    void prepareRead();

    // ---- copying ----
    /// Copies the settings, missing definitions and load components of the source. The loads are
    /// paired by position; a source with fewer loads is refused before anything changes
    /// (kfx::Exception "Out of container range or empty Container \n").
    virtual void copyFrom(const Zone* source);

    // ---- dimension and position ----
    bool is0D() const;
    bool is1D() const;
    bool is2D() const;
    bool is3D() const;
    bool is0DOr1D() const { return is0D() || is1D(); }
    /// The coordinates of a vertex; kfx::Exception for any other zone.
    double x() const;
    double y() const;
    /// Whether the zone stands on the point, straight line or polygon (tolerant comparison).
    virtual bool contains(const geometry::Shape* value) const;
    /// A solid whose polygon runs clockwise.
    bool isSolidAbove() const;

    // ---- topology ----
    BaseContainer<kfx::Part>* adjacentBodies() const { return adjacentBodies_.get(); }
    int numberOfAdjacentBodies() const;
    bool isAdjacentBody(const kfx::Object* object) const;
    void removeAdjacentBody(kfx::Part* body);
    /// Appends the zone, without a test for duplicates.
    void addAdjacentBody(kfx::Part* body);
    void clearAdjacentBodies();
    virtual bool isExternalBoundary() const;
    virtual bool isInternalBoundary() const;
    virtual bool isFreeBoundary() const;
    /// The boundary on the edge of this solid from p1 to p2; kfx::Exception for a zone that is no
    /// solid.
    virtual Zone* adjacent1DZone(const geometry::Point& p1, const geometry::Point& p2) const;
    /// Whether a boundary (by the dimension frozen for the solve) is adjacent to both zones (and
    /// to the solid, when given); the boundary is stored through found.
    virtual bool commonBoundary(const Zone* other, const Zone* solid = nullptr, Zone** found = nullptr) const;
    /// The adjacent solid just above the middle of this boundary, or null.
    virtual Zone* solidAbove() const;
    /// The adjacent solid above the line; vertical says whether the line is not vertical.
    Zone* zoneAbove(const kfx::StraightLine& line, bool& vertical) const;
    /// The first top-level zone of the project standing on the point.
    static Zone* vertexZoneAt(const kfx::Project& project, const geometry::Point& point);
    /// The unit normal of this boundary, oriented by its first adjacent solid; zero otherwise.
    geometry::Vector boundaryNormal() const;
    bool isCoarserThanAdjacentSolid() const;

    // ---- vertical stress ----
    /// The next boundary above this one at x with the thickness dy and the weight of what lies
    /// between; null at the surface.
    Zone* findDy(const double& x, bool flag, double& dy, double& stress) const;
    /// The surface boundary above this one at x, with the totals of the chain.
    Zone* findSurface(const double& x, bool flag, double& totalDy, double& totalStress) const;
    /// The total vertical stress (kN/m²) at x on this boundary: the chain's weight and the loads
    /// on the surface boundary.
    double totalVerticalStress(const double& x) const;
    virtual double porePressure(const double& x) const;
    /// Unit weight (kN/m³) of the zone's material for the stress chain; 0 here.
    virtual double unitWeight() const { return 0.0; }

    // ---- physical definitions ----
    bool hasAtMostOnePhysicalDefinition() const;
    bool hasNoPhysicalDefinition() const;
    virtual bool isRigid() const;
    virtual bool isVoid() const;
    /// Appends the definition unless null or already listed; its parent is unchanged.
    virtual void addPhysicalDefinition(PhysicalDefinition* definition);
    /// Removes its first entry and its colour from the region's facets and lines.
    virtual void removePhysicalDefinition(PhysicalDefinition* definition);
    virtual void addEdge1PhysicalDefinition(PhysicalDefinition*) {}
    virtual void addEdge2PhysicalDefinition(PhysicalDefinition*) {}
    virtual void addEngineeredElement(PhysicalDefinition*) {}
    virtual void removeEdge1PhysicalDefinition(PhysicalDefinition*) {}
    virtual void removeEdge2PhysicalDefinition(PhysicalDefinition*) {}
    virtual void removeEngineeredElement(PhysicalDefinition*) {}
    virtual PhysicalDefinition* edge1PhysicalDefinitionAt(const unsigned& index) const;
    virtual BaseContainer<PhysicalDefinition>*
    edge1PhysicalDefinitions(const kfx::Id& kind = kfx::Id()) const;
    virtual PhysicalDefinition* edge2PhysicalDefinitionAt(const unsigned& index) const;
    virtual BaseContainer<PhysicalDefinition>*
    edge2PhysicalDefinitions(const kfx::Id& kind = kfx::Id()) const;
    virtual BaseContainer<PhysicalDefinition>* engineeredElements(const kfx::Id& kind = kfx::Id()) const;
    virtual BaseContainer<PhysicalDefinition>* physicalDefinitions() const {
        return physicalDefinitions_.get();
    }
    virtual int numberOfEdge1PhysicalDefinitions() const;
    virtual int numberOfEdge2PhysicalDefinitions() const;
    virtual int numberOfEngineeredElements() const;
    virtual PhysicalDefinition* engineeredElementAt(const unsigned& index) const;
    /// Sets the list item by item: index 0 empties the list first; the definition is appended.
    /// Null prints a diagnostic and changes nothing.
    virtual void physicalDefinition(PhysicalDefinition* definition, const int& index);
    virtual PhysicalDefinition* physicalDefinitionOfTypeAt(const unsigned& index, kfx::Id kind) const;
    virtual PhysicalDefinition* physicalDefinitionAt(const unsigned& index) const;
    virtual int numberOfPhysicalDefinitionsOfType(kfx::Id kind) const;
    virtual int numberOfPhysicalDefinitions() const;
    /// The class of the entries that the "Material" list shows and counts: every entry here. A
    /// layer whose list also holds entries of other kinds (water regimes, spacers) names the
    /// class of its materials.
    virtual kfx::Id materialClass() const { return kfx::Id::any(); }
    /// The entries of materialClass in list order: the index-th (null beyond them) and their number.
    PhysicalDefinition* listedMaterialAt(int index) const {
        return index >= 0 && index < numberOfListedMaterials()
                   ? physicalDefinitionOfTypeAt(static_cast<unsigned>(index), materialClass())
                   : nullptr;
    }
    int numberOfListedMaterials() const { return numberOfPhysicalDefinitionsOfType(materialClass()); }
    /// The count text of the listed materials: "1 material assigned...", "2 materials assigned...".
    virtual kfx::String materialsText() const;
    virtual kfx::String edge1MaterialsText() const;
    virtual kfx::String edge2MaterialsText() const;
    virtual kfx::String engineeredElementsText() const;
    virtual std::vector<PhysicalDefinition*> defaultPhysicalDefinitions() const;
    virtual kfx::String physicalDefinitionNames() const;
    /// Empties the list and the colour lists of the region's facets and lines.
    virtual void clearPhysicalDefinitions();
    /// How the definition may be added to the list being edited (AddCheck), with the message.
    virtual int checkAddPhysicalDefinition(PhysicalDefinition* definition, QString& message, int listKind);
    /// The zone's id as a link to the zone's key, "<a href="zone:12">B3</a>"; with the type name
    /// before it, "Boundary <a href="zone:12">B3</a>".
    virtual QString link() const;
    virtual QString linkWithName() const;
    /// Whether a definition of this boundary is an engineered element, and its index.
    virtual bool hasEngineeredElement(int& index) const;
    int engineeredElementIndex() const;
    /// A new plain definition whose parent is this zone.
    virtual PhysicalDefinition* newPhysicalDefinition();
    /// Labels the edge lists after this boundary's direction and makes them.
    virtual void updateEdgeNames();
    virtual void deleteEdgeContainers();
    void edgeOrientation(bool& horizontal, bool& reversed) const;
    bool isVoidSolid() const;
    bool isAdjacentToVoid() const;
    bool isSurroundedByVoid() const;
    /// The class-wide display names of the two edge lists, as last set by updateEdgeNames.
    static QString& edge1Name();
    static QString& edge2Name();
    /// "1 material assigned...", "3 materials assigned...".
    static kfx::String assignedText(int count);

    // ---- loads, support, loading direction ----
    virtual bool hasNoSupport() const;
    virtual bool hasNonZeroLoad() const;
    virtual kfx::String supportType() const;
    /// The first support type whose text matches without regard to case; unknown texts change
    /// nothing. Refreshes the support display.
    virtual void setSupportType(const kfx::String& text);
    virtual kfx::String supportTypeText() const { return supportType(); }
    int supportTypeCode() const;
    void setSupportTypeCode(int code);
    kfx::BaseSupport* support() const { return support_.get(); }
    /// Adds the load; the zone becomes its parent and owner. Null prints a diagnostic.
    virtual void load(AttachedLoad* load);
    virtual AttachedLoad* loadAt(const unsigned& index) const;
    virtual AttachedLoad* firstLoad() const;
    virtual Container<AttachedLoad>* loads() const { return loads_.get(); }
    virtual int numberOfLoads() const;
    /// "1/2 loads used (A)...".
    virtual kfx::String loadsDescription() const;
    /// Zeroes every attached load; the loads stay.
    virtual void clearLoads();
    virtual void deactivateLoads();
    virtual void activateLoads();
    virtual bool adequacy() const { return adequacy_; }
    virtual void setAdequacy(const bool& value) { adequacy_ = value; }
    int loadingDirection() const { return loadingDirection_; }
    void setLoadingDirection(const int& code) { loadingDirection_ = code; }
    kfx::String loadingDirectionString() const;
    /// Exact text match; unknown texts change nothing.
    void setLoadingDirectionString(const kfx::String& text);
    /// "Favourable", "Neutral", "Unfavourable".
    static QStringList loadingDirectionNames();
    /// Sets a force component of every load of the category, with the adequacy flag.
    void setLoadComponent(bool adequacy, const int& category, const int& component, const double& value);
    virtual int requiredNumberOfLoads() const { return numberOfLoads(); }
    virtual QStringList excludedSupportTypes() const { return {}; }
    virtual QStringList excludedWaterBoundaryTypes() const { return {}; }
    virtual bool hasNoAdequacyContribution() const;
    virtual bool hasSelfWeight() const { return false; }
    bool addsNothingToAdequacy() const;

    // ---- water boundary ----
    int flowBoundaryType() const { return flowBoundaryType_; }
    void setFlowBoundaryType(const int& type) { flowBoundaryType_ = type; }
    kfx::String flowBoundaryTypeText() const;
    void setFlowBoundaryTypeText(const kfx::String& text);
    double flowConstBoundary() const { return flowConstBoundary_; }
    void setFlowConstBoundary(const double& value) { flowConstBoundary_ = value; }
    /// The constant value means something for the type "Const" (3) only.
    bool isFlowConstReadOnly() const { return flowBoundaryType_ != 3; }

    // ---- aggregation ----
    virtual bool allTrueConst(bool (Zone::*test)() const) const;
    virtual bool allTrue(bool (Zone::*test)());
    virtual void forAllConst(void (Zone::*operation)() const) const;
    virtual void forAll(void (Zone::*operation)());
    /// The operation with the run, on this zone and every nested zone.
    void forAll(void (Zone::*operation)(SolveRun&), SolveRun& run);
    virtual unsigned int sumInt(unsigned int (Zone::*count)() const) const;
    virtual double sumDouble(double (Zone::*value)());

    // ---- solve hooks ----
    virtual void createSolids() {}
    virtual bool isOnEvolvingBoundary() const { return false; }
    /// Joins the run (solveRun) and freezes the dimension and the boundary classification for
    /// the solve.
    virtual void prepareSolve(SolveRun& run);
    /// The run the zone was last prepared for, while it lasts (the project keeps its last run
    /// until its next solve); null before and after. The objects of the zone reach the run's
    /// program through it.
    SolveRun* solveRun() const { return SolveRun::reached(solveRun_); }
    void setSolveRun(SolveRun* run) { solveRun_ = run ? run->link() : SolveRun::Link(); }
    virtual bool fill() { return true; }
    virtual void completeFill() {}
    virtual void createConnections() {}
    virtual void updateSolution() {}
    virtual void clearSolution();
    virtual int numberOfConnections() const { return 0; }
    virtual int numberOfNodes() const { return 0; }
    virtual int numberOfPotentialConnections() const { return 0; }
    virtual void updateViolationList() {}
    virtual double maxViolation() const { return 0.0; }
    virtual double violation() const { return violation_; }
    virtual void setViolation(const double& value) { violation_ = value; }
    virtual double defaultViolation() const { return 0.0; }
    virtual void applyStrengthFactor() {}
    /// The filter pass of the adaptive solve; a zone that finds something to act on sets the
    /// filter-changed flag of the solve. Nothing here.
    virtual void applyFilter() {}
    /// Raises the solve's running maximum violation through maxViolation (for the zone walks).
    void raiseMaxViolation() { (void)maxViolation(); }
    virtual bool takesNodes() const { return true; }
    /// The region's expected node count; 0 for a zone that takes no nodes.
    virtual double numberOfPotentialNodes() const;
    /// The part of a boundary's expected node count that does not grow with the node density
    /// (the count at the resolution is proportional to it otherwise); 0 for other zones.
    virtual double potentialNodeOffset() const;
    virtual int variableComponents(bool flag) const;
    virtual int freeComponents() const { return 0; }
    virtual int symmetryComponents() const { return 0; }
    virtual int simpleComponents() const { return 0; }
    bool externalAtSolve() const { return externalAtSolve_; }
    bool freeAtSolve() const { return freeAtSolve_; }
    bool symmetryAtSolve() const { return symmetryAtSolve_; }
    bool simpleAtSolve() const { return simpleAtSolve_; }
    virtual kfx::String loadingColumnText() const;
    virtual void setLoadingColumnText(const kfx::String&) {}
    virtual kfx::String adequacyColumnText() const;
    virtual void setAdequacyColumnText(const kfx::String&) {}
    /// The names of the listed materials joined by ", ", "-" when there is none: the "Material"
    /// column of a solid. The column takes no value.
    kfx::String materialColumnText() const;
    void setMaterialColumnText(const kfx::String&) {}

    // ---- diagram ----
    int diagram() const { return diagram_; }
    void setDiagram(int diagram) { diagram_ = diagram; }
    int diagramAfterClick() const;
    int diagramAfterSolve() const;
    void setDiagramAfterClick(int code);
    bool showsEngineeredElement() const { return showsEngineeredElement_; }
    void setShowsEngineeredElement(bool shows) { showsEngineeredElement_ = shows; }

    // ---- display ----
    /// Colours, support symbols and load arrows of the region's shapes.
    void updateView() override;
    virtual void updateColor();
    virtual void updateSupport();
    virtual void updateLoadDisplay();
    void selectView() override;
    void deselectView() override;
    void showView() override;
    void hideView() override;
    /// The edit action of "Support Type": the support dialog for "Customized"; a refresh of the
    /// property editor when the text differs from the current type and is no combined value.
    void afterSupportTypeEdit(const kfx::String& text);
    /// What the editor and the explorer set: the type, then the edit action against the type before.
    void editSupportType(const kfx::String& text);
    bool showsMaterialList() const;
    bool showsEdgeMaterialGroup() const;
    /// Whether the editor shows the zone's own "Loads", "Support Type", "Loading Type" and
    /// "Adequacy" entries and the explorer its "Support Type" column; a derived zone that shows
    /// them elsewhere (in groups of its own) answers false.
    virtual bool showsLoadsEntry() const { return true; }
    virtual bool showsSupportTypeEntry() const { return true; }
    virtual bool showsSupportTypeColumn() const { return true; }
    virtual bool showsLoadingTypeEntry() const { return true; }
    virtual bool showsAdequacyEntry() const { return is2D(); }
    /// Zones carry no change marks: nothing to reset.
    static void resetChangedZones() {}

    // ---- framework ----
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    /// The tree passes go on to what the part holds, then to the zone's own children (loads and
    /// region) and the objects read beside them.
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;
    /// Before a read: the region is made and placed last among the children.
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    /// Once through the post-read pass: the region takes the zone's shapes (updateRegion).
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    void parentChanged(kfx::Parent* newParent) override;
    virtual void onParentChanged() {}
    bool showIdAttribute() const override { return false; }
    int instanceNumber() const override;
    /// The zone's own children (the loads container, then the region) and the objects it read by
    /// class name.
    const std::vector<kfx::XmlIO*>& xmlChildren() const { return xmlChildren_; }
    const std::vector<kfx::XmlIO*>& readObjects() const { return readObjects_; }

private:
    static void describeEditorAttributes(kfx::AttributeSet& lists);
    void afterSupportTypeEdit(const kfx::String& text, const kfx::String& current);
    template <class F> bool everyNestedZone(F visit) const;
    /// The diagram definition: the engineered element, else the first definition; null when none.
    PhysicalDefinition* diagramDefinition() const;
    /// The region pointer read from a file: a dangling key keeps the region the zone has.
    void setRegionFromFile(kfx::Region* region);
    /// Deletes the region without letting it touch its shapes.
    void dropRegion();
    /// The adjacent zones that are solids.
    std::vector<Zone*> adjacentSolids() const;
    kfx::StraightLine* straightLine() const;
    double surfaceStress(const double& x) const;

    kfx::XmlValues xmlValues_;
    std::vector<kfx::XmlIO*> xmlChildren_;
    std::vector<kfx::XmlIO*> readObjects_;
    std::vector<std::unique_ptr<kfx::Object>> ownedReadObjects_;
    std::unique_ptr<kfx::Region> region_;
    double violation_ = 0.0;
    SolveRun::Link solveRun_;
    std::unique_ptr<Container<AttachedLoad>> loads_;
    int loadingDirection_ = Neutral;
    std::unique_ptr<BaseContainer<PhysicalDefinition>> edge1Definitions_;
    std::unique_ptr<BaseContainer<PhysicalDefinition>> edge2Definitions_;
    std::unique_ptr<BaseContainer<PhysicalDefinition>> engineeredElementDefinitions_;
    std::unique_ptr<kfx::BaseSupport> support_;
    std::unique_ptr<BaseContainer<PhysicalDefinition>> physicalDefinitions_;
    std::unique_ptr<BaseContainer<kfx::Part>> adjacentBodies_;
    int selectionRank_ = 1;
    kfx::Id typeId_;
    bool externalAtSolve_ = false;
    bool freeAtSolve_ = false;
    bool symmetryAtSolve_ = false;
    bool simpleAtSolve_ = false;
    int dimension_ = 0;
    bool adequacy_ = false;
    unsigned int zoneCounter_ = 0;
    int diagram_ = 0;
    bool showsEngineeredElement_ = false;
    int flowBoundaryType_ = 3;
    double flowConstBoundary_ = 20.0;

    friend class ZoneRegionAttribute;
};

} // namespace eng
