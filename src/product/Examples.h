#pragma once

namespace eng {
class Zone;
}

namespace vireo {

class PhysicalDefinition;
class Project;

/// The simple gravity wall example: a weightless cohesive backfill of length B behind a concrete
/// wall of height H and width W, the backfill surface rising by S per unit length, with an
/// interface on the back of the wall. Builds into the project; material names already used in the
/// project are made unique.
void buildSimpleGravityWallExample(Project& project, double H, double W, double B, double S);
/// The geometry of the gravity wall with the given entries and a surcharge q on the backfill
/// surface, whose boundary zone is handed back in surface.
void buildSimpleGravityWallGeometry(Project& project, double H, double W, double B, double S, double q,
                                    PhysicalDefinition* soil, PhysicalDefinition* wall,
                                    PhysicalDefinition* interface, eng::Zone*& surface);

} // namespace vireo
