// Materials and water regimes dropped on the view: the zone of the target is asked, a refusal or
// a cancelled choice changes nothing, a replaced water regime gives way, and each assignment is
// one undo step; drag data of another program names nothing.

#include "DialogFixture.h"

#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfx/object/List.h"
#include "kfx/shapes/Point.h"
#include "lo/gui/MainWidget.h"
#include "lo/gui/PhysicalDefinitionViewer.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QMainWindow>
#include <QMimeData>
#include <QPixmap>

namespace {

class MaterialDropTest : public dialogtest::PlaneDialogTest {
protected:
    static in2d::WaterPhysicalDefinition* waterRegime(const QString& name) {
        auto water = std::make_unique<in2d::WaterObject>();
        water->setName(name);
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(water));
        entry->setColor(std::make_unique<kfx::Color>(0, 0, 255, 255));
        project()->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    static QStringList regimes(in2d::Zone* zone) {
        QStringList out;
        for (eng::PhysicalDefinition* d : zone->listedEntries(0, true))
            out << d->name();
        return out;
    }
    QMainWindow window;
};

TEST_F(MaterialDropTest, TheTargetsZoneIsAskedAndEachAssignmentIsOneUndoStep) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::Zone* base = boundary(0, 0, 4, 0);
    in2d::PhysicalDefinition* clay = soil("Clay");
    in2d::WaterPhysicalDefinition* wet = waterRegime("Wet");
    in2d::WaterPhysicalDefinition* dry = waterRegime("Dry");
    lo::MainWidget widget(&window);
    const int before = undo().undoCount();

    kfx::Point vertex(0, 0, 0);
    EXPECT_FALSE(widget.assignToZoneOf(&vertex, {clay}));
    EXPECT_FALSE(widget.assignToZoneOf(nullptr, {clay}));

    ASSERT_TRUE(widget.assignToZoneOf(solid, {clay}));
    EXPECT_EQ(solid->materials(), std::vector<in2d::PhysicalDefinition*>{clay});
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Change Object Properties");

    // A water regime on a boundary is refused with the zone's words.
    EXPECT_FALSE(widget.assignToZoneOf(base, {wet}));
    ASSERT_EQ(messages.kinds.size(), 1);
    EXPECT_EQ(messages.kinds[0], kfx::CriticalMessage);
    EXPECT_TRUE(messages.boxes[0].contains("A Water Regime can only be applied to a Solid object."));

    ASSERT_TRUE(widget.assignToZoneOf(solid, {wet}));
    EXPECT_EQ(regimes(solid), QStringList{"Wet"});
    // The solid has a regime: Cancel (the second button) keeps it, Replace puts the new one there.
    messages.buttonAnswer = 1;
    EXPECT_FALSE(widget.assignToZoneOf(solid, {dry}));
    EXPECT_EQ(regimes(solid), QStringList{"Wet"});
    messages.buttonAnswer = 0;
    ASSERT_TRUE(widget.assignToZoneOf(solid, {dry}));
    EXPECT_EQ(regimes(solid), QStringList{"Dry"});
    EXPECT_EQ(solid->materials(), std::vector<in2d::PhysicalDefinition*>{clay});
    EXPECT_EQ(undo().undoCount(), before + 3);
}

TEST_F(MaterialDropTest, DragDataNamesOnlyObjectsOfThisProgram) {
    in2d::PhysicalDefinition* clay = soil("Clay");
    lo::PhysicalDefinitionModel model;
    model.setContainer(project(), {}, in2d::PhysicalDefinition::buildId(), ovk::ObjectsModel::IconsView);
    model.fill();
    ASSERT_EQ(model.rowCount(), 1);
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
    EXPECT_EQ(lo::MainWidget::draggedDefinitions(*data), std::vector<eng::PhysicalDefinition*>{clay});

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QPixmap() << QPoint() << qint32(clay->key()) << qint64(QCoreApplication::applicationPid() + 1);
    QMimeData foreign;
    foreign.setData(ovk::MainWidget::explorerDragFormat(), bytes);
    EXPECT_TRUE(lo::MainWidget::draggedDefinitions(foreign).empty());
}

} // namespace
