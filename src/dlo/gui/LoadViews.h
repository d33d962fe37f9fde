#pragma once

#include "dlo/gui/SwitchedView.h"
#include "geometry/Vector.h"

class SoCoordinate3;
class SoGroup;
class SoMaterial;
class SoTranslation;

namespace eng {
class Load;
}

namespace dlo {

/// One arrow of a load in the design view: a shaft and a filled head, pointing along the load's
/// force in the drawing plane with its tip at the marker's position. The arrow hangs under the
/// scene group of its load's view, which it keeps alive, and leaves it when it goes; the solids of
/// the mechanism move it with them through its position.
class LoadArrowView : public kfx::MarkerView {
public:
    /// direction: the force (x and y are used; straight down when both are 0); length in metres.
    LoadArrowView(SoGroup& parent, const geometry::Vector& direction, double length);
    ~LoadArrowView() override;
    LoadArrowView(const LoadArrowView&) = delete;
    LoadArrowView& operator=(const LoadArrowView&) = delete;

    void setTranslation(const geometry::Point& at) override;
    /// Kind 1: the arrow's colour (alpha as transparency).
    void setColor(int kind, const kfx::Color& color) override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    void* sceneNode() const override { return root_; }

    SoSwitch* root() const { return root_; }
    /// The unit direction the arrow points in.
    geometry::Vector direction() const { return direction_; }

private:
    SoGroup* parent_ = nullptr;
    SoSwitch* root_ = nullptr;
    SoMaterial* material_ = nullptr;
    SoTranslation* place_ = nullptr;
    geometry::Vector direction_;
};

/// The design view's drawing of a load: the group under which the arrows its shape places go
/// (kfx::LoadView makes them).
class LoadArrowsView : public SwitchedView, public kfx::LoadView {
public:
    explicit LoadArrowsView(eng::Load& load);

    /// A new arrow along the load's force, its length the design view's arrow size (a twentieth
    /// of the model size when none is set). The caller owns it.
    kfx::MarkerView* createMarker() override;

private:
    eng::Load& load_;
};

/// Registers the view of the loads with the view factory (Coin is initialised when it is not).
void registerLoadViews();

} // namespace dlo
