/*
 * Builds the page's controls and moves their values to and from a settings store. The constructor
 * fills in just the width; readSettings() also sets the check boxes, and applySettings() writes
 * the values back. All three reach the store through viewSettings(), which looks it up on every
 * call, so reading and storing follow the viewer that exists at that moment. The check boxes are
 * stored as they stand, while the width is checked first and may be refused.
 */
#include "lo/gui/PreferencesAnimationTab.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "ovk/BaseDesignViewer.h"
#include "so/ViewSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace lo {

namespace {

constexpr int defaultImageWidth = 800;
constexpr int smallestImageWidth = 100;
// The validator, the check in applySettings() and its message share these two limits, so a change
// here reaches all three.
constexpr int largestImageWidth = 2400;

// The context is spelt out because tr() would look under the class's qualified name, with its
// namespace, and miss texts filed under this one.
QString animationTr(const char* text) { return QCoreApplication::translate("PreferencesAnimationTab", text); }

// Keeps the fallback of 800 the same wherever the width is read, so that an unset width compares
// equal to the 800 shown in the field.
int storedImageWidth(const so::ViewSettings& settings) {
    return settings.integer(QStringLiteral("exportedImageWidth"), defaultImageWidth);
}

} // namespace

PreferencesAnimationTab::PreferencesAnimationTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreferencesAnimationTab"));
    setWindowTitle(animationTr("Animation settings"));
    resize(349, 292);
    auto* column = new QVBoxLayout(this);

    auto* images = new QGroupBox(animationTr("Image and animation output files"), this);
    images->setObjectName(QStringLiteral("groupBox"));
    auto* imageRow = new QHBoxLayout(images);
    imageRow->addStretch();
    auto* widthLabel = new QLabel(animationTr("Width (pixels)"), images);
    widthLabel->setObjectName(QStringLiteral("label_4"));
    widthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imageRow->addWidget(widthLabel);
    imageSize_ = new QLineEdit(images);
    imageSize_->setObjectName(QStringLiteral("imageSizeEdit"));
    imageSize_->setMaximumWidth(80);
    imageRow->addWidget(imageSize_);
    column->addWidget(images);

    auto* animation = new QGroupBox(animationTr("Animation output files"), this);
    animation->setObjectName(QStringLiteral("groupBoxAnimation"));
    auto* rows = new QGridLayout(animation);
    // Each check box takes column 1 of its row, and the expanding spacer in column 0 pushes it to
    // the right edge. The right-to-left direction puts the tick box after its text.
    const auto box = [animation, rows](const char* name, const char* text, int row) {
        auto* check = new QCheckBox(animationTr(text), animation);
        check->setObjectName(QLatin1String(name));
        check->setLayoutDirection(Qt::RightToLeft);
        rows->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 0);
        rows->addWidget(check, row, 1);
        return check;
    };
    initialProject_ = box("initialProject", "Show initial geometry", 1);
    nodes_ = box("nodesBox", "Show nodes", 2);
    interim_ = box("interimSolution", "Show interim solutions", 3);
    final_ = box("finalSolution", "Show final solution (undeformed)", 4);
    deformed_ = box("finalSolution_2", "Show deformation animation", 5);
    column->addWidget(animation);
    column->addStretch();
    setTabOrder(initialProject_, interim_);
    setTabOrder(interim_, final_);
    setTabOrder(final_, nodes_);

    // The validator lets unfinished text stand while typing, such as an empty field or "50", so
    // applySettings() has to check the range again.
    imageSize_->setValidator(new QIntValidator(smallestImageWidth, largestImageWidth, imageSize_));
    imageSize_->setText(QLocale().toString(storedImageWidth(viewSettings())));
}

PreferencesAnimationTab::~PreferencesAnimationTab() = default;

// The reference may belong to the viewer, so it is fetched anew rather than kept. Without a viewer
// the values last as long as this page.
so::ViewSettings& PreferencesAnimationTab::viewSettings() {
    if (ovk::BaseDesignViewer* viewer = ovk::BaseDesignViewer::instance())
        return viewer->settings();
    return ownSettings_;
}

void PreferencesAnimationTab::readSettings() {
    imageSize_->setText(QLocale().toString(storedImageWidth(viewSettings())));
    initialProject_->setChecked(
        viewSettings().flag(QStringLiteral("includeInitialGeometryInAnimation"), false));
    interim_->setChecked(viewSettings().flag(QStringLiteral("includeInterimSolutionsInAnimation"), false));
    final_->setChecked(
        viewSettings().flag(QStringLiteral("includeFinalSolutionUnDeformedInAnimation"), false));
    // The deformation animation is the one stage that is on when nothing has been stored.
    deformed_->setChecked(
        viewSettings().flag(QStringLiteral("includeFinalSolutionDeformedInAnimation"), true));
    // This setting is an integer, not a flag: a value other than 0 ticks the box, and
    // applySettings() writes back 1 or 0.
    nodes_->setChecked(viewSettings().integer(QStringLiteral("displayNodesInAnimation"), 0) != 0);
}

// The check boxes are stored before the width is looked at, so the early returns below do not lose
// them.
void PreferencesAnimationTab::applySettings() {
    viewSettings().store(QStringLiteral("includeInitialGeometryInAnimation"), initialProject_->isChecked());
    viewSettings().store(QStringLiteral("includeInterimSolutionsInAnimation"), interim_->isChecked());
    viewSettings().store(QStringLiteral("includeFinalSolutionUnDeformedInAnimation"), final_->isChecked());
    viewSettings().store(QStringLiteral("includeFinalSolutionDeformedInAnimation"), deformed_->isChecked());
    viewSettings().store(QStringLiteral("saveAllFrames"), false);
    viewSettings().store(QStringLiteral("displayNodesInAnimation"), nodes_->isChecked() ? 1 : 0);

    bool ok = false;
    // Read with the same locale that wrote the field, so grouped digits such as "1,200" come back
    // as 1200.
    const int width = QLocale().toInt(imageSize_->text(), &ok);
    const int stored = storedImageWidth(viewSettings());
    // An unchanged width ends here, without the message about solving again.
    if (ok && width == stored)
        return;
    // Without an application there is nobody to show a message, but the width is still checked,
    // and then restored or stored.
    kfx::Application* app = kfx::Application::exists() ? kfx::Application::instance() : nullptr;
    // An unfinished entry (empty, or below the smallest width) would give images of no size.
    if (!ok || width < smallestImageWidth || width > largestImageWidth) {
        if (app)
            app->messageBox(animationTr("The image width must be a whole number of pixels from %1 to %2; "
                                        "the width stays %3.")
                                .arg(smallestImageWidth)
                                .arg(largestImageWidth)
                                .arg(stored),
                            kfx::WarningMessage);
        // With 800 stored, an entry of 50 brings the message and the field then reads 800 again.
        imageSize_->setText(QLocale().toString(stored));
        return;
    }
    kfx::Project* project = app ? app->project() : nullptr;
    if (project && project->isLocked() && app)
        app->messageBox(animationTr("Changes to animation width will only be applied when you solve again."),
                        kfx::WarningMessage);
    // Reached for a locked project too: the message above informs and does not hold back the new
    // width.
    viewSettings().store(QStringLiteral("exportedImageWidth"), width);
}

} // namespace lo
