#pragma once

#include "eng/XmlLevel.h"
#include "kfx/part/Part.h"

#include <vector>

namespace eng {

class PhysicalDefinition;

/// A region of the model that the analysis sees: a vertex (its shapes are points), a boundary
/// (lines) or a solid (facets), with the physical definitions assigned to it and the zones next
/// to it. This holds what the engineering project and its solver driver need of a zone; the
/// zone layer completes it (region, loads, support display, labels, solve hooks).
///
/// Until the zone layer gives zones a region of their own, a zone's region is the shapes its
/// part containers hold, in container order.
class Zone : public kfx::Part {
    KFX_OBJECT(Zone, kfx::Part)
public:
    Zone();
    /// The prototype constructor.
    explicit Zone(int prototype);
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// "eng_Zone" with the zone number, holding the part's element.
    ENG_XML_LEVEL

    // Region
    /// The shapes of the zone's region, in order.
    virtual std::vector<kfx::Shape*> regionShapes() const;
    /// The first shape of the region, or null.
    kfx::Shape* firstShape() const;
    /// True when the region holds at least one shape and every shape is a point, a line, a facet
    /// or a solid respectively.
    virtual bool is0D() const;
    virtual bool is1D() const;
    virtual bool is2D() const;
    virtual bool is3D() const;

    /// The zone's number within its kind (XML "zoneCounter").
    unsigned int zoneCounter() const { return zoneCounter_; }
    void setZoneCounter(const unsigned int& counter) { zoneCounter_ = counter; }

    // Walks: the operation on this zone, then on every zone nested in it (part containers, in
    // order; parts that are not zones are skipped).
    /// False as soon as the test is false for this zone or a nested one; the rest is not visited.
    bool allTrueConst(bool (Zone::*test)() const) const;
    bool allTrue(bool (Zone::*test)());
    void forAllConst(void (Zone::*operation)() const) const;
    void forAll(void (Zone::*operation)());
    unsigned int sumInt(unsigned int (Zone::*count)() const) const;
    double sumDouble(double (Zone::*value)());

    /// The number of nodes the zone's region receives at its nodal spacing; 0 for a zone that
    /// takes no nodes, which every zone of this layer is.
    virtual double numPotentialPoints() const { return 0.0; }

    // Adjacency
    /// The zones next to this one (not owned).
    const std::vector<Zone*>& adjacentBodies() const { return adjacentBodies_; }
    /// Appends the zone, without a test for duplicates.
    void addAdjacentBody(Zone* zone) { adjacentBodies_.push_back(zone); }
    void clearAdjacentBodies() { adjacentBodies_.clear(); }
    /// A boundary zone that does not lie between exactly two adjacent zones.
    virtual bool isExternalBoundary() const;
    /// Labels a boundary zone by where it lies; nothing in this layer.
    virtual void updateBoundaryLabel() {}

    // Support
    /// The support type code, 0 "Free" to 8 "Knife-Edge".
    int supportTypeCode() const { return supportTypeCode_; }
    virtual void setSupportType(int code) { supportTypeCode_ = code; }

    // Physical definitions
    /// The definitions assigned to the zone, in assignment order (not owned).
    const std::vector<PhysicalDefinition*>& physicalDefinitions() const { return physicalDefinitions_; }
    /// Appends a definition; nothing for null.
    void addPhysicalDefinition(PhysicalDefinition* definition);
    /// Forgets every occurrence of the definition.
    void removePhysicalDefinition(const PhysicalDefinition* definition);

private:
    /// Calls visit on each zone nested directly in this one.
    template <class F> bool everyNestedZone(F visit) const;

    std::map<QString, QString> levelValues_;
    unsigned int zoneCounter_ = 0;
    int supportTypeCode_ = 0;
    std::vector<Zone*> adjacentBodies_;
    std::vector<PhysicalDefinition*> physicalDefinitions_;
};

} // namespace eng
