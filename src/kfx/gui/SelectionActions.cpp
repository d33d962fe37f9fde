/*
 * Makes a selection's actions and finds them again by object name, so no pointer to them is kept
 * here. An action's fixed name and untranslated texts sit together in one ActionText, which
 * create, retranslate and the accessors share. Until create has run, the accessors return null and
 * retranslate changes nothing.
 */
#include "kfx/gui/SelectionActions.h"

#include "kfx/selection/Selection.h"

#include <QAction>
#include <QCoreApplication>

namespace kfx {

namespace {

const char* const context = "kfx::Selection";

struct ActionText {
    const char* name;
    const char* text;
    const char* help;
};

// QT_TRANSLATE_NOOP only marks a text for extraction; the translation is looked up in make and
// setTexts, under the same context name.
const ActionText saveText{"saveSelectionAction", QT_TRANSLATE_NOOP("kfx::Selection", "Save Selection"),
                          QT_TRANSLATE_NOOP("kfx::Selection", "Save the currently selected object(s).")};
const ActionText loadText{"loadSelectionAction", QT_TRANSLATE_NOOP("kfx::Selection", "Load Selection"),
                          QT_TRANSLATE_NOOP("kfx::Selection", "Load a previous selection of object(s).")};
const ActionText clearText{"clearSelectionAction", QT_TRANSLATE_NOOP("kfx::Selection", "Clear All"),
                           QT_TRANSLATE_NOOP("kfx::Selection", "Deselect everything.")};

// Direct children only, so an action of the same name deeper in the object tree is not taken for
// this one.
QAction* find(Selection& selection, const ActionText& text) {
    return selection.findChild<QAction*>(QString::fromLatin1(text.name), Qt::FindDirectChildrenOnly);
}

void setTexts(QAction* action, const ActionText& text) {
    if (!action)
        return;
    action->setText(QCoreApplication::translate(context, text.text));
    action->setWhatsThis(QCoreApplication::translate(context, text.help));
}

// The selection is both parent and receiver: it deletes the action with itself, and the connection
// ends with it.
template <class Slot> void make(Selection& selection, const ActionText& text, Slot slot) {
    auto* action = new QAction(&selection);
    action->setObjectName(QString::fromLatin1(text.name));
    action->setText(QCoreApplication::translate(context, text.text));
    QObject::connect(action, &QAction::triggered, &selection, slot);
}

} // namespace

void SelectionActions::create(Selection& selection) {
    // The save action stands for all three, so a second call adds no duplicates.
    if (find(selection, saveText))
        return;
    make(selection, saveText, &Selection::saveSelection);
    make(selection, loadText, &Selection::loadSelection);
    make(selection, clearText, &Selection::clear);
}

void SelectionActions::retranslate(Selection& selection) {
    setTexts(find(selection, saveText), saveText);
    setTexts(find(selection, loadText), loadText);
    setTexts(find(selection, clearText), clearText);
}

QAction* SelectionActions::saveAction(Selection& selection) { return find(selection, saveText); }
QAction* SelectionActions::loadAction(Selection& selection) { return find(selection, loadText); }
QAction* SelectionActions::clearAction(Selection& selection) { return find(selection, clearText); }

} // namespace kfx
