// The wizards' pages at the wizard's smallest size, drawn as the window draws them: every label of
// the Materials page shows its whole text.

#include "productgui/WindowFixture.h"

#include "kfx/app/Settings.h"
#include "ovk/WizardTabs.h"
#include "product/WizardData.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardMaterialsTab.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace wizardlabelstest {

class WizardLabels : public productguitest::Window {};

/// The labels of the page shown that are drawn narrower or lower than their text needs.
QStringList clippedLabels(QWidget& page) {
    QStringList clipped;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QSize hint = label->sizeHint();
        const QSize shown = label->size();
        bool fits = label->wordWrap() ? label->heightForWidth(shown.width()) <= shown.height()
                                      : hint.width() <= shown.width() && hint.height() <= shown.height();
        // A wrapped line set flush with the label's right edge loses what runs past it (a raised
        // prime): no glyph may be cut at the edge column (the faint rim of a glyph's smoothing
        // may touch it).
        if (fits && label->wordWrap()) {
            const QImage drawn = label->grab().toImage();
            const QColor ground = label->palette().color(label->backgroundRole());
            const int edge = drawn.width() - 1 - label->frameWidth();
            for (int y = 0; fits && y < drawn.height(); ++y) {
                const QColor c = drawn.pixelColor(edge, y);
                fits = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                           std::abs(c.blue() - ground.blue()) <
                       90;
            }
        }
        if (!fits)
            clipped << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                           .arg(label->objectName(), label->text())
                           .arg(hint.width())
                           .arg(hint.height())
                           .arg(shown.width())
                           .arg(shown.height());
    }
    return clipped;
}

// At 840 by 600 the Materials page of a wall's wizard cut the end off the label of the drained
// cohesion (c′): the row of the soil's strengths was laid out narrower than its labels.
TEST_F(WizardLabels, EveryLabelOfTheMaterialsPageFitsAtTheSmallestSize) {
    start();
    if (kfx::Settings* settings = kfx::Settings::instance())
        settings->setShowTip(false);
    const struct {
        int kind;
        const char* name;
    } kinds[] = {{vireo::Slope, "slope"},
                 {vireo::VerticallyLoadedFooting, "vertically loaded footing"},
                 {vireo::LaterallyLoadedFooting, "laterally loaded footing"},
                 {vireo::SimpleFooting, "simple footing"},
                 {vireo::GravityWall, "gravity wall"},
                 {vireo::StemWall, "stem wall"},
                 {vireo::ProppedWall, "propped wall"},
                 {vireo::GabionWall, "gabion wall"},
                 {vireo::Pipeline, "pipeline"},
                 {vireo::SheetPileWall, "sheet pile wall"},
                 {vireo::ReinforcedSoilWall, "reinforced soil wall"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<vireo::Wizard> wizard(vireo::createWizard(k.kind, window()));
        ASSERT_NE(wizard, nullptr);
        wizard->resize(840, 600);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        ASSERT_EQ(wizard->size(), QSize(840, 600)) << "the smallest size the wizard takes";
        wizard->listGlobalOptions->setCurrentRow(vireo::Wizard::MaterialsPage);
        QTest::qWait(20);
        vireo::WizardMaterialsTab* page = wizard->materialsTab();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        for (int tab = 0; tab < page->tabWidget->count(); ++tab) {
            page->tabWidget->setCurrentIndex(tab);
            QTest::qWait(20);
            const QStringList clipped = clippedLabels(*page);
            EXPECT_TRUE(clipped.isEmpty()) << "tab " << page->tabWidget->tabText(tab).toStdString() << ":\n"
                                           << clipped.join('\n').toStdString();
        }
        wizard->hide();
    }
}

} // namespace wizardlabelstest
