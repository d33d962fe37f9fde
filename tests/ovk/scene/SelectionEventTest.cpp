#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"
#include "ovk/BaseSelection.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <gtest/gtest.h>

namespace {

struct DuringEvent {
    bool clearAtStart = false;
    int events = 0;
};

void declineDuringEvent(void* data, SoEventCallback*) {
    auto* during = static_cast<DuringEvent*>(data);
    kfx::Selection& selection = kfx::shownSelection();
    during->clearAtStart = !selection.declinedDuringEvent();
    ++during->events;
    selection.setDeclinedDuringEvent(true);
}

} // namespace

// A question that selecting an object offers and the user declines holds for the rest of that
// selection event only: the viewer's selection clears the mark the model reads before and after
// every event it handles.
TEST(SelectionEvent, ADeclinedQuestionHoldsForOneEventOnly) {
    // The extended selection is one of the interaction classes, as a viewer sets them up.
    SoInteraction::init();
    ovk::BaseSelection::initClass();
    auto* root = new ovk::BaseSelection;
    root->ref();
    DuringEvent during;
    auto* callback = new SoEventCallback;
    callback->addEventCallback(SoKeyboardEvent::getClassTypeId(), &declineDuringEvent, &during);
    root->addChild(callback);

    kfx::Selection& selection = kfx::shownSelection();
    selection.setDeclinedDuringEvent(true); // declined during an earlier event
    for (int event = 1; event <= 2; ++event) {
        SoKeyboardEvent key;
        key.setKey(SoKeyboardEvent::A);
        key.setState(SoButtonEvent::DOWN);
        SoHandleEventAction action(SbViewportRegion(100, 100));
        action.setEvent(&key);
        action.apply(root);
        EXPECT_EQ(during.events, event);
        EXPECT_TRUE(during.clearAtStart) << "event " << event;
        EXPECT_FALSE(selection.declinedDuringEvent()) << "event " << event;
    }
    root->unref();
    selection.reset();
}
