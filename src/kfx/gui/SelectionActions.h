#pragma once

class QAction;

namespace kfx {

class Selection;

/// The selection's three actions, "Save Selection", "Load Selection" and "Clear All", made by the
/// first call of create with the selection as their parent and wired to its slots. Nothing in the
/// window calls create yet; the model's selection works without them.
class SelectionActions {
public:
    /// Makes the actions unless the selection has them already.
    static void create(Selection& selection);
    /// Sets the actions' texts and What's-This help again (after a change of language).
    static void retranslate(Selection& selection);

    static QAction* saveAction(Selection& selection);
    static QAction* loadAction(Selection& selection);
    static QAction* clearAction(Selection& selection);
};

} // namespace kfx
