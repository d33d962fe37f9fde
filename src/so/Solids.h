#pragma once

#include "so/Facet.h"

class SoCoordinate3;
class SoCylinder;
class SoDrawStyle;
class SoIndexedFaceSet;
class SoRotation;
class SoSeparator;
class SoSphere;
class SoTranslation;

namespace kfx {
class Circle;
class Cylinder;
class Hexahedron;
class Quadrilateral;
class Sphere;
class Triangle;
} // namespace kfx

namespace so {

/// The views of a quadrilateral and a triangle: bodies of the facet thickness (a box, a prism, or
/// an upright rectangle for a quadrilateral collapsed onto a line), optionally outlined in the
/// edge colour.
class FacetBody : public Facet {
public:
    void build() override;
    void showEdges() override;
    void hideEdges() override;
    bool edgesShown() const { return edgesShown_; }
    SoSeparator* solidSeparator() const { return solidSeparator_; }
    SoCoordinate3* coordinates() const { return coordinates_; }
    SoIndexedFaceSet* faceSet() const { return faceSet_; }

protected:
    FacetBody(kfx::Object* facet, int corners);
    ~FacetBody() override;
    /// Writes the corners moved by -h and +h: along z when they lie in z = 0, else along each
    /// corner's own normal.
    void writeBody(const std::vector<geometry::Point>& corners, double h);
    bool insertPlacementNode(SoMatrixTransform* node) override;

    SoIndexedFaceSet* faceSet_ = nullptr;
    SoCoordinate3* coordinates_ = nullptr;
    SoDrawStyle* edgeStyle_ = nullptr;
    bool edgesShown_ = false;
    SoSeparator* solidSeparator_ = nullptr;

private:
    int corners_;
};

class Quadrilateral : public FacetBody {
public:
    explicit Quadrilateral(kfx::Object* quadrilateral);
    void update() override;
    kfx::Quadrilateral* quadrilateral() const;
    bool hasAllPoints() const;
};

class Triangle : public FacetBody {
public:
    explicit Triangle(kfx::Object* triangle);
    void build() override;
    void update() override;
    kfx::Triangle* triangle() const;
};

/// A flat cylinder of the circle's radius and the facet thickness, standing on the plane.
class Circle : public Facet {
public:
    explicit Circle(kfx::Object* circle);
    ~Circle() override;
    void build() override;
    void update() override;
    kfx::Circle* circle() const;
    SoCylinder* cylinder() const { return cylinder_; }
    SoTranslation* translation() const { return translation_; }

private:
    SoCylinder* cylinder_ = nullptr;
    SoTranslation* translation_ = nullptr;
    SoSeparator* solidSeparator_ = nullptr;
    SoRotation* rotation_ = nullptr;
};

class Sphere : public Shape {
public:
    explicit Sphere(kfx::Object* sphere);
    ~Sphere() override;
    void build() override;
    void update() override;
    kfx::Sphere* sphere() const;
    SoSphere* sphereNode() const { return sphere_; }
    SoTranslation* translation() const { return translation_; }

private:
    SoSphere* sphere_ = nullptr;
    SoTranslation* translation_ = nullptr;
    SoSeparator* solidSeparator_ = nullptr;
};

class Cylinder : public Shape {
public:
    explicit Cylinder(kfx::Object* cylinder);
    ~Cylinder() override;
    void build() override;
    void update() override;
    kfx::Cylinder* cylinder() const;
    SoCylinder* cylinderNode() const { return cylinder_; }
    SoTranslation* translation() const { return translation_; }
    SoRotation* rotation() const { return rotation_; }

private:
    SoCylinder* cylinder_ = nullptr;
    SoTranslation* translation_ = nullptr;
    SoSeparator* solidSeparator_ = nullptr;
    SoRotation* rotation_ = nullptr;
};

class Hexahedron : public Shape {
public:
    explicit Hexahedron(kfx::Object* hexahedron);
    ~Hexahedron() override;
    void build() override;
    void update() override;
    void showEdges() override;
    void hideEdges() override;
    kfx::Hexahedron* hexahedron() const;
    SoSeparator* solidSeparator() const { return solidSeparator_; }
    SoCoordinate3* coordinates() const { return coordinates_; }

private:
    SoIndexedFaceSet* faceSet_ = nullptr;
    SoCoordinate3* coordinates_ = nullptr;
    SoDrawStyle* edgeStyle_ = nullptr;
    bool edgesShown_ = false;
    SoSeparator* solidSeparator_ = nullptr;
};

} // namespace so
