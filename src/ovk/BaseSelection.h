#pragma once

#include <Inventor/nodes/SoExtSelection.h>

namespace ovk {

/// The viewer's selection node: an extended selection where Control plays the part that Shift
/// plays in the shift policy, and Shift alone means nothing.
class BaseSelection : public SoExtSelection {
    SO_NODE_HEADER(BaseSelection);

public:
    static void initClass();
    BaseSelection();

    void handleEvent(SoHandleEventAction* action) override;
    using SoSelection::select;

protected:
    ~BaseSelection() override;
};

} // namespace ovk
