/*
 * Keeps a drawing under a switch that shows or hides it without rebuilding, while a change of
 * selection goes through update() to draw it again.
 */
#include "dlo/gui/SwitchedView.h"

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

namespace dlo {

SwitchedView::SwitchedView() {
    root_ = new SoSwitch;
    // The view's own reference keeps the switch, and content_ below it, alive whether or not a
    // scene holds them.
    root_->ref();
    content_ = new SoSeparator;
    root_->addChild(content_);
    root_->whichChild.setValue(0);
}

SwitchedView::~SwitchedView() { root_->unref(); }

void SwitchedView::show() { root_->whichChild.setValue(0); }

void SwitchedView::hide() { root_->whichChild.setValue(SO_SWITCH_NONE); }

bool SwitchedView::isShown() const { return root_->whichChild.getValue() == 0; }

void SwitchedView::select() {
    selected_ = true;
    update();
}

void SwitchedView::deselect() {
    selected_ = false;
    update();
}

} // namespace dlo
