/*
 * Builds the page of grid and snap settings and moves its values between the widgets, the view
 * settings, the viewer and the grid. setDefaults or updateData fills the fields, validateInput
 * checks the text, and saveData, which does not validate by itself, stores and applies the result.
 * Fields hold text in display units and the default locale, while the settings and the grid take
 * metres. Typed extents are also kept in metres in one static array, which survives the fields
 * being replaced by the model's box in automatic mode.
 */
#include "ovk/ConstructionLinesSnapGridTab.h"

#include "geometry/BoundingBox.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/units/Units.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/Form.h"
#include "ovk/Viewer.h"
#include "so/ViewSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

namespace ovk {

namespace {
constexpr int lengthQuantity = 0;

QString snapGridTr(const char* text) {
    return QCoreApplication::translate("ConstructionLinesSnapGridTab", text);
}

/// A number typed in the default locale; 0 when it does not read.
double typedNumber(const QLineEdit* field) { return QLocale().toDouble(field->text().trimmed()); }
// Text that is not a whole number, such as 2.5 or an empty field, reads as 0, which validateInput
// then rejects.
int typedInteger(const QLineEdit* field) { return QLocale().toInt(field->text().trimmed()); }

/// The 16 × 16 red marker picture of a snap type.
QPixmap snapMarkerPicture(int bit) {
    QPixmap picture(16, 16);
    // A new pixmap's pixels are undefined until filled, so the marker needs this clear background
    // first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0xEA, 0x12, 0x12), 2));
    switch (bit) {
    case ConstructionLinesSnapGridTab::PointBit:
        painter.drawRect(3, 3, 10, 10);
        break;
    case ConstructionLinesSnapGridTab::PerpendicularBit:
        painter.drawLine(3, 2, 3, 13);
        painter.drawLine(3, 13, 14, 13);
        painter.drawRect(3, 9, 4, 4);
        break;
    case ConstructionLinesSnapGridTab::LineBit: {
        // The corners are listed top left, top right, bottom left, bottom right, so the outline
        // crosses itself in the middle and leaves two triangles.
        const QPointF hourglass[] = {{3, 2}, {13, 2}, {3, 14}, {13, 14}};
        painter.drawPolygon(hourglass, 4);
        break;
    }
    case ConstructionLinesSnapGridTab::GridBit:
        painter.drawLine(5, 2, 5, 14);
        painter.drawLine(11, 2, 11, 14);
        painter.drawLine(2, 5, 14, 5);
        painter.drawLine(2, 11, 14, 11);
        break;
    // The intersection type has no case of its own and takes this cross, as would an unknown bit.
    default:
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
        break;
    }
    return picture;
}

void warnSnapGrid(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, kfx::WarningMessage, kfx::OkButton);
}
} // namespace

// The typed extents in metres, in the order x minimum, y minimum, x maximum, y maximum. The static
// array is shared by every instance of the page and lasts for the run, so setDefaults or
// updateData has to refill it when a page starts anew.
double* ConstructionLinesSnapGridTab::manualExtents() {
    static double extents[4] = {0.0, 0.0, 5.0, 5.0};
    return extents;
}

// Null while there is no design viewer; the callers here test for that before use.
ConstructionGrid* ConstructionLinesSnapGridTab::grid() {
    BaseDesignViewer* viewer = BaseDesignViewer::instance();
    return viewer ? viewer->constructionGrid() : nullptr;
}

ConstructionLinesSnapGridTab::ConstructionLinesSnapGridTab(QWidget* parent) : WizardTabs(parent) {
    // buildForm creates the widgets and only notes their wording, so retranslateUi has to follow
    // it; both come before the connections, which need the widgets to exist.
    buildForm();
    retranslateUi();
    connect(checkBoxAutoCalcExtents, &QCheckBox::stateChanged, this,
            &ConstructionLinesSnapGridTab::autoCalculateGridExtents);
    connect(groupBoxGrid, &QGroupBox::toggled, this, &ConstructionLinesSnapGridTab::enableGrid);
    // The six length fields are watched so that eventFilter can reformat them when they lose
    // focus; the interval fields are not.
    for (QLineEdit* field : {lineEditExtentXMin, lineEditExtentYMin, lineEditExtentXMax, lineEditExtentYMax,
                             lineEditXSpacing, lineEditYSpacing})
        field->installEventFilter(this);
}

void ConstructionLinesSnapGridTab::buildForm() {
    setObjectName(QStringLiteral("ConstructionLinesSnapGridTab"));
    resize(435, 531);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* tabs = new TabWidget(this);
    tabs->setObjectName(QStringLiteral("snapGridTabWidget"));
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    outer->addWidget(tabs);
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    tabs->addTab(tab, QString());
    tabBar = tabs->tabBar();
    // The page widget stands in for the tab's title: being none of the widget kinds tested in
    // retranslateUi, it falls through to the tab bar branch.
    texts_ << qMakePair(static_cast<QWidget*>(tab), QStringLiteral("Snap and Grid"));
    auto* page = new QVBoxLayout(tab);
    page->setContentsMargins(9, 9, 9, 9);
    page->setSpacing(6);

    // Only notes the wording for retranslateUi; a label marked as unit also goes into unitLabels_,
    // so that updateUnitLabels reaches it.
    const auto label = [this](const char* text, QWidget* owner, bool unit) {
        auto* l = new QLabel(owner);
        texts_ << qMakePair(static_cast<QWidget*>(l), QString::fromLatin1(text));
        if (unit)
            unitLabels_ << l;
        return l;
    };
    const auto field = [](const char* name, QWidget* owner) {
        auto* f = new QLineEdit(owner);
        f->setObjectName(QString::fromLatin1(name));
        f->setMinimumHeight(20);
        return f;
    };
    const auto box = [this](const char* name, const char* text, QWidget* owner) {
        auto* b = new QCheckBox(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(20);
        texts_ << qMakePair(static_cast<QWidget*>(b), QString::fromLatin1(text));
        return b;
    };
    // The layout passed as into must be a box layout, since the cast is unchecked; a grid layout
    // here would be undefined behaviour.
    const auto row = [&](QLayout* into, const char* text, QLineEdit* f, QWidget* owner, bool unit) {
        auto* line = new QHBoxLayout();
        QLabel* l = label(text, owner, unit);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(l);
        line->addWidget(f);
        static_cast<QBoxLayout*>(into)->addLayout(line);
    };

    groupBoxGrid = new QGroupBox(tab);
    groupBoxGrid->setObjectName(QStringLiteral("groupBoxGrid"));
    groupBoxGrid->setCheckable(true);
    groupBoxGrid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    texts_ << qMakePair(static_cast<QWidget*>(groupBoxGrid), QStringLiteral("Grid"));
    auto* gridLayout = new QGridLayout(groupBoxGrid);
    gridLayout->setContentsMargins(5, 5, 5, 5);
    gridLayout->setSpacing(6);
    auto* extents = new QGroupBox(groupBoxGrid);
    extents->setObjectName(QStringLiteral("groupBox"));
    texts_ << qMakePair(static_cast<QWidget*>(extents), QStringLiteral("Extents"));
    auto* extentsLayout = new QVBoxLayout(extents);
    extentsLayout->setContentsMargins(5, 5, 5, 5);
    checkBoxAutoCalcExtents = box("checkBoxAutoCalcExtents", "Auto-calculate extents", extents);
    extentsLayout->addWidget(checkBoxAutoCalcExtents);
    auto* columns = new QHBoxLayout();
    auto* minimum = new QVBoxLayout();
    auto* maximum = new QVBoxLayout();
    minimum->addWidget(label("Minimum:", extents, false));
    lineEditExtentXMin = field("lineEditExtentXMin", extents);
    lineEditExtentYMin = field("lineEditExtentYMin", extents);
    row(minimum, "x (#L)", lineEditExtentXMin, extents, true);
    row(minimum, "y (#L)", lineEditExtentYMin, extents, true);
    maximum->addWidget(label("Maximum:", extents, false));
    lineEditExtentXMax = field("lineEditExtentXMax", extents);
    lineEditExtentYMax = field("lineEditExtentYMax", extents);
    row(maximum, "x (#L)", lineEditExtentXMax, extents, true);
    row(maximum, "y (#L)", lineEditExtentYMax, extents, true);
    columns->addLayout(minimum);
    columns->addLayout(maximum);
    extentsLayout->addLayout(columns);
    gridLayout->addWidget(extents, 0, 0, 1, 2);
    // A group of two fields, x above y, in the grid's lower row.
    const auto pair = [&](const char* name, const char* title, int column, QLineEdit*& x, const char* xName,
                          const char* xText, QLineEdit*& y, const char* yName, const char* yText, bool unit) {
        auto* group = new QGroupBox(groupBoxGrid);
        group->setObjectName(QString::fromLatin1(name));
        texts_ << qMakePair(static_cast<QWidget*>(group), QString::fromLatin1(title));
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(5, 5, 5, 5);
        // x and y are references to the page's member pointers, so this assignment is what sets
        // lineEditXSpacing and its fellows.
        x = field(xName, group);
        y = field(yName, group);
        row(groupLayout, xText, x, group, unit);
        row(groupLayout, yText, y, group, unit);
        gridLayout->addWidget(group, 1, column);
    };
    pair("groupBoxMajorGridlines", "Major gridlines", 0, lineEditXSpacing, "lineEditXSpacing",
         "x spacing (#L)", lineEditYSpacing, "lineEditYSpacing", "y spacing (#L)", true);
    pair("groupBoxMinorGridlines", "Minor gridlines", 1, lineEditXMinorIntervals, "lineEditXMinorIntervals",
         "x intervals", lineEditYMinorIntervals, "lineEditYMinorIntervals", "y intervals", false);
    page->addWidget(groupBoxGrid);

    groupBoxSnap = new QGroupBox(tab);
    groupBoxSnap->setObjectName(QStringLiteral("groupBoxSnap"));
    groupBoxSnap->setCheckable(true);
    groupBoxSnap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    groupBoxSnap->setMinimumHeight(20);
    texts_ << qMakePair(static_cast<QWidget*>(groupBoxSnap), QStringLiteral("Snap"));
    auto* snapLayout = new QVBoxLayout(groupBoxSnap);
    snapLayout->setContentsMargins(9, 9, 9, 9);
    snapLayout->setSpacing(6);
    auto* sliders = new QGridLayout();
    // The maximum comes before the minimum in the parameters, so the calls below give ranges of 1
    // to 5 and 0 to 10.
    const auto slider = [&](const char* name, const char* text, int r, int maximumValue, int minimumValue) {
        QLabel* l = label(text, groupBoxSnap, false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* s = new QSlider(Qt::Horizontal, groupBoxSnap);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(minimumValue, maximumValue);
        s->setPageStep(1);
        s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        s->setMinimumHeight(20);
        sliders->addWidget(l, r, 0);
        sliders->addWidget(new QLabel(QStringLiteral("-"), groupBoxSnap), r, 1);
        sliders->addWidget(s, r, 2);
        sliders->addWidget(new QLabel(QStringLiteral("+"), groupBoxSnap), r, 3);
        return s;
    };
    snapMarkerSizeSlider = slider("snapMarkerSizeSlider", "Snap marker size", 0, 5, 1);
    snapSensitivitySlider = slider("snapSensitivitySlider", "Snap sensitivity", 1, 10, 0);
    auto* centred = new QHBoxLayout();
    centred->addStretch();
    centred->addLayout(sliders);
    centred->addStretch();
    snapLayout->addLayout(centred);
    auto* rule = new QFrame(groupBoxSnap);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    snapLayout->addWidget(rule);
    auto* kinds = new QHBoxLayout();
    auto* left = new QGridLayout();
    auto* right = new QGridLayout();
    // The bit only selects the picture here; which bit a checked box stands for is settled
    // separately in snapTypesChecked and updateData, so a new type has to be added in all of them.
    const auto kind = [&](QCheckBox*& target, const char* name, const char* text, int bit, QGridLayout* into,
                          int r) {
        target = box(name, text, groupBoxSnap);
        auto* icon = new QLabel(groupBoxSnap);
        icon->setPixmap(snapMarkerPicture(bit));
        into->addWidget(target, r, 0);
        into->addWidget(icon, r, 1);
    };
    kind(checkBoxPoint, "checkBoxPoint", "Point", PointBit, left, 0);
    kind(checkBoxPerpendicular, "checkBoxPerpendicular", "Perpendicular", PerpendicularBit, left, 1);
    kind(checkBoxLine, "checkBoxLine", "Line", LineBit, left, 2);
    kind(checkBoxGrid, "checkBoxGrid", "Grid", GridBit, right, 0);
    kind(checkBoxIntersection, "checkBoxIntersection", "Intersection", IntersectionBit, right, 1);
    left->setRowStretch(3, 1);
    right->setRowStretch(2, 1);
    kinds->addLayout(left);
    kinds->addLayout(right);
    kinds->addStretch();
    snapLayout->addLayout(kinds);
    page->addWidget(groupBoxSnap);
}

void ConstructionLinesSnapGridTab::retranslateUi() {
    setWindowTitle(snapGridTr("Form"));
    // The entries of texts_ stay in the source language, so this can run again after a language
    // change and translate from the original wording each time.
    for (const auto& [widget, text] : texts_) {
        const QString translated = snapGridTr(text.toLatin1().constData());
        if (auto* l = qobject_cast<QLabel*>(widget))
            l->setText(translated);
        else if (auto* b = qobject_cast<QCheckBox*>(widget))
            b->setText(translated);
        else if (auto* g = qobject_cast<QGroupBox*>(widget))
            g->setTitle(translated);
        else if (tabBar)
            tabBar->setTabText(0, translated);
    }
    // Setting the texts has put the raw #L wording back into the unit labels, so they have to be
    // updated after the loop.
    updateUnitLabels();
}

void ConstructionLinesSnapGridTab::updateUnitLabels() {
    for (QLabel* l : unitLabels_)
        kfx::Units::updateLabel(l);
}

// The field shows 6 significant digits, so a length read back from its text can differ slightly
// from the metres given here.
void ConstructionLinesSnapGridTab::setLengthField(QLineEdit* field, double metres) {
    field->setText(kfx::Units::formatQuantity(metres, lengthQuantity, 1.0, 'g', 6));
}

// Counts the boxes even while the snap group is switched off: a checkable group box disables its
// children but leaves their checks, so the chosen types survive.
int ConstructionLinesSnapGridTab::snapTypesChecked() const {
    int types = 0;
    for (const auto& [box, bit] : {std::pair{checkBoxPoint, int(PointBit)},
                                   {checkBoxLine, int(LineBit)},
                                   {checkBoxPerpendicular, int(PerpendicularBit)},
                                   {checkBoxGrid, int(GridBit)},
                                   {checkBoxIntersection, int(IntersectionBit)}})
        if (box->isChecked())
            types |= bit;
    return types;
}

void ConstructionLinesSnapGridTab::setDefaults() {
    // Cleared first, because a change here runs autoCalculateGridExtents at once, which enables
    // the fields and writes the old manual extents into them; the texts set below then replace
    // those.
    checkBoxAutoCalcExtents->setChecked(false);
    groupBoxSnap->setChecked(true);
    for (QCheckBox* b :
         {checkBoxPoint, checkBoxLine, checkBoxPerpendicular, checkBoxGrid, checkBoxIntersection})
        b->setChecked(true);
    snapMarkerSizeSlider->setValue(3);
    snapSensitivitySlider->setValue(5);
    groupBoxGrid->setChecked(true);
    lineEditXSpacing->setText(QStringLiteral("1"));
    lineEditYSpacing->setText(QStringLiteral("1"));
    lineEditExtentXMin->setText(QStringLiteral("0"));
    lineEditExtentYMin->setText(QStringLiteral("0"));
    lineEditExtentXMax->setText(QStringLiteral("5"));
    lineEditExtentYMax->setText(QStringLiteral("5"));
    lineEditXMinorIntervals->setText(QStringLiteral("10"));
    lineEditYMinorIntervals->setText(QStringLiteral("10"));
    double* manual = manualExtents();
    manual[0] = 0.0, manual[1] = 0.0, manual[2] = 5.0, manual[3] = 5.0;
    updateUnitLabels();
}

// updateData and saveData both go through here, so that without a viewer the page still loads and
// saves, into ownSettings_.
so::ViewSettings& ConstructionLinesSnapGridTab::viewSettings() {
    if (BaseDesignViewer* viewer = BaseDesignViewer::instance())
        return viewer->settings();
    return ownSettings_;
}

void ConstructionLinesSnapGridTab::updateData() {
    const so::ViewSettings& settings = viewSettings();
    groupBoxSnap->setChecked(settings.flag(QStringLiteral("snap"), true));
    const int types = settings.integer(QStringLiteral("snapTypes"), 22);
    // One integer holds all five types; each box tests its own bit, and a nonzero result checks
    // it.
    checkBoxPoint->setChecked(types & PointBit);
    checkBoxPerpendicular->setChecked(types & PerpendicularBit);
    checkBoxLine->setChecked(types & LineBit);
    checkBoxGrid->setChecked(types & GridBit);
    checkBoxIntersection->setChecked(types & IntersectionBit);
    snapMarkerSizeSlider->setValue(settings.integer(QStringLiteral("snapMarkerSize"), 1));
    // The setting is a tenth of the slider position: 0.1 shows as 1, and saveData turns 5 back
    // into 0.5. The cast drops any further decimals, so 0.25 shows as 2.
    snapSensitivitySlider->setValue(
        static_cast<int>(settings.number(QStringLiteral("snapSensitivity"), 0.1) * 10));
    groupBoxGrid->setChecked(settings.flag(QStringLiteral("showGrid"), false));
    setLengthField(lineEditXSpacing, settings.number(QStringLiteral("xSpacing"), 0.2));
    setLengthField(lineEditYSpacing, settings.number(QStringLiteral("ySpacing"), 0.2));
    double* manual = manualExtents();
    manual[0] = settings.number(QStringLiteral("minExtentX"), -1.0);
    manual[1] = settings.number(QStringLiteral("minExtentY"), -1.0);
    manual[2] = settings.number(QStringLiteral("maxExtentX"), 1.0);
    manual[3] = settings.number(QStringLiteral("maxExtentY"), 1.0);
    if (ConstructionGrid* g = grid()) {
        const kfx::BoundingBox box = g->extents();
        setLengthField(lineEditExtentXMin, box.minX());
        setLengthField(lineEditExtentYMin, box.minY());
        setLengthField(lineEditExtentXMax, box.maxX());
        setLengthField(lineEditExtentYMax, box.maxY());
    } else {
        // Without a grid the stored extents are shown, matched to the fields by index; the list
        // must keep the order of manualExtents.
        for (int i = 0; i < 4; ++i)
            setLengthField(QList<QLineEdit*>{lineEditExtentXMin, lineEditExtentYMin, lineEditExtentXMax,
                                             lineEditExtentYMax}[i],
                           manual[i]);
    }
    // Comes after the manual extents are loaded, since a change of state calls
    // autoCalculateGridExtents, which reads them. When the state stays the same no signal is sent
    // and the fields keep what was written above.
    checkBoxAutoCalcExtents->setChecked(settings.flag(QStringLiteral("autoCalculateExtents"), false));
    lineEditXMinorIntervals->setText(QLocale().toString(settings.integer(QStringLiteral("xIntervals"), 4)));
    lineEditYMinorIntervals->setText(QLocale().toString(settings.integer(QStringLiteral("yIntervals"), 4)));
    updateUnitLabels();
}

bool ConstructionLinesSnapGridTab::eventFilter(QObject* object, QEvent* event) {
    auto* edited = qobject_cast<QLineEdit*>(object);
    // False passes the event on to the field untouched; only a line edit losing focus is handled.
    if (event->type() != QEvent::FocusOut || !edited)
        return false;
    // Parsed before the text is shortened, so typing 1.23456789 shows 1.23457 while an extent
    // keeps all its digits. Text that does not read becomes 0.
    const double typed = typedNumber(edited);
    edited->setText(QLocale().toString(typed, 'g', 6));
    // The page keeps what was typed; the grid takes it only when the page is saved, so that a
    // cancelled dialog leaves the grid (and the grid snapping) as it was.
    const double metres = kfx::Units::scale(typed, lengthQuantity);
    const QLineEdit* extentFields[] = {lineEditExtentXMin, lineEditExtentYMin, lineEditExtentXMax,
                                       lineEditExtentYMax};
    for (int i = 0; i < 4; ++i)
        if (edited == extentFields[i])
            manualExtents()[i] = metres;
    // Returning true stops the normal delivery, so the event is handed over here; without it the
    // field would miss its own focus-out handling.
    edited->event(event);
    return true;
}

// Switches the fields between the model's box and the typed extents; manualExtents is only read,
// so clearing the check box brings back what was typed.
void ConstructionLinesSnapGridTab::autoCalculateGridExtents(int) {
    const bool automatic = checkBoxAutoCalcExtents->isChecked();
    ConstructionGrid* g = grid();
    for (QLineEdit* f : {lineEditExtentXMin, lineEditExtentYMin, lineEditExtentXMax, lineEditExtentYMax,
                         lineEditXSpacing, lineEditYSpacing})
        f->setEnabled(!automatic);
    const double* manual = manualExtents();
    double shown[4] = {manual[0], manual[1], manual[2], manual[3]};
    if (automatic && g) {
        // The box is rounded to the spacings the grid has now, not to spacings typed on the page
        // but not yet saved.
        const kfx::BoundingBox box = g->modelExtents();
        shown[0] = box.minX(), shown[1] = box.minY(), shown[2] = box.maxX(), shown[3] = box.maxY();
    }
    setLengthField(lineEditExtentXMin, shown[0]);
    setLengthField(lineEditExtentYMin, shown[1]);
    setLengthField(lineEditExtentXMax, shown[2]);
    setLengthField(lineEditExtentYMax, shown[3]);
}

// The Grid snap box is disabled but stays checked, so snapTypesChecked still reports its bit while
// the grid is off.
void ConstructionLinesSnapGridTab::enableGrid(bool on) { checkBoxGrid->setEnabled(on); }

bool ConstructionLinesSnapGridTab::validateInput() {
    // Both sides are in the same display unit, so no scaling is needed. The text is compared, an
    // unreadable entry counts as 0, and equal bounds fail too: 0 to 0 is refused.
    if (typedNumber(lineEditExtentXMin) >= typedNumber(lineEditExtentXMax) ||
        typedNumber(lineEditExtentYMin) >= typedNumber(lineEditExtentYMax)) {
        warnSnapGrid(snapGridTr("Minimum grid co-ordinates cannot be larger than or equal to maximum "
                                "co-ordinates - please amend."));
        return false;
    }
    if (typedNumber(lineEditXSpacing) <= 0 || typedNumber(lineEditYSpacing) <= 0) {
        warnSnapGrid(snapGridTr("Major gridline spacing must be greater than zero - please amend."));
        return false;
    }
    if (typedInteger(lineEditXMinorIntervals) <= 0 || typedInteger(lineEditYMinorIntervals) <= 0) {
        warnSnapGrid(snapGridTr("Minor gridline intervals must be greater than zero - please amend."));
        return false;
    }
    return true;
}

void ConstructionLinesSnapGridTab::saveData() {
    so::ViewSettings& settings = viewSettings();
    std::unique_ptr<kfx::DefaultAction> step;
    // Started before the first store and ended after the last change, so that the whole save falls
    // within one action; outside the settings dialog step stays null.
    if (settingsDialogMode_)
        kfx::DefaultAction::start(step, snapGridTr("Draw Settings"));
    const bool snapOn = groupBoxSnap->isChecked();
    const int types = snapTypesChecked();
    const double sensitivity = snapSensitivitySlider->value() / 10.0;
    const int markerSize = snapMarkerSizeSlider->value();
    settings.store(QStringLiteral("snapTypes"), types);
    settings.store(QStringLiteral("snapSensitivity"), sensitivity);
    settings.store(QStringLiteral("snapMarkerSize"), markerSize);
    if (BaseDesignViewer* viewer = BaseDesignViewer::instance()) {
        viewer->setSnapTypes(types);
        viewer->setSnapSensitivity(sensitivity);
        viewer->setSnapMarkerSize(static_cast<float>(markerSize));
    }
    Form* form = Form::current();
    // Whether snapping is on is not stored here; it passes only through the check state of the
    // main window's action, and is left alone when one of these pointers is null.
    if (form && form->mainWindow && form->mainWindow->snapAction())
        form->mainWindow->snapAction()->setChecked(snapOn);

    const bool showGrid = groupBoxGrid->isChecked();
    const bool automatic = checkBoxAutoCalcExtents->isChecked();
    // Spacings are read from the text and scaled to metres, whereas intervals are plain counts and
    // stay unscaled.
    const double xSpacing = kfx::Units::scale(typedNumber(lineEditXSpacing), lengthQuantity);
    const double ySpacing = kfx::Units::scale(typedNumber(lineEditYSpacing), lengthQuantity);
    const int xIntervals = typedInteger(lineEditXMinorIntervals);
    const int yIntervals = typedInteger(lineEditYMinorIntervals);
    // The grid shown or not holds for this run only: each start begins from the stored value.
    so::ViewSettings::assignForRun(QStringLiteral("showGrid"), showGrid);
    settings.store(QStringLiteral("xSpacing"), xSpacing);
    settings.store(QStringLiteral("ySpacing"), ySpacing);
    settings.store(QStringLiteral("xIntervals"), xIntervals);
    settings.store(QStringLiteral("yIntervals"), yIntervals);
    // Taken from the array rather than the fields, which show the model's box in automatic mode;
    // with 0 to 5 typed, those bounds are stored even then.
    const double* manual = manualExtents();
    settings.store(QStringLiteral("minExtentX"), manual[0]);
    settings.store(QStringLiteral("minExtentY"), manual[1]);
    settings.store(QStringLiteral("maxExtentX"), manual[2]);
    settings.store(QStringLiteral("maxExtentY"), manual[3]);
    settings.store(QStringLiteral("autoCalculateExtents"), automatic);

    if (ConstructionGrid* g = grid()) {
        g->setShowGrid(showGrid);
        g->setXSpacing(xSpacing);
        g->setYSpacing(ySpacing);
        g->setXIntervals(xIntervals);
        g->setYIntervals(yIntervals);
        // Must precede setExtents, which ignores its box while automatic extents are on. In the
        // other order, switching back to typed extents would leave the model's box in place.
        g->setAutoCalculateExtents(automatic);
        g->setExtents(kfx::BoundingBox(manual[0], manual[1], 0.0, manual[2], manual[3], 0.0));
        // The setters only store, so the drawing changes here, once all the values are in.
        g->update();
        if (!settingsDialogMode_) {
            // A local copy, since zoomSize is given a pointer. The cast yields null when the form
            // has no viewer or one of another kind, and the zoom is then skipped.
            kfx::BoundingBox box = g->extents();
            if (auto* facade = form ? dynamic_cast<Viewer*>(form->viewer()) : nullptr)
                facade->zoomSize(&box);
        }
    }
    if (form)
        form->updateViewToggles();
    if (settingsDialogMode_)
        kfx::DefaultAction::end(step);
}

} // namespace ovk
