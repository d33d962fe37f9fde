#pragma once

#include "kfx/shapes/ShapeView.h"

class SoSeparator;
class SoSwitch;

namespace dlo {

/// A scene view drawn under a switch: child 0 (the drawing) is shown, or none. Showing and hiding
/// flip the switch; selecting and deselecting set the flag and draw again, so that a view draws
/// its selected state in update(). Derived views build their drawing into content() in update()
/// and call update() at the end of their own constructor.
class SwitchedView : public kfx::ShapeView {
public:
    SwitchedView();
    ~SwitchedView() override;
    SwitchedView(const SwitchedView&) = delete;
    SwitchedView& operator=(const SwitchedView&) = delete;

    void show() override;
    void hide() override;
    bool isShown() const override;
    void select() override;
    void deselect() override;
    bool isSelected() const override { return selected_; }
    void* sceneNode() const override { return root_; }

    /// The switch above the drawing (child 0 shown, or none).
    SoSwitch* root() const { return root_; }
    /// The drawing, built again at each update.
    SoSeparator* content() const { return content_; }

protected:
    bool selected() const { return selected_; }

private:
    SoSwitch* root_ = nullptr;
    SoSeparator* content_ = nullptr;
    bool selected_ = false;
};

} // namespace dlo
