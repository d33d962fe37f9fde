#pragma once

#include "kfxcore/Color.h"
#include "product/WizardData.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

namespace eng {
class Project;
class Zone;
class ZoneBuilder;
} // namespace eng
namespace geometry {
class Point;
class Polygon;
} // namespace geometry

namespace vireo {

class PhysicalDefinition;
class Project;

/// One material role of a wizard (a soil layer, the structure or the reinforcement): the entry
/// made for it and how the model gets its material.
struct WizardMaterial {
    /// An empty record: no entry, no choice.
    WizardMaterial() = default;
    /// The record the materials page makes for a role (code 'A', 'B', 'C' soil layers, 'F' the
    /// structure, 'R' the reinforcement) of a wizard kind: the role's preset material, create new,
    /// and on a structure the interface multipliers 0.5 and, for gabion and facing walls, the
    /// inter-block interfaces.
    WizardMaterial(QChar code, int kind);
    WizardMaterial(WizardMaterial&&) noexcept;
    WizardMaterial& operator=(WizardMaterial&&) noexcept;
    ~WizardMaterial();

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
    /// The contact between the units of a gabion or facing structure: friction angle (degrees) of
    /// its Mohr-Coulomb material, crushing strength (kN/m²) of its cutoff material, and the names
    /// and colours of the two.
    double interBlockFrictionAngle = 0.0;
    double interBlockCrushingStrength = 0.0;
    QString frictionInterfaceName;
    QString cutoffInterfaceName;
    kfx::Color frictionInterfaceColor;
    kfx::Color cutoffInterfaceColor;
    /// The role's letter and the wizard kind.
    QChar code;
    int kind = -1;

    /// The record's entry, also after it was handed to the project, and the name of its material.
    PhysicalDefinition* definition() const;
    QString name() const;
    /// Hands the entry over; the record still names it.
    std::unique_ptr<PhysicalDefinition> release();
    /// Takes the entry back that release handed over (a build that was taken back).
    void restore(std::unique_ptr<PhysicalDefinition> handedEntry);
    /// The inter-block values of a gabion (kind 8) or facing (kind 9) structure; nothing for
    /// another kind.
    void setInternalInterfaces();
    /// Uses the other record's entry (the layer above) and its two multipliers.
    void copyMaterial(const WizardMaterial& other);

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
    /// The codes of the exceptions the builders throw. A refused build leaves the project as it
    /// was.
    enum BuildError : int {
        InvalidSlopeHeight = 9003,
        InvalidToeDepth = 9004,
        InvalidToeWidth = 9005,
        InvalidSlopeWidth = 9006,
        InvalidCrestWidth = 9007,
        /// A dimension the model cannot be built with (other than the slope's).
        InvalidDimension = 9008,
        /// A record's material is in neither the record nor the project.
        MissingMaterial = 9009,
        /// A solid or a boundary of the model could not be made.
        ModelNotBuilt = 9010
    };

    /// The entries a model's zones receive (null where the model has none).
    struct Entries {
        PhysicalDefinition* layer0 = nullptr;
        PhysicalDefinition* layer1 = nullptr;
        PhysicalDefinition* layer2 = nullptr;
        PhysicalDefinition* structure = nullptr;
        PhysicalDefinition* interface0 = nullptr;
        PhysicalDefinition* interface1 = nullptr;
        PhysicalDefinition* interface2 = nullptr;
    };

    // ---- the model builders: each builds all of its model into the project or, refused, changes
    // nothing (not even the records). Adjusted values are built and reported by a warning. ----

    /// A slope of soil layer A: one solid, fixed sides and base, the variable, unfavourable
    /// surcharge q on the crest and, when asked, a water table. Refuses a height or toe depth that is not
    /// positive and widths of toe and crest that are not (codes 9003 to 9007); an empty layer list throws
    /// std::out_of_range.
    static void buildSlope(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                           const SlopeGeometryData& slope, const WizardLoadData& loads);
    /// The slope's geometry with the soil entry (may be null), the surcharge and the water table.
    static void buildSlopeModel(Project& project, double hs, double dt, double wt, double ws, double wc,
                                double dwt, double wwt, double wwc, double dwc, PhysicalDefinition* soil,
                                double q, bool modelWaterTable);

    /// A vertically (kind 0) or laterally (kind 1) loaded strip footing with its column: the line
    /// loads V and H become pressures on the column. Refuses widths and thicknesses that are not
    /// positive (the cover may be 0) and another kind.
    static void buildFooting(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                             WizardMaterial& footing, const FootingParameters& parameters,
                             const WizardLoadData& loads);
    /// A footing on the surface of one soil layer, pressed by V over its width.
    static void buildSimpleFooting(Project& project, std::vector<WizardMaterial*>& layers,
                                   WizardMaterial& footing, const FootingParameters& parameters,
                                   const WizardLoadData& loads);
    /// The full footing model from x = -(b/2 + wL) to b/2 + wR; hcl = 0 builds no cover layer.
    static void buildFullFootingModel(Project& project, const Entries& entries, double b, double bc,
                                      double wL, double wR, double hcl, double hml, double hbl, double pv,
                                      double ph);
    /// The half of the footing model right of its axis, which is a line of symmetry.
    static void buildHalfFootingModel(Project& project, const Entries& entries, double b, double bc, double w,
                                      double hcl, double hml, double hbl, double pv);
    static void buildSimpleFootingModel(Project& project, const Entries& entries, double b, double w,
                                        double hf, double hsl, bool halfSpace, double pv);
    /// Divides the rectangle pa (top left), pb (top right), pc (bottom right), pd (bottom left)
    /// into the outlines a and b along a serpentine between the fractions f and 1 - f of its
    /// width, turning at a quarter, half and three quarters of its height above y = 0.
    static void splitSerpentine(geometry::Polygon& a, geometry::Polygon& b, const geometry::Point& pa,
                                const geometry::Point& pb, const geometry::Point& pc,
                                const geometry::Point& pd, double f);

    /// A gravity (kind 3) or stem (kind 4) wall with soil layers A, B and C, interfaces on the
    /// wall, the surcharge on the retained surface, and with optimizeNodalLayout a finer layout
    /// along the wall base. Refuses another kind, a wall height that is not positive for a
    /// gravity wall, and a stem wall without ground in front of its toe.
    static void buildWall(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                          WizardMaterial& wall, const WallGeometryData& geometry, const WizardLoadData& loads,
                          bool optimizeNodalLayout);
    /// The gravity wall's geometry: a is the gradient of the retained surface; entries holds A,
    /// B, C, the wall and the interfaces IA, IB, IC.
    static void buildGravityWallModel(Project& project, double a, double hbl, double hcl, double wB,
                                      double wA, double hw, double bw1, double bw2, double bw3, double q,
                                      const Entries& entries, bool optimizeNodalLayout);
    static void buildStemWallModel(Project& project, double a, double hbl, double hcl, double wB, double wA,
                                   double hw, double hbw, double bw1, double bw2, double bw3, double q,
                                   const Entries& entries, bool optimizeNodalLayout);

    /// A buried pipe (a ring of 4n-sided polygons) in a soil block, full or as its right half:
    /// the fixed, permanent and favourable surcharge q on the ground, the variable line loads V at
    /// the crown and H at the side inside the pipe scaled by the adequacy factor. Refuses a pipe that is not
    /// below ground or whose diameter is not more than twice its wall.
    static void buildPipe(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                          WizardMaterial& pipe, const PipeGeometryData& geometry,
                          const WizardLoadData& loads);
    static void buildPipeModel(Project& project, double dc, double db, double w, double b, double t, int n,
                               double q, bool half, PhysicalDefinition* soil, PhysicalDefinition* pipe,
                               PhysicalDefinition* interface, double V, double H);

    /// An embedded wall between layer A (excavated side A1 and retained side A2) over layer B,
    /// with a prop on the excavated face that yields at P_y per unit length. Refuses a wall whose
    /// embedment is not below its head.
    static void buildProppedWall(Project& project, std::vector<WizardMaterial*>& layers, WizardMaterial& wall,
                                 const ProppedWallGeometryData& geometry, const WizardLoadData& loads);
    /// The propped wall's geometry; entries holds layers A and B, the wall and the interfaces of
    /// A and B with the wall.
    static void buildProppedWallGeometry(Project& project, double tanTheta, double hal1, double wA1,
                                         double wA2, double hw, double hwe, double hb, double bw,
                                         bool modelProp, double hp, double bp, double Py, double q,
                                         const Entries& entries);

    /// A sheet pile (a line with the pile's element, a frictionless and a no-tension contact)
    /// retaining layer B on layer A.
    static void buildSheetPileWall(Project& project, std::vector<WizardMaterial*>& layers,
                                   WizardMaterial& pile, const SheetPileWallGeometryData& geometry,
                                   const WizardLoadData& loads);
    static void buildSheetPileWallGeometry(Project& project, double ha, double hb, double wA, double wB,
                                           double thetaS, double dw, double q, PhysicalDefinition* layerA,
                                           PhysicalDefinition* layerB, PhysicalDefinition* frictionless,
                                           PhysicalDefinition* cutoff, PhysicalDefinition* pile);

    // ---- the material services ----

    /// Adds the structure record's entry when it says create new.
    static void buildFootingMaterial(eng::Project& project, WizardMaterial& structure);
    /// Adds the entries of the layer records that say create new, in order; record 2 only with
    /// the third layer. An empty list throws std::out_of_range.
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
    /// The project's entry of the record's material: refuses (code 9009) a record without a
    /// material choice or whose material the project does not hold.
    static PhysicalDefinition* projectEntry(const eng::Project& project, const WizardMaterial& record);

private:
    static void addRecord(eng::Project& project, WizardMaterial& record, bool layer, const char* function);
};

} // namespace vireo
