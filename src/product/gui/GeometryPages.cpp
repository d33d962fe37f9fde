/*
 * Builds the wizard pages on which a user enters the geometry of a slope, footing, wall or pipe
 * model, and sketches the model from what is typed. Constructors lay out tabs and bind rows and
 * check boxes by pointer to members of the page's data_, which resetData() refills before
 * loadData() shows it again. The preview() methods read the editors by name through typed() and
 * leave data_ alone, so a sketch can follow values not yet stored. They return false before adding
 * to the drawing when a needed value can't be read. Editor names therefore tie constructor and
 * preview together, and finishSetup() has to come after the rows are added.
 */
#include "product/gui/GeometryPages.h"

#include "kfx/app/Application.h"
#include "kfx/units/Units.h"
#include "ovk/NumericEditor.h"
#include "ovk/TableWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

// A subscript in a label's rich text.
#define WIZARD_SUB(text) "<span style=\"font-size:large; vertical-align:sub;\">" text "</span>"

namespace vireo {

namespace {
// Shared upper limit for the length rows, and for the block count of the reinforced-soil wall.
// Negated, it is the lower limit of the water table rows, where a negative distance has a meaning.
constexpr double geometryFieldTop = 1000000.0;
} // namespace

// ---- slope ----

SlopeWizardGeometryTab::SlopeWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "SlopeWizardGeometryTab", parent), data_(kind) {
    // The rows receive addresses of data_ members, and data_ lives inside the page, so these
    // pointers stay good as long as the page does. Replacing data_ by a separately allocated
    // object would leave the rows pointing at the old values.
    setObjectName(QStringLiteral("SlopeWizardGeometryTab"));
    resize(546, 543);
    QGridLayout* geometry = addTab("tab_11", "Geometry", "slopeWizard.png");
    QBoxLayout* rows = nullptr;
    QGroupBox* slope = titledGroup(geometry->parentWidget(), "geometryGroupBox", 220, "Slope geometry", rows);
    // The lineEdit string in an entry is the key preview() passes to typed(), so renaming an
    // editor means changing both places. The height must be positive, while a width of 0 is
    // accepted and gives a vertical face.
    fields_.add(rows, {{{"textLabelHs", "Slope height, h" WIZARD_SUB("s") " (#L)", "lineEditHs", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.hs},
                       {{"textLabelWs", "Slope width, w" WIZARD_SUB("s") "  (#L)", "lineEditWs", nullptr,
                         LengthUnit, 0, geometryFieldTop, 6},
                        &data_.ws}});
    // The rows variable is reused: this call points it at the new group's layout, so the
    // fields_.add() that follows has to stay after it or its rows would land in the slope group.
    QGroupBox* toe =
        titledGroup(geometry->parentWidget(), "geometryGroupBox2", 220, "Toe and crest geometry", rows);
    // The lower limit of 1e-6 is the smallest step six decimals can show. It keeps zero out, so
    // the ground in front of the toe and the crest keep a width and the soil below the toe keeps a
    // depth.
    fields_.add(rows, {{{"textLabelDt", "Depth at toe, d" WIZARD_SUB("t") " (#L) ", "lineEditDt", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.dt},
                       {{"textLabelWt", "Toe width, w" WIZARD_SUB("t") " (#L) ", "lineEditWt", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.wt},
                       {{"textLabelWc", "Crest width, w" WIZARD_SUB("c") " (#L) ", "lineEditWc", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.wc}});
    geometry->addWidget(slope, 1, 0);
    geometry->addWidget(toe, 1, 1);

    QGridLayout* water = addTab("tab", "Water table", "slopeWizard.png");
    // The group's own check mark is bound to modelWaterTable, so switching the water table on or
    // off needs no extra row. preview() asks the group itself for the state and not data_.
    waterTable_ = checkableGroup(water->parentWidget(), "geometryModelGroupBox", 220, "Model water table",
                                 &data_.modelWaterTable, rows);
    // Negative entries are allowed because these are offsets from the toe and the crest and not
    // sizes. A negative depth puts the water above the ground, and a negative distance moves the
    // point to the left.
    fields_.add(rows, {{{"textLabelDwt", "Depth at toe, d" WIZARD_SUB("wt") " (#L)", "lineEditDwt", nullptr,
                         LengthUnit, -geometryFieldTop, geometryFieldTop, 6},
                        &data_.dwt},
                       {{"textLabelWwt", "Horizontal distance from toe, w" WIZARD_SUB("wt") " (#L) ",
                         "lineEditWwt", nullptr, LengthUnit, -geometryFieldTop, geometryFieldTop, 6},
                        &data_.wwt},
                       {{"textLabelWwc", "Horizontal distance from crest, w" WIZARD_SUB("wc") " (#L)",
                         "lineEditWwc", nullptr, LengthUnit, -geometryFieldTop, geometryFieldTop, 6},
                        &data_.wwc},
                       {{"textLabelDwc", "Depth at crest, d" WIZARD_SUB("wc") " (#L)", "lineEditDwc", nullptr,
                         LengthUnit, -geometryFieldTop, geometryFieldTop, 6},
                        &data_.dwc}});
    water->addWidget(waterTable_, 1, 0, 1, 2);
    waterTable_->setChecked(false);
    finishSetup();
    // Adding the water table page must not change which page greets the user, so the geometry page
    // is selected explicitly.
    tabWidget_->setCurrentIndex(0);
}

// The defaults are written into the existing data_, which keeps the pointers held by the rows
// valid. Without the loadData() that follows, the editors would go on showing the old values.
void SlopeWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// Sketches the slope from five typed lengths and adds the water table when its group is checked.
// The origin is the bottom left corner of the soil, with x running from toe to crest and y
// upwards.
bool SlopeWizardGeometryTab::preview(ModelPreview& drawing) const {
    double hs, ws, dt, wt, wc;
    if (!typed("lineEditHs", hs) || !typed("lineEditWs", ws) || !typed("lineEditDt", dt) ||
        !typed("lineEditWt", wt) || !typed("lineEditWc", wc))
        return false;
    // Running sums turn the lengths into coordinates. With wt = 4, ws = 10, wc = 6, dt = 2 and hs
    // = 5, the toe is at x = 4, the crest at 14, the right edge at 20 and the crest level at y =
    // 7.
    const double toe = wt, crest = wt + ws, right = crest + wc, top = dt + hs;
    drawing.shapes.push_back({QPolygonF({{0, 0}, {0, dt}, {toe, dt}, {crest, top}, {right, top}, {right, 0}}),
                              ModelPreview::soilA()});
    drawing.surcharge = QLineF(crest, top, right, top);
    // An entry holds two end points in model coordinates, a letter, its subscript and an offset
    // that moves the dimension clear of the shape. The offset's y counts downwards, against the
    // model's y, so -12 lifts a label above the top edge. The crest width goes up by 22 instead,
    // leaving room for the surcharge drawn along that edge.
    drawing.dimensions = {{{0, dt}, {0, 0}, "d", "t", {-12, 0}},
                          {{toe, top}, {toe, dt}, "h", "s", {-10, 0}},
                          {{0, top}, {toe, top}, "w", "t", {0, -12}},
                          {{toe, top}, {crest, top}, "w", "s", {0, -12}},
                          {{crest, top}, {right, top}, "w", "c", {0, -22}}};
    double dwt, wwt, wwc, dwc;
    // The water table is optional: if one of its four values can't be read, the lines are left
    // out, but the slope is still drawn and the result is still true.
    if (waterTable_->isChecked() && typed("lineEditDwt", dwt) && typed("lineEditWwt", wwt) &&
        typed("lineEditWwc", wwc) && typed("lineEditDwc", dwc)) {
        const QColor water(40, 90, 220);
        // The depths are taken down from the ground at toe and crest, and the distances are added
        // to the x of those two corners. With the toe at (4, 2), wwt = 1 and dwt = 0.5, the first
        // bend is at (5, 1.5). Three lines then join the left edge, the two bends and the right
        // edge, level at both ends and straight between the bends.
        const QPointF first(toe + wwt, dt - dwt), second(crest + wwc, top - dwc);
        drawing.lines.push_back({QLineF(QPointF(0, dt - dwt), first), water, 1.5});
        drawing.lines.push_back({QLineF(first, second), water, 1.5});
        drawing.lines.push_back({QLineF(second, QPointF(right, top - dwc)), water, 1.5});
    }
    return true;
}

// ---- footings ----

FootingWizardGeometryTab::FootingWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "FootingWizardGeometryTab", parent), data_(kind) {
    // One page serves three kinds of footing. The full set of rows is created whatever the kind,
    // with wording that depends on it, and the rows that don't apply are hidden at the end. The
    // same data_ members can thus stand for different things, as the middle layer does for the
    // simple footing.
    setObjectName(QStringLiteral("FootingWizardGeometryTab"));
    resize(528, 541);
    const char* picture = kind == LaterallyLoadedFooting ? "vireoImageLateralFootingWizard.png"
                          : kind == SimpleFooting        ? "vireoImageSimpleFootingWizard.png"
                                                         : "vireoImage.png";
    QGridLayout* grid = addTab("tab_11", "Geometry", picture);
    QBoxLayout* rows = nullptr;
    widths_ = fieldGroup(grid->parentWidget(), "geometryGroupBox1", 220, rows);
    addText(widths_, kind == SimpleFooting ? "Widths" : "Footing geometry and soil width");
    const bool simple = kind == SimpleFooting;
    // Labels containing #L take the unit through that tag. The variants without the tag get their
    // unit in updateUnits(), so a label changed here from one form to the other needs the matching
    // change there.
    fields_.add(rows, {{{"textLabelFootingWidth", simple ? "Footing width, b" : "Footing width, b (#L)",
                         "lineEditFootingWidth", "Footing width", LengthUnit, 0.01, geometryFieldTop, 4},
                        &data_.footingWidth},
                       {{"textLabelColumnWidth", "Column width, b" WIZARD_SUB("c") " (#L)",
                         "lineEditColumnWidth", "Column width", LengthUnit, 0.01, geometryFieldTop, 4},
                        &data_.columnWidth},
                       {{"textLabelSoilWidth",
                         kind == LaterallyLoadedFooting ? "Left hand soil width, w" WIZARD_SUB("l") " "
                         : simple                       ? "Soil width, w"
                                                        : "Soil width, w (#L)",
                         "lineEditSoilWidth", "Soil width", LengthUnit, 0.01, geometryFieldTop, 4},
                        &data_.soilWidth},
                       {{"textLabelSoilWidth_2", "Right hand soil width, w" WIZARD_SUB("r") " (#L)",
                         "lineEditSoilWidth_2", "Soil width_2", LengthUnit, 0.01, geometryFieldTop, 4},
                        &data_.rightSoilWidth}});
    layers_ = fieldGroup(grid->parentWidget(), "geometryGroupBox2", 220, rows);
    addText(layers_, simple ? "Heights" : "Soil layers");
    // For the simple footing the middle layer's member holds the footing's own thickness and the
    // base layer's member holds the soil beneath it. Both must be positive, whereas the cover
    // layer may be 0, which preview() treats as no cover.
    fields_.add(rows, {{{"textLabelHclThickness", "Thickness of cover layer, h" WIZARD_SUB("cl") " (#L)",
                         "lineEditHclThickness", "Hcl thickness", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.coverLayerThickness},
                       {{"textLabelHmlThickness",
                         simple ? "Footing thickness, h" WIZARD_SUB("f")
                                : "Thickness of mid layer, h" WIZARD_SUB("ml") " (#L)",
                         "lineEditHmlThickness", simple ? "Footing thickness" : "Hml thickness", LengthUnit,
                         0.01, geometryFieldTop, 4},
                        &data_.midLayerThickness},
                       {{"textLabelHblThickness",
                         simple ? "Thickness of soil layer, h" WIZARD_SUB("sl")
                                : "Thickness of base layer, h" WIZARD_SUB("bl") " (#L)",
                         "lineEditHblThickness", simple ? "Thickness of soil layer" : "Hbl thickness",
                         LengthUnit, 0.01, geometryFieldTop, 4},
                        &data_.baseLayerThickness}});
    // The half-space choice applies to the symmetrical kinds. The laterally loaded footing has
    // separate left and right soil widths, so the box is hidden for it further down.
    halfSpace_ = halfSpaceBox(grid->parentWidget(), &data_.halfSpace);
    grid->addWidget(widths_, 1, 0);
    grid->addWidget(layers_, 1, 1);
    grid->addWidget(halfSpace_, 2, 0);
    // With a vertical load both sides share one soil width, so the right hand row has no use;
    // preview() copies the left value instead of reading it.
    if (kind == VerticallyLoadedFooting)
        fields_.setRowVisible("lineEditSoilWidth_2", false);
    if (kind == LaterallyLoadedFooting)
        halfSpace_->hide();
    // Hiding works by editor name and needs the rows to exist, so it comes after both
    // fields_.add() calls. preview() skips these same three editors for the simple footing.
    if (simple)
        for (const char* name : {"lineEditHclThickness", "lineEditColumnWidth", "lineEditSoilWidth_2"})
            fields_.setRowVisible(name, false);
    finishSetup();
}

// The base class deals with the tagged labels first, then the untagged ones of the current kind
// get the unit label appended. The vertically loaded footing has just tagged labels and needs
// nothing more.
void FootingWizardGeometryTab::updateUnits() {
    GeometryTab::updateUnits();
    // The relabelled rows carry the unit as text, not as a tag.
    const QString unit = QLatin1Char(' ') + kfx::Units::label(0);
    // Of the laterally loaded footing's labels, the left hand soil width is the one written
    // without the tag; the right hand one has it.
    if (kind_ == LaterallyLoadedFooting)
        appendToLabel(fields_.label("textLabelSoilWidth"), unit);
    if (kind_ == SimpleFooting)
        for (const char* name : {"textLabelHmlThickness", "textLabelHblThickness", "textLabelFootingWidth",
                                 "textLabelSoilWidth"})
            appendToLabel(fields_.label(name), unit);
}

void FootingWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// Draws the three footing kinds in one frame, with x = 0 on the footing's centre line and y = 0 at
// the base of the soil. The simple footing returns early with its two shapes, and the other kinds
// go on to add side soil, cover and column.
bool FootingWizardGeometryTab::preview(ModelPreview& drawing) const {
    const bool simple = kind_ == SimpleFooting;
    double b, w, hml, hbl, bc = 0.0, hcl = 0.0, wr = 0.0;
    // What is required depends on the kind, so that an unused hidden row can't block the sketch.
    // Values that aren't read keep the 0 they were initialised with, apart from the right width,
    // which is set below.
    if (!typed("lineEditFootingWidth", b) || !typed("lineEditSoilWidth", w) ||
        !typed("lineEditHmlThickness", hml) || !typed("lineEditHblThickness", hbl) ||
        (!simple && (!typed("lineEditColumnWidth", bc) || !typed("lineEditHclThickness", hcl))) ||
        (kind_ == LaterallyLoadedFooting && !typed("lineEditSoilWidth_2", wr)))
        return false;
    // The kind is tested as well as the box, because the box is merely hidden for the laterally
    // loaded footing and its checked state could still be true.
    const bool half = halfSpace_->isChecked() && kind_ != LaterallyLoadedFooting;
    if (kind_ != LaterallyLoadedFooting)
        wr = w;
    // As the builder makes them: the simple footing stands on its soil, the others are set into
    // it with the column on top; a column as wide as the footing is drawn half as wide.
    if (!simple && bc >= b)
        bc = b / 2;
    // Levels are stacked from the base up. With hbl = 4, hml = 1, hcl = 0.5 and bc = 0.6 they are
    // 4, 5, 5.5 and 6.1, so the column stands above the surface by its own width. A column width
    // of 3 on a footing of width 2 has become 1 by this point. The simple footing has hcl = bc = 0
    // and uses just y1 and y2.
    const double y1 = hbl, y2 = hbl + hml, y3 = y2 + hcl, y4 = y3 + bc;
    // A half model keeps the part to the right of the centre line, so its soil and its footing
    // both start at x = 0. For b = 2 and w = 5 the full model runs from -6 to 6 with the footing
    // from -1 to 1, and the half model runs from 0 to 6.
    const double xL = half ? 0.0 : -(b / 2 + w), xR = b / 2 + wr, fL = half ? 0.0 : -b / 2;
    if (simple) {
        drawing.shapes.push_back({QPolygonF({{xL, 0}, {xR, 0}, {xR, y1}, {xL, y1}}), ModelPreview::soilB()});
        drawing.shapes.push_back(
            {QPolygonF({{fL, y1}, {b / 2, y1}, {b / 2, y2}, {fL, y2}}), ModelPreview::structure()});
        drawing.surcharge = QLineF(fL, y2, b / 2, y2);
        drawing.dimensions = {{{xL, y1}, {xL, 0}, "h", "sl", {-12, 0}},
                              {{fL, y2}, {fL, y1}, "h", "f", {-12, 0}},
                              {{fL, 0}, {b / 2, 0}, "b", "", {0, 12}},
                              {{b / 2, 0}, {xR, 0}, "w", "", {0, 12}}};
        return true;
    }
    drawing.shapes.push_back({QPolygonF({{xL, 0}, {xR, 0}, {xR, y1}, {xL, y1}}), ModelPreview::soilB()});
    drawing.shapes.push_back(
        {QPolygonF({{b / 2, y1}, {xR, y1}, {xR, y3}, {b / 2, y3}}), ModelPreview::soilA()});
    // In a half model xL and fL are both 0, so the soil to the left of the footing would have no
    // width and is left out.
    if (!half)
        drawing.shapes.push_back(
            {QPolygonF({{xL, y1}, {fL, y1}, {fL, y3}, {xL, y3}}), ModelPreview::soilA()});
    // The cover spans the whole footing width, and the column added later is drawn across it. At
    // zero thickness the shape would be a flat line, so it is skipped.
    if (hcl > 0)
        drawing.shapes.push_back(
            {QPolygonF({{fL, y2}, {b / 2, y2}, {b / 2, y3}, {fL, y3}}), ModelPreview::soilC()});
    drawing.shapes.push_back(
        {QPolygonF({{fL, y1}, {b / 2, y1}, {b / 2, y2}, {fL, y2}}), ModelPreview::structure()});
    // The column is cut at the centre line in a half model, in the same way as the footing beneath
    // it.
    const double cL = half ? 0.0 : -bc / 2;
    drawing.shapes.push_back(
        {QPolygonF({{cL, y2}, {bc / 2, y2}, {bc / 2, y4}, {cL, y4}}), ModelPreview::structure()});
    // The load acts on the column's top here, while in the simple footing it lies directly on the
    // footing.
    drawing.surcharge = QLineF(cL, y4, bc / 2, y4);
    drawing.dimensions = {{{xL, y1}, {xL, 0}, "h", "bl", {-12, 0}},
                          {{xL, y2}, {xL, y1}, "h", "ml", {-12, 0}},
                          {{xL, y3}, {xL, y2}, "h", "cl", {-12, 0}},
                          {{fL, 0}, {b / 2, 0}, "b", "", {0, 12}},
                          {{b / 2, 0},
                           {xR, 0},
                           kind_ == LaterallyLoadedFooting ? "w" : "w",
                           kind_ == LaterallyLoadedFooting ? "r" : "",
                           {0, 12}},
                          {{cL, y4}, {bc / 2, y4}, "b", "c", {0, -18}}};
    // The left width gets a dimension of its own just for this kind. The others are symmetrical,
    // and the width marked on the right stands for both sides.
    if (kind_ == LaterallyLoadedFooting)
        drawing.dimensions.push_back({{xL, 0}, {fL, 0}, "w", "l", {0, 12}});
    return true;
}

// ---- gravity and stem walls ----

WallWizardGeometryTab::WallWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "WallWizardGeometryTabClass", parent), data_(kind) {
    // The gravity wall and the stem wall share this page. They differ in the picture, in the heel
    // row and in how preview() reads the three section widths: as sloping faces for one, and as
    // toe, stem and heel for the other.
    setObjectName(QStringLiteral("WallWizardGeometryTabClass"));
    resize(560, 535);
    QGridLayout* grid =
        addTab("tab_11", "Geometry", kind == StemWall ? "stemWallWizard.png" : "gravityWallWizard.png");
    QBoxLayout* rows = nullptr;
    QGroupBox* soil = titledGroup(grid->parentWidget(), "geometryGroupBox1", 200, "Soil layers", rows);
    // Zero is accepted for the thicknesses and widths here, so a model may lack layer B or layer
    // C, and preview() has to cope with empty layers. The slope angle may be negative, in which
    // case the retained ground falls away from the wall.
    fields_.add(rows, {{{"slopAngleLabel1", "Slope angle, θ (degrees)", "lineEditSlopAngle", "Slope Angle",
                         AngleUnit, -45, 45, 3},
                        &data_.slopeAngle},
                       {{"textLabelHblThickness", "Thickness of layer B, h" WIZARD_SUB("bl") " (#L)",
                         "lineEditHblThickness", "Hbl Thickness", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerBThickness},
                       {{"textLabelHclThickness", "Thickness of  layer C, h" WIZARD_SUB("cl") " (#L)",
                         "lineEditHclThickness", "Hcl Thickness", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerCThickness},
                       {{"textLabelBwidth", "Width of layer B, w" WIZARD_SUB("B") " (#L)", "lineEditBwidth",
                         "Width of layer B", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerBWidth},
                       {{"textLabelAwidth", "Width of layer A, w" WIZARD_SUB("A") " (#L)", "lineEditAwidth",
                         "Width of layer A", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerAWidth}});
    QGroupBox* wall = titledGroup(grid->parentWidget(), "geometryGroupBox2", 280, "Wall geometry", rows);
    fields_.add(
        rows,
        {{{"textLabelWallHeight", "Height of wall, h" WIZARD_SUB("w") "  (#L) ", "lineEditWallHeight",
           "Wall Height", LengthUnit, 0.01, geometryFieldTop, 3},
          &data_.wallHeight},
         {{"textLabelOuterWallSectionWidth", "Width of outer wall section, b" WIZARD_SUB("w1") "  (#L) ",
           "lineEditOuterWallSecWidth", "Outer Wall Section Width", LengthUnit, 0, geometryFieldTop, 3},
          &data_.outerSectionWidth},
         {{"textLabelCentreWallSectionWidth", "Width of centre wall section, b" WIZARD_SUB("w2") " (#L)",
           "lineEditcentreWallSecWidth", "centre Wall Section Width", LengthUnit, 0.01, geometryFieldTop, 3},
          &data_.centreSectionWidth},
         {{"textLabelInnerWallSectionWidth", "Width of inner wall section, b" WIZARD_SUB("w3") " (#L)",
           "lineEditInnerWallSectionWidth", "Inner Wall Section Width", LengthUnit, 0, geometryFieldTop, 3},
          &data_.innerSectionWidth}});
    // The gravity wall has no heel: its value is never shown nor read.
    fields_.add(rows,
                {"textLabelHeelHeight", "Height of wall heel, h" WIZARD_SUB("bw") " (#L)",
                 "lineEditHeelHeight", "Heel Height", LengthUnit, 0.01, geometryFieldTop, 3},
                kind == StemWall ? &data_.heelHeight : nullptr);
    // The row is created for both kinds and then hidden, so the editor exists under its name in
    // either case. preview() reads it for the stem wall alone.
    if (kind != StemWall)
        fields_.setRowVisible("lineEditHeelHeight", false);
    grid->addWidget(soil, 1, 0);
    grid->addWidget(wall, 1, 1);
    finishSetup();
}

void WallWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// Sketches either wall with its soils, with the origin at the bottom left corner of layer C. The
// shared coordinates are worked out first, then each kind sets the wall outline, the crest's back
// corner and the point where the front ground meets the wall. The soil shapes further down use
// those last two without knowing the kind.
bool WallWizardGeometryTab::preview(ModelPreview& drawing) const {
    double theta, hbl, c, wB, wA, hw, b1, b2, b3, hbw = 0.0;
    if (!typed("lineEditSlopAngle", theta) || !typed("lineEditHblThickness", hbl) ||
        !typed("lineEditHclThickness", c) || !typed("lineEditBwidth", wB) || !typed("lineEditAwidth", wA) ||
        !typed("lineEditWallHeight", hw) || !typed("lineEditOuterWallSecWidth", b1) ||
        !typed("lineEditcentreWallSecWidth", b2) || !typed("lineEditInnerWallSectionWidth", b3) ||
        (kind_ == StemWall && !typed("lineEditHeelHeight", hbw)))
        return false;
    // The angle is typed in degrees, but std::tan takes radians.
    const double a = std::tan(theta * std::numbers::pi / 180.0);
    // The heel height stays 0 for the gravity wall, so the total is the plain wall height there.
    // For the stem wall the base thickness is added under the stem.
    const double height = hw + hbw;
    // Soil in front of the wall can't rise above the crest, so a thicker layer B is cut to the
    // wall's total height. The cut value is also what the dimension shows.
    hbl = std::min(hbl, height);
    // The stem wall's stem stands on its base between toe and heel; the gravity wall's faces are
    // battered by b_w1 in front and b_w3 behind.
    const double back = wB + b1 + b2 + b3, right = back + wA;
    // The retained surface rises from the crest's back corner at the slope angle.
    const double rightTop = std::max(0.0, height + a * (b3 + wA));
    const QPointF toe(wB, c), heel(back, c);
    QPolygonF wall;
    QPointF crestBack, frontAtGround;
    if (kind_ == StemWall) {
        // With wB = 2, b1 = 1, b2 = 0.5 and b3 = 2 the base runs from x = 2 to 5.5, and the stem
        // stands on it from 3 to 3.5.
        const double stemFront = wB + b1, stemBack = stemFront + b2;
        crestBack = QPointF(stemBack, c + height);
        frontAtGround = QPointF(stemFront, c + hbl);
        wall = QPolygonF({toe,
                          {wB, c + hbw},
                          {stemFront, c + hbw},
                          {stemFront, c + height},
                          crestBack,
                          {stemBack, c + hbw},
                          {back, c + hbw},
                          heel});
        drawing.dimensions.push_back({heel, {back, c + hbw}, "h", "bw", {10, 0}});
    } else {
        crestBack = QPointF(wB + b1 + b2, c + hw);
        // The front face leans, so its x at ground level is found in proportion to the height.
        // With b1 = 0.8, hw = 4 and hbl = 1, a quarter of the height is buried and the ground
        // meets the face 0.2 behind the toe. The test on hw avoids a division by zero.
        frontAtGround = QPointF(hw > 0 ? wB + hbl * b1 / hw : wB, c + hbl);
        wall = QPolygonF({toe, {wB + b1, c + hw}, crestBack, heel});
    }
    // The clamp in rightTop matters for a falling surface. With a height of 5, an angle of -45
    // degrees and b3 + wA = 10, the sum is -5, so the surface ends at the top of layer C and
    // doesn't cut down through it.
    const QPointF rightSurface(right, c + rightTop);
    drawing.shapes.push_back({QPolygonF({crestBack, rightSurface, {right, c}, heel}), ModelPreview::soilA()});
    if (hbl > 0)
        drawing.shapes.push_back(
            {QPolygonF({{0, c + hbl}, frontAtGround, toe, {0, c}}), ModelPreview::soilB()});
    if (c > 0)
        drawing.shapes.push_back(
            {QPolygonF({{0, 0}, {right, 0}, {right, c}, {0, c}}), ModelPreview::soilC()});
    // The wall goes in after the soils because their outlines run along or behind it; added
    // earlier, it could be partly covered by them.
    drawing.shapes.push_back({wall, ModelPreview::structure()});
    drawing.surcharge = QLineF(crestBack, rightSurface);
    drawing.dimensions.push_back({{0, c + hbl}, {0, c}, "h", "bl", {-12, 0}});
    drawing.dimensions.push_back({{0, c}, {0, 0}, "h", "cl", {-12, 0}});
    drawing.dimensions.push_back({{0, 0}, {wB, 0}, "w", "B", {0, 12}});
    drawing.dimensions.push_back({{back, 0}, {right, 0}, "w", "A", {0, 12}});
    drawing.dimensions.push_back({{wB, c + height}, {wB, c}, "h", "w", {-10, 0}});
    // The section widths are marked above whichever is higher, the crest or the far end of the
    // rising surface, so that the sloping ground doesn't run through them.
    const double top = c + std::max(height, rightTop);
    drawing.dimensions.push_back({{wB, top}, {wB + b1, top}, "b", "w1", {0, -12}});
    // The middle one a row higher: the three are short beside the model's width.
    drawing.dimensions.push_back({{wB + b1, top}, {wB + b1 + b2, top}, "b", "w2", {0, -24}});
    drawing.dimensions.push_back({{wB + b1 + b2, top}, {back, top}, "b", "w3", {0, -12}});
    return true;
}

// ---- pipe ----

PipeWizardGeometryTab::PipeWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "PipeWizardGeometryTab", parent), data_(kind) {
    // Unlike the other pages, this one doesn't bind a row directly to data_ for one of its values:
    // the vertex count goes through vertices_. That is why loadData() is overridden and
    // storeEditors() exists.
    setObjectName(QStringLiteral("PipeWizardGeometryTab"));
    resize(525, 529);
    QGridLayout* grid = addTab("tab_11", "Geometry", "pipelineWizard.png");
    QBoxLayout* rows = nullptr;
    QGroupBox* soil = titledGroup(grid->parentWidget(), "geometryGroupBox1", 220, "Soil layers", rows);
    fields_.add(rows, {{{"textLabelDc", "Depth above pipe top, d" WIZARD_SUB("c") " (#L)", "lineEditDc",
                         nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.depthAbove},
                       {{"textLabelDb", "Depth below pipe base, d" WIZARD_SUB("b") " (#L)", "lineEditDb",
                         nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.depthBelow},
                       {{"textLabelW", "Width to side of pipe, w (#L) ", "lineEditW", nullptr, LengthUnit,
                         1e-6, geometryFieldTop, 6},
                        &data_.sideWidth}});
    QGroupBox* pipe = titledGroup(grid->parentWidget(), "geometryGroupBox2", 220, "Pipeline geometry", rows);
    fields_.add(
        rows,
        {"textLabelB", "Pipe diameter, b (#L)", "lineEditB", nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
        &data_.diameter);
    // The vertex count is bound to vertices_ because data_ keeps it as a whole number. It is
    // limited to 1 to 180 for a quarter of the pipe.
    fields_.add(
        rows, {{{"textLabelT", "Pipe wall thickness, t (#L) ", "lineEditT", nullptr, LengthUnit, 1e-6,
                 geometryFieldTop, 6},
                &data_.wallThickness},
               {{"textLabelN", "Vertices in quarter pipe, n", "lineEditN", nullptr, NoUnit, 1, 180, 0, true},
                &vertices_}});
    halfSpace_ = halfSpaceBox(grid->parentWidget(), &data_.symmetricalHalfSpace);
    // The box is set before the signal is connected, so this first change doesn't reach
    // symmetricalHalfSpaceChecked(). Swapping the two steps would run the slot while the page is
    // still being built.
    halfSpace_->setChecked(true);
    grid->addWidget(soil, 1, 0);
    grid->addWidget(pipe, 1, 1);
    grid->addWidget(halfSpace_, 2, 0);
    connect(halfSpace_, &QCheckBox::toggled, this, &PipeWizardGeometryTab::symmetricalHalfSpaceChecked);
    finishSetup();
}

// The loadData() called here is this page's own, so the vertex count is refreshed together with
// the directly bound values.
void PipeWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// vertices_ has to be refreshed before the base class fills the editors; otherwise the vertex row
// would show the count from the previous load.
void PipeWizardGeometryTab::loadData() {
    vertices_ = data_.quarterVertices;
    GeometryTab::loadData();
}

// The reverse of loadData(): the base class first writes the editors into the bound variables,
// then the count is copied from vertices_ into data_. The fraction is cut off and not rounded, so
// 12.9 becomes 12.
void PipeWizardGeometryTab::storeEditors() {
    GeometryTab::applyData();
    data_.quarterVertices = static_cast<int>(std::trunc(vertices_));
}

// Draws a soil block with the pipe as a filled ring in it, with x = 0 on the pipe's centre line
// and y = 0 at the base. No sketch is made unless the diameter exceeds twice the wall thickness,
// since the inner radius r - t would otherwise be zero or negative.
bool PipeWizardGeometryTab::preview(ModelPreview& drawing) const {
    double dc, db, w, b, t, n;
    if (!typed("lineEditDc", dc) || !typed("lineEditDb", db) || !typed("lineEditW", w) ||
        !typed("lineEditB", b) || !typed("lineEditT", t) || !typed("lineEditN", n) || !(b > 2 * t))
        return false;
    const bool half = halfSpace_->isChecked();
    // The side width is measured from the pipe's outer face and not from its centre. With b = 2
    // and w = 5, the right edge is at 6 and the left one at -6, or at 0 for a half model.
    const double r = b / 2, height = db + b + dc, right = r + w, left = half ? 0.0 : -right;
    const QPointF centre(0, db + r);
    // The pipe's ring as the builder makes it, n vertices a quarter.
    const int quarter = std::max(1, static_cast<int>(n));
    // Builds a circle of the given radius as a polygon, used for both the outer and the inner face
    // so that their vertices lie on the same rays. quarter is held at 1 or more because zero steps
    // would make the angle 0 / 0.
    const auto ring = [&](double radius) {
        QPolygonF polygon;
        const int steps = 4 * quarter;
        // The end value is included, so n = 8 gives 32 steps and 33 points. For the whole pipe the
        // last point falls on the first and closes the circle; for the half pipe the points run
        // from the bottom round the right side to the top.
        for (int i = 0; i <= steps; ++i) {
            const double a = (half ? -0.5 * std::numbers::pi + std::numbers::pi * i / steps
                                   : 2 * std::numbers::pi * i / steps);
            polygon << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
        }
        return polygon;
    };
    drawing.shapes.push_back(
        {QPolygonF({{left, 0}, {right, 0}, {right, height}, {left, height}}), ModelPreview::soilA()});
    drawing.shapes.push_back({ring(r), ModelPreview::structure()});
    // The bore is a white disc laid over the structure's disc and not a hole cut in it, so it has
    // to come after the outer ring.
    drawing.shapes.push_back({ring(r - t), Qt::white});
    drawing.surcharge = QLineF(left, height, right, height);
    drawing.dimensions = {{{right, height}, {right, height - dc}, "d", "c", {12, 0}},
                          {{right, db}, {right, 0}, "d", "b", {12, 0}},
                          {{r, 0}, {right, 0}, "w", "", {0, 12}},
                          {{half ? 0.0 : -r, 0}, {r, 0}, "b", "", {0, 12}}};
    return true;
}

// Adds one rule that no single field's range can express: the pipe must have a bore. The base
// class checks come first, and a failure there ends the method before data_ is touched.
bool PipeWizardGeometryTab::validateInput() {
    if (!GeometryTab::validateInput())
        return false;
    // The comparison below reads data_, so the typed values must be stored first. They therefore
    // stay in data_ even when the page is then refused.
    storeEditors();
    // The comparison is strict. A diameter of 1 with a wall of 0.5 is refused, since the bore
    // would be nil, while a wall of 0.49 passes.
    if (data_.diameter > 2.0 * data_.wallThickness)
        return true;
    // The message needs an application object, but the verdict doesn't: without one the input is
    // still refused, just silently.
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(tr("The pipe diameter (b) should be greater than twice the pipe wall thickness (t)."),
                        kfx::CriticalMessage, kfx::OkButton);
    return false;
}

// ---- reinforced-soil wall ----

ReinforcedSoilWallWizardGeometryTab::ReinforcedSoilWallWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "ReinforcedSoilWallWizardGeometryTabClass", parent), data_(kind) {
    setObjectName(QStringLiteral("ReinforcedSoilWallWizardGeometryTabClass"));
    resize(560, 535);
    // The tab widget comes from the base class, so it gets this page's own object name here. The
    // picture can be renamed only after addTab() has handed back its label.
    tabWidget_->setObjectName(QStringLiteral("generalTabWidgetRSW"));
    QLabel* picture = nullptr;
    QGridLayout* grid = addTab("tab_11", "Geometry", "reinforcedSoilWallWizard.png", &picture);
    picture->setObjectName(QStringLiteral("geometryImageLabelRSW"));
    QBoxLayout* rows = nullptr;
    QGroupBox* soil = titledGroup(grid->parentWidget(), "geometryGroupBox1", 200, "Soil layers", rows);
    fields_.add(rows, {{{"textLabelRSWBheight", "Thickness of layer B, h" WIZARD_SUB("b") " (#L)",
                         "lineEditRSWBheight", "Hbl Thickness", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerBThickness},
                       {{"textLabelRSWAwidth", "Width of layer A, w" WIZARD_SUB("A") " (#L)",
                         "lineEditRSWAwidth", "Width of layer A", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerAWidth},
                       {{"textLabelRSWBwidth", "Width B, w" WIZARD_SUB("B") " (#L)", "lineEditRSWBwidth",
                         "Width B", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerBWidth},
                       {{"textLabelRSWCwidth",
                         "Width C, w<span style=\" font-size:10pt; vertical-align:sub;\">C</span> (#L)",
                         "lineEditRSWCwidth",
                         "Width C", LengthUnit, 0, geometryFieldTop, 3},
                        &data_.layerCWidth}});
    QGroupBox* wall = titledGroup(grid->parentWidget(), "geometryGroupBox2", 280, "Wall geometry", rows);
    // At least two blocks are required, which gives a lowest and a highest reinforcement layer for
    // the two typed lengths to belong to. Layers in between have no row of their own; preview()
    // works out their lengths.
    fields_.add(
        rows,
        {{{"textLabelRSWWallWidth", "Width of wall, w" WIZARD_SUB("w") " (#L)", "lineEditRSWWallWidth",
           "Width of wall", LengthUnit, 0.01, geometryFieldTop, 3},
          &data_.wallWidth},
         {{"textLabelRSWBlockHeight", "Height of block, h" WIZARD_SUB("w") " (#L)", "lineEditRSWBlockHeight",
           "Block Height", LengthUnit, 0.01, geometryFieldTop, 3},
          &data_.blockHeight},
         {{"textLabelRSWNumBlocks", "Number of blocks (-)", "lineEditRSWNumBlocks", "Number of blocks",
           NoUnit, 2, geometryFieldTop, 0},
          &data_.numberOfBlocks},
         {{"textLabelRSWInitialSpacing", "Reinforcement offset, s" WIZARD_SUB("o") " (#L)",
           "lineEditRSWInitialSpacing", "Initial spacing of reinforcement", LengthUnit, 0.01,
           geometryFieldTop, 3},
          &data_.reinforcementOffset},
         {{"textLabelRSWReinfLengthTop", "Reinforcement length (top), w" WIZARD_SUB("Rt") " (#L)",
           "lineEditRSWReinfLengthTop", "Reinforcement length at top", LengthUnit, 0.01, geometryFieldTop, 3},
          &data_.reinforcementLengthTop},
         {{"textLabelRSWReinfLengthBase", "Reinforcement length (base), w" WIZARD_SUB("Rb") " (#L)",
           "lineEditRSWReinfLengthBase", "Reinforcement length at base", LengthUnit, 0.01, geometryFieldTop,
           3},
          &data_.reinforcementLengthBase}});
    grid->addWidget(soil, 1, 0);
    grid->addWidget(wall, 1, 1);
    finishSetup();
}

void ReinforcedSoilWallWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// Draws the foundation soil, the reinforced zone, the soil behind it, and then the blocks with
// their strips. Some typed values are adjusted first, so the sketch can differ from the bare
// numbers in the editors.
bool ReinforcedSoilWallWizardGeometryTab::preview(ModelPreview& drawing) const {
    double hb, wA, wB, wC, ww, hw, n, so, wRt, wRb;
    if (!typed("lineEditRSWBheight", hb) || !typed("lineEditRSWAwidth", wA) ||
        !typed("lineEditRSWBwidth", wB) || !typed("lineEditRSWCwidth", wC) ||
        !typed("lineEditRSWWallWidth", ww) || !typed("lineEditRSWBlockHeight", hw) ||
        !typed("lineEditRSWNumBlocks", n) || !typed("lineEditRSWInitialSpacing", so) ||
        !typed("lineEditRSWReinfLengthTop", wRt) || !typed("lineEditRSWReinfLengthBase", wRb))
        return false;
    // The builder's frame: x = 0 the facing's back, y = 0 the lowest reinforcement, layer B's
    // surface s_o below it (s_o at most half a block, region C wide enough for the base layer).
    so = std::min(so, hw / 2);
    // The longest strip must fit in front of layer A. With a top length of 3, a base length of 5
    // and wC = 1, c becomes 2 and the zone reaches x = 5, just the length of the base strip.
    const double c = std::max(wC, wRb - wRt);
    // The lowest block reaches hw / 2 below y = 0, so layer B must go deeper than that. With hw =
    // 0.4, so = 0.1 and hb = 0.05, the thickness is raised to 0.11 and its base lies at -0.21,
    // just under the block's foot at -0.2.
    hb = std::max(hb, hw / 2 - so + 0.01);
    // Block 0 is centred on y = 0, so half of it lies below that level and the top is at n - 0.5
    // block heights. Ten blocks of 0.2 reach y = 1.9.
    const double top = (n - 0.5) * hw, ground = -so, xC = c + wRt, xA = xC + wA, left = -wB - ww;
    drawing.shapes.push_back(
        {QPolygonF({{left, ground}, {xA, ground}, {xA, ground - hb}, {left, ground - hb}}),
         ModelPreview::soilB()});
    // The reinforced zone and region C share a lighter tint of the retained soil's colour, which
    // sets them apart from layer A behind.
    drawing.shapes.push_back(
        {QPolygonF({{0, ground}, {xC, ground}, {xC, top}, {0, top}}), ModelPreview::soilA().lighter(115)});
    drawing.shapes.push_back(
        {QPolygonF({{xC, ground}, {xA, ground}, {xA, top}, {xC, top}}), ModelPreview::soilA()});
    const QColor strip(150, 40, 40);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        const double yb = (i - 0.5) * hw;
        drawing.shapes.push_back(
            {QPolygonF({{-ww, yb}, {0, yb}, {0, yb + hw}, {-ww, yb + hw}}), ModelPreview::structure()});
        // Strip lengths change linearly from the base value at i = 0 to the top value at the last
        // block. With five blocks, wRb = 4 and wRt = 2, the middle one is 4 - 2 * 2 / 4 = 3. A
        // single block takes the base length, which avoids dividing by n - 1 = 0.
        const double length = n > 1 ? wRb + (wRt - wRb) * i / (n - 1) : wRb;
        // Strips leave the facing at the mid-height of their block, since block i is centred on i
        // * hw.
        drawing.lines.push_back({QLineF(0, i * hw, length, i * hw), strip, 1.5});
    }
    drawing.surcharge = QLineF(0, top, xA, top);
    drawing.dimensions = {{{left, ground}, {left, ground - hb}, "h", "b", {-12, 0}},
                          {{left, ground - hb}, {-ww, ground - hb}, "w", "B", {0, 12}},
                          {{-ww, top}, {-ww, top - hw}, "h", "w", {-12, 0}},
                          {{xC, ground - hb}, {xA, ground - hb}, "w", "A", {0, 12}},
                          {{0, top}, {wRt, top}, "w", "Rt", {0, -18}}};
    return true;
}

// ---- propped wall ----

ProppedWallWizardGeometryTab::ProppedWallWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "ProppedWallWizardGeometryTab", parent), data_(kind) {
    // The soil and wall rows go on the first tab and the optional prop gets a tab of its own, in
    // the manner of the slope page's water table.
    setObjectName(QStringLiteral("ProppedWallWizardGeometryTab"));
    resize(525, 529);
    QGridLayout* grid = addTab("tab_11", "Geometry", "proppedWallWizard.png");
    QBoxLayout* rows = nullptr;
    QGroupBox* soil = titledGroup(grid->parentWidget(), "geometryGroupBox1", 220, "Soil layers", rows);
    // The widths and the thickness must be positive, but the slope angle may be negative as well,
    // for ground that falls away. Its range stops at 75 degrees either way, well short of 90,
    // where the tangent has no finite value.
    fields_.add(rows,
                {{{"slopeAngleLabel1", "Slope angle, θ (degrees)", "lineEditSlopeAngle", nullptr, AngleUnit,
                   -75, 75, 3},
                  &data_.slopeAngle,
                  0},
                 {{"textLabelHal1", "Thickness of layer A" WIZARD_SUB("1") " , h" WIZARD_SUB("al1") " (#L)",
                   "lineEditHal1", nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                  &data_.layerA1Thickness},
                 {{"textLabelWa1", "Width of layer A" WIZARD_SUB("1") " , w" WIZARD_SUB("al1") " (#L)",
                   "lineEditWa1", nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                  &data_.layerA1Width},
                 {{"textLabelWa2", "Width of layer A" WIZARD_SUB("2") " , w" WIZARD_SUB("al2") " (#L) ",
                   "lineEditWa2", nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                  &data_.layerA2Width}});
    QGroupBox* wall = titledGroup(grid->parentWidget(), "geometryGroupBox2", 220, "Wall Geometry", rows);
    fields_.add(rows, {{{"textLabelhw", "Height of wall, h" WIZARD_SUB("w") " (#L) ", "lineEditHw", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.wallHeight},
                       {{"textLabelhwe", "Wall embedment, h" WIZARD_SUB("we") " (#L) ", "lineEditHwe",
                         nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.wallEmbedment},
                       {{"textLabelbw", "Wall width, b" WIZARD_SUB("w") " (#L) ", "lineEditBw", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.wallWidth},
                       {{"textLabelhb", "Depth of soil below wall, h" WIZARD_SUB("b") " (#L) ", "lineEditHb",
                         nullptr, LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.soilBelowWall}});
    grid->addWidget(soil, 1, 0);
    grid->addWidget(wall, 1, 1);

    QGridLayout* propGrid = addTab("tab", "Prop", "proppedWallWizard.png");
    // The check mark of this group is the switch for the prop and is stored in modelProp,
    // separately from the three values inside it.
    prop_ = checkableGroup(propGrid->parentWidget(), "geometryModelPropGroupBox", 220, "Model prop",
                           &data_.modelProp, rows);
    // The yield force is a force per unit length, so it has its own unit kind and the #F_L tag,
    // while the position and the width follow the length unit.
    fields_.add(rows, {{{"textLabelHal1_2", "Prop position, h<sub>p</sub>  (#L)", "lineEditHp", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.propPosition},
                       {{"textLabelWa2_2", "Prop width, b <sub>p</sub> (#L) ", "lineEidtBp", nullptr,
                         LengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.propWidth},
                       {{"textLabelHal1_3", "Prop yield force P <sub>y</sub> (#F_L)", "lineEditPy", nullptr,
                         ForcePerLengthUnit, 1e-6, geometryFieldTop, 6},
                        &data_.propYieldForce}});
    propGrid->addWidget(prop_, 1, 0, 1, 2);
    finishSetup();
    tabWidget_->setCurrentIndex(0);
}

void ProppedWallWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// ---- sheet-pile wall ----

SheetPileWallWizardGeometryTab::SheetPileWallWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "SheetPileWallWizardGeometryTabClass", parent), data_(kind) {
    setObjectName(QStringLiteral("SheetPileWallWizardGeometryTabClass"));
    resize(560, 535);
    // As on the reinforced-soil page, the inherited tab widget and the picture get object names
    // particular to this page.
    tabWidget_->setObjectName(QStringLiteral("generalTabWidgetSP"));
    QLabel* picture = nullptr;
    QGridLayout* grid = addTab("tab_11", "Geometry", "sheetPileWallWizard.png", &picture);
    picture->setObjectName(QStringLiteral("geometryImageLabelSP"));
    QBoxLayout* rows = nullptr;
    QGroupBox* soil = titledGroup(grid->parentWidget(), "geometryGroupBox1", 200, "Soil layers", rows);
    // The surface angle starts at 0, so the retained ground can be level or rise away from the
    // wall but not fall. Both layers need a thickness and a width of at least 0.01, so preview()
    // can draw them without testing for empty shapes.
    fields_.add(rows, {{{"textLabelSPheightA", "Thickness of layer A, h" WIZARD_SUB("a") " (#L)",
                         "lineEditSPheightA", "Hal Thickness", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerAThickness},
                       {{"textLabelSPheightB", "Thickness of layer B, h" WIZARD_SUB("b") " (#L)",
                         "lineEditSPheightB", "Hbl Thickness", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerBThickness},
                       {{"textLabelSPwidthA", "Width of layer A, w" WIZARD_SUB("A") " (#L)",
                         "lineEditSPwidthA", "Width of layer A", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerAWidth},
                       {{"textLabelSPwidthB", "Width of layer B, w" WIZARD_SUB("B") " (#L)",
                         "lineEditSPwidthB", "Width of layer B", LengthUnit, 0.01, geometryFieldTop, 3},
                        &data_.layerBWidth},
                       {{"textLabelSPslopeAngle", "Surface slope angle, θ" WIZARD_SUB("s") " (degrees)",
                         "lineEditSPslopeAngle", "Surface slope angle", AngleUnit, 0, 45, 3},
                        &data_.surfaceSlopeAngle}});
    QGroupBox* wall = titledGroup(grid->parentWidget(), "geometryGroupBox2", 230, "Wall geometry", rows);
    fields_.add(rows,
                {"textLabelSPfootingDepth", "Depth of piling, d" WIZARD_SUB("w") " (#L)",
                 "lineEditSPfootingDepth", "Depth of sheet piling", LengthUnit, 0.01, geometryFieldTop, 3},
                &data_.pilingDepth);
    grid->addWidget(soil, 1, 0);
    grid->addWidget(wall, 1, 1);
    finishSetup();
}

void SheetPileWallWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
}

// Draws the retained soil, the soil beneath it and the pile as a thick line. The pile stands at x
// = 0, and y = 0 is the ground level in front of it, so layer A lies below zero and layer B above.
bool SheetPileWallWizardGeometryTab::preview(ModelPreview& drawing) const {
    double ha, hb, wA, wB, theta, dw;
    if (!typed("lineEditSPheightA", ha) || !typed("lineEditSPheightB", hb) ||
        !typed("lineEditSPwidthA", wA) || !typed("lineEditSPwidthB", wB) ||
        !typed("lineEditSPslopeAngle", theta) || !typed("lineEditSPfootingDepth", dw))
        return false;
    // As the builder makes it: a pile below the base reaches the base.
    dw = std::min(dw, ha);
    // The surface starts at the pile's head and rises over the width of layer B. With hb = 3, wB =
    // 10 and 20 degrees it ends at about y = 6.64. The pile depth has already been limited: 8 in a
    // layer A of 5 is drawn as 5.
    const QPointF head(0, hb), surface(wB, hb + wB * std::tan(theta * std::numbers::pi / 180.0));
    // Colours go by position and not by the layer's letter: the lower soil takes soilB() and the
    // retained soil takes soilA(), as on the reinforced-soil page. Layer A passes under both sides
    // of the wall, while layer B lies to the right of it.
    drawing.shapes.push_back({QPolygonF({{-wA, 0}, {wB, 0}, {wB, -ha}, {-wA, -ha}}), ModelPreview::soilB()});
    drawing.shapes.push_back({QPolygonF({head, surface, {wB, 0}, {0, 0}}), ModelPreview::soilA()});
    // The typed depth counts from the front ground level, not from the head, so the full pile
    // length is hb + dw.
    drawing.lines.push_back({QLineF(head, QPointF(0, -dw)), ModelPreview::structure().darker(), 4.0});
    drawing.surcharge = QLineF(head, surface);
    drawing.dimensions = {{{-wA, 0}, {-wA, -ha}, "h", "a", {-12, 0}},
                          {{0, hb}, {0, 0}, "h", "b", {-12, 0}},
                          {{-wA, -ha}, {0, -ha}, "w", "A", {0, 12}},
                          {{0, -ha}, {wB, -ha}, "w", "B", {0, 12}},
                          {{0, 0}, {0, -dw}, "d", "w", {10, 0}}};
    return true;
}

} // namespace vireo

#undef WIZARD_SUB
