// Loads in the property editor of the plane model: a boundary's load shows the shear and normal
// stress on its boundary and nothing out of the plane; a line load is selected under "Load", its
// value and ends are edited in the user's locale, and Delete removes it in one undo step.

#include "WindowFixture.h"

#include "eng/FreeLoad.h"
#include "eng/LoadInfo.h"
#include "eng/Zone.h"
#include "in2d/Project.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/ShownProject.h"
#include "kfx/units/Units.h"
#include "kfxcore/String.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/PropertyEditor.h"
#include "product/Project.h"
#include "ult/LoadCase.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

using productguitest::example;

/// Makes the locale the default for the scope (the tests run in the C locale).
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};

class LoadProperties : public productguitest::Window {
protected:
    /// The window on the constructed slope, whose footing's top carries a Variable load of 1 kPa.
    /// `beforeWindow` runs before the window is made (the units a user keeps, for one).
    void openSlope(const std::function<void()>& beforeWindow = {}) {
        ASSERT_TRUE(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("constructedSlope.vireo"));
        ASSERT_TRUE(QFile::copy(example("constructedSlope.vireo"), file));
        start({file}, beforeWindow);
        window()->show();
        QApplication::processEvents();
    }
    static ult::Project* project() {
        return dynamic_cast<ult::Project*>(kfx::Application::instance()->project());
    }
    ovk::PropertyEditor* editor() const { return qobject_cast<ovk::PropertyEditor*>(form->propertyEditor()); }
    /// Selects the object alone, as a pick does, and lets the property editor follow.
    void pick(kfx::Object* object) {
        kfx::Selection& selection = kfx::shownSelection();
        selection.clear();
        ASSERT_EQ(object->select(), 0);
        selection.hasChanged();
        QApplication::processEvents();
    }
    /// The row at the end of the path of row names, each opened on the way as a user opens it.
    QModelIndex row(const QStringList& path) const {
        ovk::ListModel* rows = editor()->model();
        QModelIndex parent;
        for (const QString& name : path) {
            if (parent.isValid()) {
                editor()->listView()->expand(parent);
                QApplication::processEvents();
            }
            QModelIndex found;
            for (int r = 0; r < rows->rowCount(parent) && !found.isValid(); ++r)
                if (const QModelIndex i = rows->index(r, 0, parent); rows->item(i)->displayName() == name)
                    found = i;
            if (!found.isValid())
                return {};
            parent = found;
        }
        return parent;
    }
    /// The names of the rows under the parent (the top rows for none), in the order shown.
    QStringList names(const QModelIndex& parent = {}) const {
        ovk::ListModel* rows = editor()->model();
        if (parent.isValid()) {
            editor()->listView()->expand(parent);
            QApplication::processEvents();
        }
        QStringList out;
        for (int r = 0; r < rows->rowCount(parent); ++r)
            out << rows->item(rows->index(r, 0, parent))->displayName();
        return out;
    }
    /// The names of every row under the parent, each opened, to the depth given.
    QStringList allNames(const QModelIndex& parent = {}, int depth = 4) const {
        QStringList out;
        ovk::ListModel* rows = editor()->model();
        for (const QString& name : names(parent)) {
            out << name;
            if (depth <= 0)
                continue;
            for (int r = 0; r < rows->rowCount(parent); ++r)
                if (const QModelIndex i = rows->index(r, 0, parent); rows->item(i)->displayName() == name)
                    out << allNames(i, depth - 1);
        }
        return out;
    }
    /// The boundary whose Variable load is 1 kPa: the top of the footing.
    static eng::Zone* footingTop() {
        for (eng::Zone* zone : vireo::Form::productProject()->zones())
            for (int i = 0; zone->is1D() && i < zone->numberOfLoads(); ++i)
                if (zone->loadAt(static_cast<unsigned>(i))->FY() == 1.0)
                    return zone;
        return nullptr;
    }
    static eng::AttachedLoad* variableLoad(eng::Zone& zone) {
        for (int i = 0; i < zone.numberOfLoads(); ++i)
            if (zone.loadAt(static_cast<unsigned>(i))->name() == QLatin1String("Variable"))
                return zone.loadAt(static_cast<unsigned>(i));
        return nullptr;
    }
    ovk::ListItem* item(const QModelIndex& index) const { return editor()->model()->item(index); }
    /// Types into the row's value as a user does: the cell opened, its text replaced, Return.
    void type(const QModelIndex& index, const QString& text) {
        const QModelIndex cell = index.siblingAtColumn(1);
        QTreeView* view = editor()->listView();
        view->scrollTo(cell);
        view->setCurrentIndex(cell);
        view->edit(cell);
        QTest::qWait(50);
        QLineEdit* line = nullptr;
        for (QLineEdit* open : view->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                line = open;
        ASSERT_NE(line, nullptr) << "the value opens for typing";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(50);
    }

    QTemporaryDir folder;
};

// The boundary's load showed Fx, Fy, Fz, Fz downward, Mx, My, Mz and its load type, without
// units and with "Force in Y direction": a downward surcharge typed as Fy = -10 pulled on the
// soil. The plane model shows the shear and the normal stress on the boundary, with the unit and
// what a positive value does.
TEST_F(LoadProperties, ABoundaryLoadShowsTheShearAndNormalStressOnItsBoundary) {
    openSlope();
    eng::Zone* loaded = nullptr;
    for (eng::Zone* zone : vireo::Form::productProject()->zones())
        for (int i = 0; zone->is1D() && i < zone->numberOfLoads(); ++i)
            if (zone->loadAt(static_cast<unsigned>(i))->FY() == 1.0)
                loaded = zone;
    ASSERT_NE(loaded, nullptr);
    pick(loaded);

    const QStringList top = names();
    EXPECT_FALSE(top.contains("Number of contained objects")) << top.join('|').toStdString();
    const QModelIndex id = row({"Object ID"});
    ASSERT_TRUE(id.isValid()) << top.join('|').toStdString();
    EXPECT_EQ(item(id)->details(), "A unique identifier given to all objects in the project.");

    const QModelIndex variable = row({"Loading", "Loads", "Variable"});
    ASSERT_TRUE(variable.isValid());
    const QStringList shown = names(variable);
    const QString kPa = kfx::Units::currentLabel(8);
    const QString shear = QStringLiteral("Shear (%1)").arg(kPa);
    const QString normal = QStringLiteral("Normal (%1)").arg(kPa);
    EXPECT_EQ(shown, (QStringList{shear, normal, "Adequacy"}));
    const struct {
        QString name;
        bool isShown;
        QString tooltip;
        QString value;
    } rows[] = {
        {shear, true,
         QStringLiteral(
             "Shear stress applied to this boundary (%1). Positive acts clockwise around the soil it "
             "bounds: to the right along the top of the ground.")
             .arg(kPa),
         "0"},
        {normal, true,
         QStringLiteral("Normal stress applied to this boundary (%1). Positive presses on the soil (a "
                        "surcharge), negative pulls away from it, whichever way the boundary was drawn.")
             .arg(kPa),
         "1"},
        {"Adequacy", true, {}, "True"},
        {"Fx", false, {}, {}},
        {"Fy", false, {}, {}},
        {"Fz", false, {}, {}},
        {"Fz downward", false, {}, {}},
        {"Mx", false, {}, {}},
        {"My", false, {}, {}},
        {"Mz", false, {}, {}},
        {"Load type", false, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(shown.contains(r.name), r.isShown);
        if (!r.isShown)
            continue;
        const QModelIndex index = row({"Loading", "Loads", "Variable", r.name});
        ASSERT_TRUE(index.isValid());
        if (!r.tooltip.isEmpty()) {
            EXPECT_EQ(item(index)->details(), r.tooltip);
        }
        EXPECT_EQ(item(index)->displayText(), r.value);
    }

    // The normal stress typed there is what the boundary's load holds.
    const int steps = kfx::shownHistory().undoCount();
    type(row({"Loading", "Loads", "Variable", normal}), QStringLiteral("10"));
    double fy = 0.0;
    for (int i = 0; i < loaded->numberOfLoads(); ++i)
        if (loaded->loadAt(static_cast<unsigned>(i))->name() == QLatin1String("Variable"))
            fy = loaded->loadAt(static_cast<unsigned>(i))->FY();
    EXPECT_EQ(fy, 10.0);
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps + 1);
}

// In imperial units the rows read psf while their values were those held in kPa: a surcharge of
// 1 kPa showed as 1 psf, and 100 typed as psf was kept as 100 kPa, some 21 times the load meant.
TEST_F(LoadProperties, InImperialUnitsABoundarysStressesAreShownAndTypedInTheImperialUnit) {
    openSlope([] {
        kfx::Settings::instance()->setIsFirstRun(false);
        kfx::Settings::instance()->setImperialUnits(true);
    });
    eng::Zone* loaded = footingTop();
    ASSERT_NE(loaded, nullptr);
    pick(loaded);
    const QString psf = kfx::Units::currentLabel(8);
    ASSERT_EQ(psf, QString::fromUtf8("psf (lb/ft\u00b2)"));
    const QString shear = QStringLiteral("Shear (%1)").arg(psf);
    const QString normal = QStringLiteral("Normal (%1)").arg(psf);
    EXPECT_EQ(names(row({"Loading", "Loads", "Variable"})), (QStringList{shear, normal, "Adequacy"}));
    const QModelIndex shown = row({"Loading", "Loads", "Variable", normal});
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(item(shown)->displayText(), "20.8854") << "1 kPa";
    EXPECT_TRUE(item(shown)->details().startsWith(
        QStringLiteral("Normal stress applied to this boundary (%1).").arg(psf)))
        << item(shown)->details().toStdString();
    EXPECT_TRUE(item(row({"Loading", "Loads", "Variable", shear}))
                    ->details()
                    .startsWith(QStringLiteral("Shear stress applied to this boundary (%1).").arg(psf)));

    type(shown, QStringLiteral("100"));
    ASSERT_NE(variableLoad(*loaded), nullptr);
    EXPECT_NEAR(variableLoad(*loaded)->FY(), 4.78803, 1e-5) << "100 psf held in kPa";
    EXPECT_EQ(item(row({"Loading", "Loads", "Variable", normal}))->displayText(), "100");
    kfx::Settings::instance()->setImperialUnits(false);
}

// The rows of a plane model hold nothing out of its plane and nothing of how the drawing is made
// up, and a solid's baseline spacing group holds its x and y spacing: it showed as a row that
// opened on nothing, so a solid's spacing could not be set.
TEST_F(LoadProperties, SolidsBoundariesAndVerticesShowTheRowsOfAPlaneModel) {
    openSlope();
    eng::Zone* solid = nullptr;
    eng::Zone* vertex = nullptr;
    for (eng::Zone* zone : vireo::Form::productProject()->zones()) {
        if (!solid && zone->is2D())
            solid = zone;
        if (!vertex && zone->is0D())
            vertex = zone;
    }
    eng::Zone* boundary = footingTop();
    ASSERT_TRUE(solid && vertex && boundary);
    const QString metre = kfx::Units::currentLabel(0);
    const QString spacing = QStringLiteral("Baseline Nodal Spacing (%1)").arg(metre);
    const struct {
        eng::Zone* zone;
        const char* what;
        QStringList top;
    } cases[] = {
        {solid, "solid", {"Object ID", spacing, "Self Weight Loading", "Material", "Water Regime"}},
        {boundary, "boundary", {"Object ID", spacing, "Loading", "Material", "Support Type"}},
        {vertex,
         "vertex",
         {"Object ID", QStringLiteral("x (%1)").arg(metre), QStringLiteral("y (%1)").arg(metre)}},
    };
    const QStringList outOfPlane{"z",
                                 "Z",
                                 "Member of",
                                 "shapes",
                                 "Filled",
                                 "Resolution: z",
                                 "Number of contained objects",
                                 "Load type",
                                 "Load category",
                                 "Fx",
                                 "Fy",
                                 "Fz",
                                 "Fz downward",
                                 "Mx",
                                 "My",
                                 "Mz"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pick(c.zone);
        EXPECT_EQ(names(), c.top) << names().join('|').toStdString();
        const QStringList all = allNames();
        for (const QString& name : outOfPlane)
            EXPECT_FALSE(all.contains(name)) << name.toStdString();
    }

    // The identifier row of any other object (the project here) says what a zone's says.
    pick(vireo::Form::productProject());
    const QModelIndex id = row({kfx::String::ID.toQString()});
    ASSERT_TRUE(id.isValid()) << names().join('|').toStdString();
    EXPECT_EQ(item(id)->details(), "A unique identifier given to all objects in the project.");

    pick(solid);
    const QString x = QStringLiteral("<i>x</i> spacing (%1)").arg(metre);
    const QString y = QStringLiteral("<i>y</i> spacing (%1)").arg(metre);
    EXPECT_EQ(names(row({spacing})), (QStringList{x, y}));
    const double ySpacing = solid->baselineSpacingY();
    const int steps = kfx::shownHistory().undoCount();
    type(row({spacing, x}), QStringLiteral("0.75"));
    EXPECT_EQ(solid->baselineSpacingX(), 0.75);
    EXPECT_EQ(solid->baselineSpacingY(), ySpacing);
    EXPECT_EQ(item(row({spacing, x}))->displayText(), "0.75");
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps + 1);
}

// A line load could not be selected where the filter admitted only zones, showed only its value,
// read-only, and Delete left it in place. Picked under "Load", it shows its value and the four
// coordinates of its ends in the user's locale, takes them typed in it (decimal commas here), and
// Delete removes it in one step that Undo takes back.
TEST_F(LoadProperties, ALineLoadIsSelectedEditedInTheUsersLocaleAndDeleted) {
    const DefaultLocale german{QLocale(QLocale::German, QLocale::Germany)};
    openSlope();
    if (project()->loadCaseCount() == 0) {
        // The scenario the add-load dialog makes for a project never solved.
        project()->setLoadCaseCount(1);
        project()->setDesignFactorsCount(1);
        project()->loadCase(1)->setDesignFactors(project()->designFactors(1));
        project()->loadCase(1)->makeCurrent();
    }
    ult::LoadCase* scenario = project()->currentLoadCase();
    ASSERT_NE(scenario, nullptr);
    eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(2, QStringLiteral("Crest"));
    info->setValue(10.0);
    project()->loadInfos().add(info);
    auto* line = new eng::LineLoad(info, geometry::Point(18, 10.5, 0), geometry::Point(22, 12.5, 0));
    scenario->loads().add(line);
    const auto loads = scenario->loads().count();

    // Loads alone admitted: a zone is refused, the line load taken.
    kfx::Selection& selection = kfx::shownSelection();
    const std::vector<kfx::Selection::TypeFilter> filter = selection.typeFilter();
    ASSERT_EQ(filter.size(), 4u);
    ASSERT_EQ(filter[3].identity.name().toQString(), "Load");
    selection.setAllTypes(false);
    for (int i = 0; i < 3; ++i)
        selection.setTypeEnabled(i, false);
    eng::Zone* anyZone = vireo::Form::productProject()->zones().front();
    EXPECT_FALSE(selection.select(anyZone));
    pick(line);
    ASSERT_TRUE(selection.contains(line));
    for (int i = 0; i < 3; ++i)
        selection.setTypeEnabled(i, true);
    selection.setAllTypes(true);

    const QString metre = kfx::Units::currentLabel(0);
    const QString value = kfx::Units::replaceTags(QStringLiteral("Value (#F_L)"));
    const QStringList top = names();
    EXPECT_TRUE(top.contains(value) && top.contains("Position")) << top.join('|').toStdString();
    for (const char* absent : {"Fx", "Fy", "Fz downward"})
        EXPECT_FALSE(top.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_FALSE(top.contains(QStringLiteral("Normal (%1)").arg(kfx::Units::currentLabel(8))))
        << "a line load is no boundary";
    const QString x1 = QStringLiteral("x<sub>1</sub> (%1)").arg(metre);
    const QString x2 = QStringLiteral("x<sub>2</sub> (%1)").arg(metre);
    const QString y1 = QStringLiteral("y<sub>1</sub> (%1)").arg(metre);
    const QString y2 = QStringLiteral("y<sub>2</sub> (%1)").arg(metre);
    EXPECT_EQ(names(row({"Position"})), (QStringList{x1, x2, y1, y2}));
    EXPECT_EQ(item(row({"Position", y1}))->displayText(), "10,5") << "the user's decimal comma";
    EXPECT_EQ(line->locationString().toQString(), "(18,000000;10,500000) - (22,000000;12,500000)");

    // Typed with a decimal comma: x2 and the value take what was typed and show it as typed.
    type(row({"Position", x2}), QStringLiteral("23,25"));
    EXPECT_EQ(line->x2(), 23.25);
    EXPECT_EQ(line->x1(), 18.0) << "the other end stays";
    EXPECT_EQ(line->y2(), 12.5);
    EXPECT_EQ(item(row({"Position", x2}))->displayText(), "23,25");
    type(row({value}), QStringLiteral("12,5"));
    EXPECT_EQ(line->fzDownward(), 12.5);
    EXPECT_EQ(item(row({value}))->displayText(), "12,5");
    EXPECT_EQ(line->locationString().toQString(), "(18,000000;10,500000) - (23,250000;12,500000)");

    // An edit undone puts back the value the model held (the text shown, "10,5", read as a number
    // where a comma is no decimal point, gave another).
    type(row({"Position", y1}), QStringLiteral("11,75"));
    EXPECT_EQ(line->y1(), 11.75);
    form->undoAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(line->y1(), 10.5);
    EXPECT_EQ(line->x2(), 23.25) << "one edit undone";

    // Delete: the load leaves its scenario, in one undo step.
    pick(line);
    const int steps = kfx::shownHistory().undoCount();
    ASSERT_TRUE(form->deleteAction->isEnabled());
    form->deleteAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(scenario->loads().count(), loads - 1);
    for (eng::Load* load : scenario->loads().elements())
        EXPECT_EQ(dynamic_cast<eng::LineLoad*>(load), nullptr);
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps + 1);

    form->undoAction->trigger();
    QApplication::processEvents();
    const eng::LineLoad* back = nullptr;
    for (eng::Load* load : project()->currentLoadCase()->loads().elements())
        if (auto* found = dynamic_cast<const eng::LineLoad*>(load))
            back = found;
    ASSERT_NE(back, nullptr) << "Undo brings the line load back";
    EXPECT_EQ(back->x2(), 23.25);
    EXPECT_EQ(back->fzDownward(), 12.5);
}

// The project's groups "Project Details", "Water Table" (under "Water") and "Seismic Actions" were
// greyed rows with nothing under them: their rows named the group but were never added to it, so
// a base acceleration could only be set from the command line.
TEST_F(LoadProperties, RegressionTheProjectsGroupsOpenOnTheirRowsAndAnAccelerationIsTyped) {
    openSlope();
    kfx::shownSelection().clear();
    kfx::shownSelection().hasChanged();
    QApplication::processEvents();
    const struct {
        QStringList group;
        QStringList rows;
    } groups[] = {
        {{"Project Details"},
         {"Reference Number", "Location", "Map Reference", "Engineer", "Organization", "Comments", "Tags"}},
        {{"Water", "Water Table"},
         {"Use r<sub>u</sub> Coefficient",
          QStringLiteral("Av. Fill Unit Weight (%1)").arg(kfx::Units::currentLabel(4)),
          "r<sub>u</sub> Coefficient"}},
        {{"Seismic Actions"},
         {"Horizontal Accel. k<sub>h</sub> (g)", "Adequacy (on k<sub>h</sub>)",
          "Vertical Accel. k<sub>v</sub> (g)", "Adequacy (on k<sub>v</sub>)"}},
    };
    for (const auto& [group, rows] : groups) {
        const QModelIndex at = row(group);
        ASSERT_TRUE(at.isValid()) << group.join('/').toStdString() << " in "
                                  << names().join('|').toStdString();
        EXPECT_EQ(names(at), rows) << group.join('/').toStdString();
    }

    auto* plane = dynamic_cast<in2d::Project*>(project());
    ASSERT_NE(plane, nullptr);
    const QModelIndex kh = row({"Seismic Actions", "Horizontal Accel. k<sub>h</sub> (g)"});
    ASSERT_TRUE(kh.isValid());
    type(kh, "0.1");
    EXPECT_EQ(plane->seismicHorizAccel(), 0.1);
    EXPECT_TRUE(plane->isModified());
}

} // namespace
