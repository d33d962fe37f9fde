/*
 * Builds the wizard's two geometry tabs, soil and wall, and turns the rows of the wall table into
 * the list of gabion layers. Soil fields are bound straight to members of the geometry data, while
 * the quick-build values sit in members of the page and only generate table rows. Quick build and
 * table are two checkable groups of which one is on: edits in the first rewrite the table, and the
 * second opens the table to typing. Loading runs from the data through the quick-build values into
 * the table; applying reads the table back, converts it from display units and drops rows that are
 * too small.
 */
#include "product/gui/GeometryPages.h"

#include "kfx/app/Application.h"
#include "kfx/units/Units.h"
#include "ovk/NumericEditor.h"
#include "ovk/TableWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Works by joining adjacent string literals, so the argument has to be a literal and not a
// variable.
#define GABION_SUB(text) "<span style=\" font-size:large; vertical-align:sub;\">" text "</span>"

namespace vireo {

namespace {
constexpr double gabionBig = 1000000.0;
// Compared after the display factor is applied, so the limit holds in stored units whatever unit
// the table shows.
constexpr double smallestGabion = 0.01;
const char* const gabionTableTitle = "Wall geometry (#L)";

// Multiplying a displayed length by this gives the stored length; it is looked up on each call
// because the user can change units while the page exists.
double displayLengthFactor() { return kfx::Units::factor(kfx::Units::currentId(0)); }
} // namespace

// Creates the widgets first, then connects them, then sets the starting mode, so no slot runs on a
// half-built page.
GabionWallWizardGeometryTab::GabionWallWizardGeometryTab(const int& kind, QWidget* parent)
    : GeometryTab(kind, "GabionWallWizardGeometryTabClass", parent), data_(static_cast<unsigned>(kind)) {
    setObjectName(QStringLiteral("GabionWallWizardGeometryTabClass"));
    resize(615, 535);
    tabWidget_->setObjectName(QStringLiteral("generalTabWidgetGabion"));

    QLabel* picture = nullptr;
    QGridLayout* soilGrid = addTab("tabGabionSoil", "Soil", "gabionWallWizard.png", &picture);
    picture->setObjectName(QStringLiteral("geometryImageLabelGabion1"));
    QBoxLayout* rows = nullptr;
    QGroupBox* soil =
        titledGroup(soilGrid->parentWidget(), "geometryGroupBoxGabion1", 200, "Soil layers", rows);
    // Each entry pairs a field's description with the address of the member it edits, so the data
    // object has to stay in place as long as the fields do.
    fields_.add(rows, {{{"textLabelGabionAheight", "Thickness of layer A, h" GABION_SUB("a") " (#L)",
                         "lineEditGabionAheight", "Ha Thickness", LengthUnit, 0.01, gabionBig, 3},
                        &data_.layerAThickness},
                       {{"textLabelGabionBheight", "Thickness of layer B, h" GABION_SUB("b") " (#L)",
                         "lineEditGabionBheight", "Hb Thickness", LengthUnit, 0.01, gabionBig, 3},
                        &data_.layerBThickness},
                       {{"textLabelGabionAwidth", "Width of layer A, w" GABION_SUB("A") " (#L)",
                         "lineEditGabionAwidth", "Width of layer A", LengthUnit, 0.01, gabionBig, 3},
                        &data_.layerAWidth},
                       {{"textLabelGabionBwidth", "Width of layer B, w" GABION_SUB("B") " (#L)",
                         "lineEditGabionBwidth", "Width of layer B", LengthUnit, 0.01, gabionBig, 3},
                        &data_.layerBWidth},
                       {{"textLabelGabionfootingDepth", "Depth of gabion base, h" GABION_SUB("f") " (#L)",
                         "lineEditGabionfootingDepth", "Footing Depth", LengthUnit, 0, gabionBig, 3},
                        &data_.footingDepth}});
    // The call points rows at the layout of the new group, so the soil fields must already have
    // been added by now.
    QGroupBox* angles = titledGroup(soilGrid->parentWidget(), "geometryGroupBoxGabion2", 280, "Angles", rows);
    fields_.add(
        rows,
        {{{"textLabelGabionEmbankmentSlopeAngle", "Embankment slope angle, θ" GABION_SUB("e") " (degrees)",
           "lineEditGabionEmbankmentSlopeAngle", "Embankment Slope Angle", AngleUnit, 10, 89, 3},
          &data_.embankmentSlopeAngle},
         {{"textLabelGabionSurfaceSlopeAngle", "Surface slope angle, θ" GABION_SUB("s") " (degrees)",
           "lineEditGabionSurfaceSlopeAngle", "Surface Slope Angle", AngleUnit, 0, 45, 3},
          &data_.surfaceSlopeAngle},
         {{"textLabelGabionWallBatterAngle", "Wall batter angle, θ" GABION_SUB("w") " (degrees)",
           "lineEditGabionWallBatterAngle", "Wall Batter Angle", AngleUnit, -45, 45, 3},
          &data_.wallBatterAngle}});
    soilGrid->addWidget(soil, 1, 0);
    soilGrid->addWidget(angles, 1, 1);

    // The wall tab: the layer count, the quick build and the layer table side by side.
    QGridLayout* wallGrid = addTab("tabGabionWall", "Wall", "gabionWallWizardWallGeom.png", &picture);
    picture->setObjectName(QStringLiteral("geometryImageLabelGabion2"));
    QWidget* wallTab = wallGrid->parentWidget();
    auto* layersGroup = new QGroupBox(wallTab);
    layersGroup->setObjectName(QStringLiteral("groupBox"));
    addText(layersGroup, "Layers");
    auto* layersRow = new QHBoxLayout(layersGroup);
    auto* layersLabel = new QLabel(layersGroup);
    addText(layersLabel, "Number of layers, n");
    layers_ = new QSpinBox(layersGroup);
    layers_->setObjectName(QStringLiteral("spinBoxGabionWallNumLayers"));
    // At least one layer keeps the table from ever being sized to zero rows through this box.
    layers_->setMinimum(1);
    layers_->setMaximum(99);
    layers_->setValue(3);
    layers_->setMinimumSize(42, 20);
    layersRow->addWidget(layersLabel);
    layersRow->addWidget(layers_);
    layersRow->addStretch();
    wallGrid->addWidget(layersGroup, 1, 0, 1, 2);

    quickGroup_ = checkableGroup(wallTab, "geometryGroupBoxQuickBuild", 200, "Quick build", nullptr, rows);
    // These three are bound to members of the page instead of the geometry data; loadData fills
    // them and applyData restores them.
    fields_.add(
        rows,
        {{{"textLabelGabionWallHeight", "Height of gabion, h (#L)", "lineEditGabionWallHeight",
           "Gabion height", LengthUnit},
          &gabionHeight_},
         {{"textLabelGabionWallBottomWidth",
           "Width of bottom layer, w<span style=\"font-size:large; vertical-align:sub;\">bot</span> (#L)",
           "lineEditGabionWallBottomWidth", "Width of bottom gabion", LengthUnit},
          &bottomWidth_},
         {{"textLabelGabionWallTopWidth",
           "Width of top layer, w<span style=\"font-size:large; vertical-align:sub;\">top</span> (#L)",
           "lineEditGabionWallTopWidth", "Width of top gabion", LengthUnit},
          &topWidth_}});
    auto* alignRow = new QHBoxLayout();
    auto* alignLabel = new QLabel(quickGroup_);
    addText(alignLabel, "Alignment:  ");
    alignRow->addWidget(alignLabel);
    const char* alignNames[3] = {"radioButtonGabionWallAlignLeft", "radioButtonGabionWallAlignCentre",
                                 "radioButtonGabionWallAlignRight"};
    const char* alignTexts[3] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        // The index matters: gabionQuickBuild takes 1 as centre and 2 as right. The shared parent
        // makes the three buttons exclude each other.
        align_[i] = new QRadioButton(quickGroup_);
        align_[i]->setObjectName(QString::fromLatin1(alignNames[i]));
        align_[i]->setMinimumSize(56, 20);
        align_[i]->setMaximumSize(100, 20);
        addText(align_[i], alignTexts[i]);
        alignRow->addWidget(align_[i]);
    }
    align_[0]->setChecked(true);
    rows->addLayout(alignRow);

    QBoxLayout* tableRows = nullptr;
    tableGroup_ = fieldGroup(wallTab, "geometryGroupBoxTable", 280, tableRows);
    // An unchecked group box disables its children, so the table cannot be typed into while quick
    // build is on.
    tableGroup_->setCheckable(true);
    table_ = new ovk::TableWidget(tableGroup_);
    table_->setObjectName(QStringLiteral("tableGabionWall"));
    // The column order width, height, offset is relied on both when the table is filled and when
    // it is read back.
    table_->setColumnCount(3);
    table_->setRowCount(3);
    table_->setHorizontalHeaderLabels({tr("Width (w)"), tr("Height (h)"), tr("Offset (o)")});
    table_->horizontalHeader()->setVisible(false);
    table_->horizontalHeader()->setDefaultSectionSize(80);
    table_->verticalHeader()->setDefaultSectionSize(30);
    table_->verticalHeader()->setMinimumSectionSize(17);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setAutoScroll(false);
    table_->setCornerButtonEnabled(false);
    table_->updateRowHeaders();
    tableRows->addWidget(table_);
    wallGrid->addWidget(quickGroup_, 2, 0);
    wallGrid->addWidget(tableGroup_, 2, 1);

    // Connected without a mode check, so the row count follows the box in table mode too. Going
    // from 3 to 5 there only resizes the table, whereas in quick mode the later connection also
    // recalculates every row.
    connect(layers_, qOverload<int>(&QSpinBox::valueChanged), table_, &ovk::TableWidget::adjustNumRows);
    for (const char* name :
         {"lineEditGabionWallHeight", "lineEditGabionWallBottomWidth", "lineEditGabionWallTopWidth"})
        connect(fields_.editor(name), qOverload<>(&ovk::NumericEditor::valueChanged), this,
                &GabionWallWizardGeometryTab::gabionQuickBuild);
    for (QRadioButton* button : align_)
        connect(button, &QRadioButton::clicked, this, [this] { gabionQuickBuild(); });
    connect(layers_, qOverload<int>(&QSpinBox::valueChanged), this,
            &GabionWallWizardGeometryTab::gabionQuickBuildIfQuickSelected);
    // Uses clicked and not toggled: setChecked does not emit clicked, so the two handlers can
    // switch each other's group without calling one another in a loop.
    connect(quickGroup_, &QGroupBox::clicked, this, &GabionWallWizardGeometryTab::quickClicked);
    connect(tableGroup_, &QGroupBox::clicked, this, &GabionWallWizardGeometryTab::tableClicked);
    quickGroup_->setChecked(true);
    tableGroup_->setChecked(false);
    finishSetup();
    tabWidget_->setCurrentIndex(0);
}

void GabionWallWizardGeometryTab::retranslateUi() {
    GeometryTab::retranslateUi();
    tableGroup_->setTitle(fields_.tr(gabionTableTitle));
}

void GabionWallWizardGeometryTab::updateUnits() {
    GeometryTab::updateUnits();
    tableGroup_->setTitle(kfx::Units::replaceTags(tableGroup_->title()));
}

void GabionWallWizardGeometryTab::resetData() {
    data_.reset();
    loadData();
    tabWidget_->setCurrentIndex(0);
}

// Sets the bound quick-build members before the base class loads the fields. The table is then
// generated from the quick-build numbers, so rows typed by hand are replaced.
void GabionWallWizardGeometryTab::loadData() {
    gabionHeight_ = data_.gabionHeight;
    bottomWidth_ = data_.bottomWidth;
    topWidth_ = data_.topWidth;
    GeometryTab::loadData();
    {
        // Unblocked, the new count would trigger a quick build from the radio button still checked
        // at that moment; gabionPopulateTable sets the row count itself.
        const QSignalBlocker block(layers_);
        layers_->setValue(data_.numberOfLayers);
    }
    align_[0]->setChecked(true);
    gabionPopulateTable(data_.gabionHeight, data_.bottomWidth, data_.topWidth, data_.numberOfLayers,
                        data_.alignment);
}

void GabionWallWizardGeometryTab::applyData() {
    const double height = gabionHeight_, bottom = bottomWidth_, top = topWidth_;
    GeometryTab::applyData();
    // The quick-build values only seed the page; the table is what is built.
    gabionHeight_ = height;
    bottomWidth_ = bottom;
    topWidth_ = top;
    data_.layers = saveWallData(table_);
}

// Reads the editors directly, since the bound members keep the values of the last load.
void GabionWallWizardGeometryTab::gabionQuickBuild() {
    ovk::NumericEditor* height = fields_.editor("lineEditGabionWallHeight");
    ovk::NumericEditor* bottom = fields_.editor("lineEditGabionWallBottomWidth");
    ovk::NumericEditor* top = fields_.editor("lineEditGabionWallTopWidth");
    // Left is the fallback when neither of the other two buttons is checked.
    const int align = align_[1]->isChecked()   ? GabionWallGeometryData::Centre
                      : align_[2]->isChecked() ? GabionWallGeometryData::Right
                                               : GabionWallGeometryData::Left;
    gabionPopulateTable(height->value(), bottom->value(), top->value(), layers_->value(), align);
}

void GabionWallWizardGeometryTab::gabionQuickBuildIfQuickSelected() {
    if (quickGroup_->isChecked())
        gabionQuickBuild();
}

void GabionWallWizardGeometryTab::gabionPopulateTable(double height, double wBottom, double wTop,
                                                      double numLayers, int gabionAlign) {
    const int count = static_cast<int>(numLayers);
    // Rows must exist before they are filled, because setItem has no effect outside the table.
    table_->adjustNumRows(count);
    const Gabion layers = GabionWallGeometryData::quickBuildLayers(height, wBottom, wTop, count, gabionAlign);
    for (int row = 0; row < static_cast<int>(layers.size()); ++row) {
        const double values[3] = {layers[row].width, layers[row].height, layers[row].offset};
        for (int column = 0; column < 3; ++column)
            table_->setItem(
                row, column,
                new QTableWidgetItem(ovk::NumericEditor::formatValue(values[column], LengthUnit, 2)));
    }
    // Every fill replaces the items, so the first row's offset has to be locked again each time.
    // Its text is still read by saveWallData.
    if (QTableWidgetItem* first = table_->item(0, 2))
        first->setFlags(first->flags() & ~Qt::ItemIsEnabled);
}

// Returns the usable rows in table order, in stored units; a null table gives an empty list. For
// example, rows with widths 1, 0 and 2 and good heights give two layers and one warning.
Gabion GabionWallWizardGeometryTab::saveWallData(ovk::TableWidget* table) {
    Gabion layers;
    if (!table)
        return layers;
    const double factor = displayLengthFactor();
    // Cells are parsed by the default locale, so "1,5" reads as 1.5 where the comma is the decimal
    // sign.
    const QLocale locale;
    // A missing or unreadable cell counts as 0. That drops the row if it is a width or height, but
    // a blank offset simply means no offset.
    auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        bool ok = false;
        const double value = item ? locale.toDouble(item->text().trimmed(), &ok) : 0.0;
        return ok ? value * factor : 0.0;
    };
    int skipped = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const GabionLayer layer{cell(row, 0), cell(row, 1), cell(row, 2)};
        // The small tolerance keeps a row whose size lands just under the limit through rounding
        // in the conversion, such as 10 times a factor of 0.001.
        if (layer.width >= smallestGabion - 1e-12 && layer.height >= smallestGabion - 1e-12)
            layers.push_back(layer);
        else
            ++skipped;
    }
    if (skipped == 0)
        return layers;
    const char* text =
        "Warning: Entered values of gabion width and height must be greater than or equal to 0.01. "
        "Row(s) not included in gabion wall.";
    // With no row left, one layer of width 1 and height 1 in stored units is added, so a non-null
    // table never yields an empty wall.
    if (layers.empty()) {
        layers.push_back({1.0, 1.0, 0.0});
        text = "Warning: Entered values of gabion width and height must be greater than or equal to 0.01. No "
               "useable input found so a single gabion has been included for you.";
    }
    if (kfx::Application* app = kfx::Application::instance())
        app->showWarning(tr(text));
    return layers;
}

// The argument is the state after the click, so unchecking this group turns the table on, and one
// of the two stays active.
void GabionWallWizardGeometryTab::quickClicked(bool checked) {
    tableGroup_->setChecked(!checked);
    applyQuickBuildFont(!checked);
}

void GabionWallWizardGeometryTab::tableClicked(bool checked) {
    quickGroup_->setChecked(!checked);
    applyQuickBuildFont(checked);
}

// Table mode shrinks the text of the three quick-build editors to one point, and quick mode brings
// it back to eight. Returning to quick mode also rebuilds the table, which overwrites rows typed
// by hand.
void GabionWallWizardGeometryTab::applyQuickBuildFont(bool tableMode) {
    ovk::NumericEditor* height = fields_.editor("lineEditGabionWallHeight");
    QFont font = height->font();
    font.setPointSize(tableMode ? 1 : 8);
    if (!tableMode)
        gabionQuickBuild();
    for (const char* name :
         {"lineEditGabionWallHeight", "lineEditGabionWallBottomWidth", "lineEditGabionWallTopWidth"})
        fields_.editor(name)->setFont(font);
}

} // namespace vireo

#undef GABION_SUB
