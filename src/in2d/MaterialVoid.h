#pragma once

#include "in2d/Material.h"

namespace in2d {

/// Marks a solid as empty space: no parameters, no terms. A solid whose definitions are all void
/// gets no nodes.
class MaterialVoid : public Material {
    KFX_OBJECT(MaterialVoid, Material)
public:
    MaterialVoid() = default;
    /// The prototype constructor.
    explicit MaterialVoid(int prototype) : Material(prototype) {}
    ~MaterialVoid() override;
    MaterialVoid* create() const override { return new MaterialVoid(); }

    /// "in2d_MaterialVoid" with no attribute of its own.
    ENG_XML_LEVEL

    bool showsDiagramAfterSolve() const override { return false; }

private:
    kfx::XmlValues levelValues_;
};

} // namespace in2d
