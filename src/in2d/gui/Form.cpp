/*
 * Sets up the main window for plane soil models and drives what its viewer shows. Construction
 * first fixes the drawing sizes and the property rows, both of which are shared by the whole run
 * rather than held by the form. The factory methods then supply the plane versions of the viewer,
 * property editor and material explorer. The solved and unsolved states and the grid colour map go
 * through the viewer facade, which is looked up by a cast at each use and skipped when it is
 * absent. The form remembers the one grid on show, so that showing another first takes the old one
 * away.
 */
#include "in2d/gui/Form.h"

#include "eng/Load.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/Settings.h"
#include "in2d/Zone.h"
#include "in2d/gui/DesignViewer.h"
#include "in2d/gui/DiagramsDialog.h"
#include "in2d/gui/MaterialExplorer.h"
#include "in2d/gui/PropertyEditor.h"
#include "in2d/gui/UnitWeightDlg.h"
#include "kfx/app/Settings.h"
#include "kfx/model/BaseLoad.h"
#include "kfx/model/BaseRegion.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/ObjectView.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"
#include "lo/Settings.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/Viewer.h"
#include "so/Annotation.h"
#include "so/ViewSettings.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>

namespace in2d {

namespace {

/// Applies a change to the property-editor rows a class describes itself, static and dynamic.
template <class C, class Change> void adjustRows(Change change) {
    // The lists are taken by reference, so a change made here stays in the class's own lists and
    // reaches later users of them.
    kfx::AttributeSet& lists = C::createAttributeLists();
    change(lists.pe);
    change(lists.dynamicPE);
}

// The lambda copies the initializer_list, which still refers to the caller's array. That is sound
// because adjustRows runs the change before the calling statement ends; the lambda must not be
// kept for later.
template <class C> void hideRows(std::initializer_list<const char*> names) {
    adjustRows<C>([names](kfx::PEAttributes& rows) {
        for (const char* name : names)
            rows.hide(kfx::String(QString::fromUtf8(name)));
    });
}

// A free function has no tr() of its own, so the context is spelled out to match the one that tr()
// uses inside Form.
QString formTr(const char* text) { return QCoreApplication::translate("in2d::Form", text); }

constexpr int pressureQuantity = 8;

} // namespace

void Form::adjustPropertyAttributes() {
    hideRows<eng::Zone>({"z"});
    hideRows<kfx::Point>({"Z"});
    hideRows<kfx::BaseLoad>({"Load type", "Fz downward", "Fz", "Mx", "My", "Mz"});
    hideRows<eng::Load>({"Load category"});

    const kfx::String unique(formTr("A unique identifier given to all objects in the project."));
    adjustRows<kfx::Object>(
        [&unique](kfx::PEAttributes& rows) { rows.setDescription(kfx::String::ID, unique); });
    // The zone's identifier row goes by the name "Object ID", so it needs its own call to get the
    // same text.
    adjustRows<eng::Zone>(
        [&unique](kfx::PEAttributes& rows) { rows.setDescription(kfx::String("Object ID"), unique); });

    // A boundary's load holds the stresses on the boundary: Fx the shear along it and Fy the normal
    // stress, which the solve and the arrows take as pressing on the soil whichever way the
    // boundary was drawn.
    adjustRows<kfx::BaseLoad>([](kfx::PEAttributes& rows) {
        // Fx and Fy remain the keys of the rows; only the label, description and group change, so
        // later lookups must still use the old names.
        const kfx::String fx("Fx"), fy("Fy");
        rows.setLabel(fx, kfx::String(formTr("Shear (#P)")));
        rows.setLabel(fy, kfx::String(formTr("Normal (#P)")));
        rows.setDescription(fx,
                            kfx::String(formTr("Shear stress applied to this boundary (#P). Positive acts "
                                               "clockwise around the soil it bounds: to the right along "
                                               "the top of the ground.")));
        rows.setDescription(fy, kfx::String(formTr("Normal stress applied to this boundary (#P). Positive "
                                                   "presses on the soil (a surcharge), negative pulls away "
                                                   "from it, whichever way the boundary was drawn.")));
        rows.setGroup(fx, kfx::String("Shear"));
        rows.setGroup(fy, kfx::String("Shear_Normal"));
    });

    hideRows<kfx::Object>({"Member of"});
    // The part's containedObjectNumber row.
    hideRows<kfx::Part>({"containedObjectNumber", "Number of contained objects"});
    hideRows<kfx::BaseRegion>({"shapes", "Filled", "Res Z"});
    hideRows<MaterialMohrCoulomb>({"caption..."});
    adjustRows<eng::Zone>([](kfx::PEAttributes& rows) { rows.hideValue(kfx::String("Region")); });
}

Form::Form() {
    applyDrawingSizes();
    adjustPropertyAttributes();
    lo::Settings::layerSettings().setShowMoment(false);
    setTitle(kfx::Application::displayName());
}

Form::~Form() = default;

void Form::showDiagramsDialog(Material& material) {
    DiagramsDialog dialog(material);
    dialog.exec();
}

int Form::askUnitWeightCalculation(const QString& solid) {
    (void)solid;
    // The qualifier reaches the free function, which the member of the same name would otherwise
    // hide. The solid's name is not used in the question.
    return in2d::askUnitWeightCalculation(mainWindow);
}

void Form::applyDrawingSizes() {
    // Lengths of symbols are fractions of the model's diagonal; line widths and point sizes are
    // clamped to what the viewer can draw.
    constexpr double pointSize = 0.01;
    const struct {
        const char* key;
        QVariant value;
    } sizes[] = {{"lineWidth", 0.01},          {"pointSize", pointSize},       {"pointDefaultRadius", 0.01},
                 {"nodeDefaultRadius", 0.005}, {"arrowCylinderRadius", 0.015}, {"arrowConeRadius", 0.06},
                 {"arrowConeHeight", 0.1},     {"arrowCylinderHeight", 0.5},   {"pointIsDot", false},
                 {"enable3dView", true}};
    // These values are assigned for the run only, in contrast to the water table marker below,
    // whose setters are each followed by a write.
    for (const auto& size : sizes)
        so::ViewSettings::assignForRun(QLatin1String(size.key), size.value);
    if (kfx::Settings* settings = kfx::Settings::instance()) {
        settings->pointSizeValue = kfx::Variant(pointSize);
        settings->enable3dViewValue = kfx::Variant(true);
    }
    // Arrows are updated only after the sizes are assigned, or they would be rebuilt with the old
    // ones.
    so::Arrow::updateAll();
    in2d::Settings& plane = in2d::Settings::layerSettings();
    plane.setWaterUserPointIsDot(false);
    plane.writeWaterUserPointIsDot();
    plane.setWaterUserPointSize(pointSize);
    plane.writeWaterUserPointSize();
}

ovk::FormViewer* Form::createViewer(int* argument) {
    (void)argument;
    // The facade receives a function that makes the design viewer, not a finished viewer, because
    // the parent and host are supplied when that function is called.
    return wrapDesignViewer(
        [](QWidget* parent, ovk::ViewerHost* host) { return new DesignViewer(parent, host); });
}

QObject* Form::createPropertyEditor() { return new PropertyEditor(mainWindow); }

lo::PhysicalDefinitionExplorer* Form::createPhysicalDefinitionExplorer() {
    auto* explorer = new MaterialExplorer(mainWindow, ovk::ObjectsViewer::IconsViewer, tr("Materials"), 1);
    explorer->setObjectName(tr("Material Explorer"));
    explorer->initialize({PhysicalDefinition::buildId()}, PhysicalDefinition::buildId(), nullptr);
    return explorer;
}

// The result is also null when there is no project at all, so callers must test it.
in2d::Project* Form::planeProject() { return dynamic_cast<in2d::Project*>(project()); }

void Form::setSolvedState() {
    lo::Form::setSolvedState();
    auto* facade = dynamic_cast<ovk::Viewer*>(viewer());
    kfx::Settings* settings = kfx::Settings::instance();
    // The solution is switched on only if the settings allow the 3D view and its action exists and
    // is checked; in other cases the facade is left as the base class call left it.
    if (facade && settings && settings->enable3dView() && facade->view3DAction() &&
        facade->view3DAction()->isChecked())
        facade->showSolution(true);
}

void Form::setUnsolvedState() {
    lo::Form::setUnsolvedState();
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer())) {
        // The solution is hidden and the view turned to the front before the actions go off, so
        // the user is not left in a 3D view without the means to leave it.
        facade->showSolution(false);
        facade->frontView();
        facade->setViewActionsEnabled(false);
    }
}

void Form::showSpatialValues(kfx::GridValues& grid, const QString& title, bool convertUnits) {
    // The old grid goes first, even if the new one turns out to be disabled; a disabled grid
    // therefore leaves nothing on show.
    hideSpatialValues();
    if (!grid.isEnabled())
        return;
    shownGrid_ = &grid;
    // An existing view is refreshed before it is shown, so that it draws the grid's current
    // values.
    if (kfx::ObjectView* view = grid.view())
        view->update();
    grid.showView();
    // An empty grid gives the range 1e9 to -1e9, which the legend shows as it stands.
    double minimum = 1e9, maximum = -1e9;
    // Null entries are skipped. Values 5, null and 20 give a minimum of 5 and a maximum of 20.
    if (const auto* values = grid.gridValues())
        for (const kfx::GridValue* value : values->elements())
            if (value) {
                minimum = std::min(minimum, value->value());
                maximum = std::max(maximum, value->value());
            }
    // Only the two ends of the legend are converted; the grid's own values stay as they are.
    if (convertUnits) {
        minimum = kfx::Units::unscale(minimum, pressureQuantity);
        maximum = kfx::Units::unscale(maximum, pressureQuantity);
    }
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer()))
        facade->showLegend(title, minimum, maximum, nullptr);
    valuesConverted_ = convertUnits;
}

void Form::hideSpatialValues() {
    // With no grid on show the overlays are left alone, since they may not belong to a grid.
    if (!shownGrid_)
        return;
    shownGrid_->hideView();
    shownGrid_ = nullptr;
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer()))
        facade->hideOverlays();
}

void Form::setShowTipDialog(bool doNotShowAgain) {
    in2d::Settings& plane = in2d::Settings::layerSettings();
    // The box and the setting have opposite senses: a ticked box (true) stores false for showing
    // the tip.
    plane.setShowWaterViewTip(!doNotShowAgain);
    plane.writeShowWaterViewTip();
}

} // namespace in2d
