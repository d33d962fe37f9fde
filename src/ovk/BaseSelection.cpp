/*
 * Rewrites the modifier keys of an event in place before the base selection node handles it, and
 * clears the shown selection's declined mark before and after that call.
 */
#include "ovk/BaseSelection.h"

#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoEvent.h>

namespace ovk {

SO_NODE_SOURCE(BaseSelection)

void BaseSelection::initClass() {
    if (getClassTypeId() == SoType::badType()) {
        SO_NODE_INIT_CLASS(BaseSelection, SoExtSelection, "SoExtSelection");
    }
}

BaseSelection::BaseSelection() { SO_NODE_CONSTRUCTOR(BaseSelection); }
BaseSelection::~BaseSelection() = default;

void BaseSelection::handleEvent(SoHandleEventAction* action) {
    if (auto* event = const_cast<SoEvent*>(action->getEvent())) {
        const bool control = event->wasCtrlDown();
        // Shift is cleared first and set again for Control, so Shift with Control ends as shift
        // down and Shift alone as shift up.
        if (event->wasShiftDown())
            event->setShiftDown(FALSE);
        if (control)
            event->setShiftDown(TRUE);
    }
    // A question declined during one event is asked again in the next.
    kfx::shownSelection().setDeclinedDuringEvent(false);
    SoExtSelection::handleEvent(action);
    kfx::shownSelection().setDeclinedDuringEvent(false);
}

} // namespace ovk
