#pragma once

#include "geometry/Coordinate.h"
#include "geometry/Point.h"
#include "geometry/Transformation.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Polygon.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QImage;

namespace kfx {
class LineContact;
class MarkerView;
class PointPosition;
class Quadrilateral;
} // namespace kfx

namespace dlo {

class Zone;
struct FaceColumnValue;

/// A line contact recorded on a solid: the face (its start and end vertex) that holds it, their
/// positions when it was added, and the contact.
struct SolidContact {
    kfx::Point* startVertex = nullptr;
    kfx::Point* endVertex = nullptr;
    geometry::Point startPosition;
    geometry::Point endPosition;
    kfx::LineContact* lineContact = nullptr;
    /// The forces of a piece cut from a crossed contact, in its whole contact's direction; absent
    /// for a whole contact, which carries its discontinuity's forces.
    std::optional<kfx::Transformation> pieceForces;
};

/// One contact's share of a face. Forces per unit width (kN/m), stresses kPa, angles degrees
/// clockwise from the x axis.
struct FaceSegment {
    geometry::Point from;
    geometry::Point to;
    geometry::Point fromOnFace;
    geometry::Point toOnFace;
    double fromX = 0.0, fromY = 0.0, toX = 0.0, toY = 0.0;
    double midX = 0.0, midY = 0.0;
    double length = 0.0;
    double angle = 0.0, cosAngle = 1.0, sinAngle = 0.0;
    double shearStress = 0.0, normalStress = 0.0;
    double shear = 0.0, normal = 0.0, moment = 0.0;
    double horizontal = 0.0, vertical = 0.0;
    std::vector<FaceColumnValue> values;
};

/// The sums of the contacts on one face of a solid.
struct FaceStress {
    QString name;
    geometry::Point start;
    geometry::Point end;
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    double length = 0.0;
    double angle = 0.0, cosAngle = 1.0, sinAngle = 0.0;
    double shear = 0.0, normal = 0.0, moment = 0.0;
    double vertical = 0.0, horizontal = 0.0;
    /// Keyed by the distance from the face's start vertex to the nearer end of the contact.
    std::map<double, FaceSegment> segments;
};

/// The outputs of a solid's free-body diagram in the report.
struct SolidReportData {
    QStringList faceNames, startPoints, endPoints, angles, shearForces, normalForces, horizontalTerms,
        verticalTerms;
    QString selfWeight, seismicHorizontal, seismicVertical, horizontalSum, verticalSum;
};

/// A rigid block of the collapse mechanism: a closed polygon whose faces are covered by the line
/// contacts (pieces of the active discontinuities) that separate it from its neighbours. It keeps
/// its displacement, the frame it was found in and the contacts, and sums the contact forces per
/// face. Never written to a project file.
class Solid : public kfx::Polygon {
    KFX_OBJECT(Solid, kfx::Polygon)
public:
    /// A solid of the zone (may be null) without vertices.
    explicit Solid(Zone* owner = nullptr);
    explicit Solid(int prototype);
    ~Solid() override;
    Solid* create() const override { return new Solid(static_cast<Zone*>(nullptr)); }
    /// A block is drawn as its outline: its corners, one at every node along its faces, are no
    /// dots of their own.
    bool drawsChildView(const kfx::Object& child) const override;

    /// Records the contact with the face that holds it ("This solid has broken geometry!" and no
    /// face when none does), with its own forces when it is a piece of a crossed contact.
    void add(kfx::LineContact* contact, const kfx::Transformation* pieceForces = nullptr);

    // ---- state of the mechanism ----
    Zone* zone() const { return zone_; }
    void setZone(Zone* zone) { zone_ = zone; }
    /// The project of its own parents, else its zone's: a solid is rebuilt by every solve and may
    /// sit in no container of the project.
    kfx::ProjectContext* owningProject() const override;
    const kfx::Transformation& displacement() const { return displacement_; }
    void setDisplacement(const kfx::Transformation& t) { displacement_ = t; }
    bool isFixed() const { return fixed_; }
    void setFixed(bool fixed) { fixed_ = fixed; }
    bool isDisplacementFound() const { return displacementFound_; }
    void setDisplacementFound(bool found) { displacementFound_ = found; }
    kfx::Point* referencePointA() const { return referencePointA_; }
    void setReferencePointA(kfx::Point* p) { referencePointA_ = p; }
    kfx::Point* referencePointB() const { return referencePointB_; }
    void setReferencePointB(kfx::Point* p) { referencePointB_ = p; }
    geometry::Coordinate* coordinateSystem() const { return coordinateSystem_.get(); }
    /// Takes the frame over.
    void setCoordinateSystem(std::unique_ptr<geometry::Coordinate> c) { coordinateSystem_ = std::move(c); }
    const std::vector<SolidContact>& contacts() const { return contacts_; }
    /// The vertex leaves the outline, and the contacts on its two faces move onto the face that
    /// joins its neighbours, so the forces on a merged face still reach it.
    void removePoint(kfx::Point* point) override;
    int numberOfContacts() const { return static_cast<int>(contacts_.size()); }

    // ---- load arrows ----
    /// Takes the load arrows that move with the solid: those of the loaded boundaries of its
    /// zone's region that lie on a face, and those of a loaded region inside the solid. Each is
    /// marked taken for the current load case, so no other solid takes it.
    void collectLoadArrows();
    /// The arrows that move with the solid and still exist (their shapes own them, and delete
    /// them whenever they redraw their loads).
    std::vector<kfx::MarkerView*> loadArrows() const;

    // ---- the displaced picture (the solid's vertices never move) ----
    /// Where the picture of the displaced mechanism draws the solid: the place the global system
    /// is carried to. The global system (the start) draws it at its own vertices.
    const geometry::Coordinate& placement() const { return placement_; }
    /// Where the picture draws a point of the solid (m).
    geometry::Point placed(const geometry::Point& p) const;
    /// Back to the undisplaced picture; shown at the next showPlacement.
    void resetPlacement() { placement_ = geometry::Coordinate(); }
    /// Hands the placement to the solid's view, its diagrams' views and its load arrows.
    void showPlacement();
    /// These move the picture: the placement, carried as the vertices would be.
    virtual void moveBy(const geometry::Vector& v);
    /// By the distance along the direction turned a quarter turn clockwise about z.
    virtual void offsetPerpendicular(const geometry::Vector& direction, double distance);
    virtual void rotateAbout(const geometry::Point& centre, const geometry::Vector& axis, double angle);

    // ---- face forces and report ----
    /// The sums of the contacts on the face from vertex i to vertex j; with magnitudes, the shear,
    /// normal and moment totals add magnitudes.
    FaceStress faceStresses(int i, int j, bool magnitudes) const;
    /// "A" … "Z", then "A2" … "Z2", "A3" …
    static QString faceName(int index);
    /// The comma-separated face table, one row per contact on each face.
    virtual QString facesCsv() const;
    /// The free-body diagram of the solid with its equilibrium checks.
    void getReportData(SolidReportData& out) const;
    /// The picture of the free-body diagram for the report: the face key image (32-bit ARGB).
    /// A null image when it cannot be drawn: a solid of fewer than three vertices or of no area,
    /// or no toolkit application to draw the face letters with. Defined in the imaging library
    /// (dloimage), which alone links the toolkit's painter.
    QImage diagramImage() const;
    /// The scale of the stress diagrams of the zone's diagram type (1 normal, 2 shear; the click
    /// or the after-solve choice): a quarter of the longest face over the largest intensity.
    double diagramScale(bool onClick) const;
    /// Draws the zone's stress diagram (the click or the after-solve choice) on every face: one
    /// quadrilateral per contact, listed in the current load case's click or solve diagrams.
    void showDiagrams(bool onClick);
    /// Takes the diagrams out of the load case that lists them and deletes them.
    void removeDiagrams();
    /// The quadrilaterals of the diagrams shown.
    const std::vector<kfx::Quadrilateral*>& diagramShapes() const { return diagramShapes_; }
    /// The diagram colour of a type (1 normal, 2 shear); false for any other type.
    static bool diagramColour(int type, kfx::Color& colour);

    /// The highlight, and on a solved project the click diagrams.
    void selectView() override;
    /// The highlight off and the click diagrams removed.
    void deselectView() override;
    /// The shape's update, then the diagram corners follow the faces.
    void update() override;

private:
    /// A face without contacts: one segment with the forces the zone gives across it, if any.
    void addCutSegment(FaceStress& fs, bool magnitudes) const;
    /// The diagram quadrilaterals still listed (a load case that dropped them deleted them).
    std::vector<kfx::Quadrilateral*> liveDiagrams() const;
    static void releasePositions(std::unique_ptr<Container<kfx::PointPosition>>& positions);

    Zone* zone_ = nullptr;
    bool fixed_ = false;
    bool displacementFound_ = false;
    kfx::Transformation displacement_{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    kfx::Point* referencePointA_ = nullptr;
    kfx::Point* referencePointB_ = nullptr;
    std::vector<SolidContact> contacts_;
    std::unique_ptr<geometry::Coordinate> coordinateSystem_;
    geometry::Coordinate placement_;
    std::vector<kfx::MarkerLink> loadArrows_;
    std::vector<kfx::Quadrilateral*> diagramShapes_;
    /// Per diagram quadrilateral: the load-case list that holds it and the positions that tie its
    /// corners to the face.
    struct DiagramRecord {
        Container<kfx::Shape>* list = nullptr;
        std::unique_ptr<Container<kfx::PointPosition>> positions;
    };
    std::vector<DiagramRecord> diagramRecords_;
};

} // namespace dlo
