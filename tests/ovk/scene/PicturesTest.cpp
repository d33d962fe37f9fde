#include "common/TestSupport.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Messenger.h"
#include "ovk/Animation.h"
#include "ovk/BaseViewer.h"
#include "ovk/ImageGenerator.h"
#include "ovk/ProjectPictures.h"
#include "ovk/Viewer.h"
#include "product/Application.h"
#include "product/Project.h"
#include "so/Project.h"
#include "so/Registration.h"

#include <Inventor/nodes/SoSeparator.h>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QImage frame(QColor colour) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            image.setPixelColor(x, y, colour);
    return image;
}

// A GIF of two frames reads back in Qt as two frames half a second apart, its colours kept; an
// unwritable name is refused with its reason.
TEST(Animation, GifFramesAndDelays) {
    QTemporaryDir folder;
    const QString name = QDir(folder.path()).filePath(QStringLiteral("movie.gif"));
    ASSERT_TRUE(ovk::writeGif(name, {frame(Qt::red), frame(Qt::blue)}, {50, 50}));
    QImageReader reader(name);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 2);
    const QImage first = reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 500);
    EXPECT_EQ(first.size(), QSize(40, 30));
    const QColor middle = first.pixelColor(20, 15);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.blue(), 60);
    QString error;
    EXPECT_FALSE(ovk::writeGif(QDir(folder.path()).filePath(QStringLiteral("no/movie.gif")), {frame(Qt::red)},
                               {50}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// An AVI movie's header gives 300,000 microseconds a frame and its frame count; its frames are
// stored bottom-up, blue first.
TEST(Animation, AviHeader) {
    QTemporaryDir folder;
    const QString name = QDir(folder.path()).filePath(QStringLiteral("movie.avi"));
    ASSERT_TRUE(ovk::writeAvi(name, {frame(Qt::red), frame(Qt::green), frame(Qt::blue)}, 300));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("AVI "));
    EXPECT_EQ(bytes.mid(24, 4), QByteArray("avih"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 32), 300000u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 48), 3u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), static_cast<quint32>(bytes.size() - 8));
    const int movi = bytes.indexOf("movi");
    ASSERT_GT(movi, 0);
    EXPECT_EQ(bytes.mid(movi + 4, 4), QByteArray("00db"));
}

// The octree keeps at most the colours asked for.
TEST(Animation, QuantizerLeaves) {
    QImage many(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            many.setPixelColor(x, y, QColor(x * 4, y * 4, (x + y) * 2));
    ovk::ColourQuantizer quantizer(256, 8);
    quantizer.process(many);
    EXPECT_LE(quantizer.leafCount(), 256);
    EXPECT_EQ(quantizer.palette().size(), quantizer.leafCount());
    ovk::ColourQuantizer two(256, 8);
    two.process(frame(Qt::red));
    EXPECT_EQ(two.palette().size(), 2);
}

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

/// The product's application with the plane model's views, as a run without a window has them.
class ExamplePictures : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&quiet);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        ovk::installProjectPictures(&in2d::registerViews);
        kfx::Application::setSceneViewsEnabled(false);
    }
    void TearDown() override {
        app.reset();
        kfx::Project::setInterface(nullptr);
        kfx::ViewFactory::clear();
        so::resetViews();
        kfx::Application::setMessenger(nullptr);
    }
    kfx::Project* open(const QString& example) {
        EXPECT_TRUE(app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(example)));
        return app->project();
    }
    Quiet quiet;
    std::unique_ptr<vireo::Application> app;
};

int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 240)
                ++ink;
    return ink;
}

/// The mean absolute difference of two pictures of one size, per channel (0 ... 255).
double difference(const QImage& a, const QImage& b) {
    const QImage p = a.convertToFormat(QImage::Format_RGB32), q = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
            sum +=
                std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
        }
    return sum / (3.0 * p.width() * p.height());
}

// An example rendered through EGL without a display: the generator is the off-screen one, the
// picture is not blank, and it matches the stored picture; a save writes it as the preview.
TEST_F(ExamplePictures, ExampleRenderedOffScreenMatchesTheStoredPicture) {
    EXPECT_TRUE(ovk::ImageGenerator::instance().isOffScreen());
    kfx::Project* project = open(QStringLiteral("simpleGravityWall.vireo"));
    ASSERT_NE(project, nullptr);
    const QImage picture = ovk::projectPicture(*project, 400, 400);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(inkPixels(picture), 2000);
    EXPECT_FALSE(project->hasView()) << "the picture's views are gone again";
    const QString stored = vireo::test::dataPath(QStringLiteral("view/simpleGravityWall.png"));
    QImage expected(stored);
    if (expected.isNull()) {
        picture.save(QStringLiteral("simpleGravityWall.png"));
        FAIL() << "no stored picture; this one was written to the working folder";
    }
    ASSERT_EQ(expected.size(), picture.size());
    EXPECT_LT(difference(expected, picture), 4.0);

    QTemporaryDir folder;
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("wall.vireo"));
    ASSERT_TRUE(project->save(saved, false));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QString base64 = document.elementsByTagName(QStringLiteral("preview"))
                               .item(0)
                               .toElement()
                               .attribute(QStringLiteral("image"));
    const QImage preview = QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.width(), 800);
    EXPECT_GT(inkPixels(preview), 4000);
}

// A run that readies its pictures for the first one (the command line) still saves a real
// preview: Coin and the scene views are set up when that picture is made.
TEST_F(ExamplePictures, PicturesReadiedForTheFirstOneStillGiveAPreview) {
    kfx::ViewFactory::clear();
    so::resetViews();
    ovk::installProjectPictures(&in2d::registerViews, ovk::PicturesReady::ForTheFirstPicture);
    kfx::Project* project = open(QStringLiteral("simpleGravityWall.vireo"));
    ASSERT_NE(project, nullptr);
    const QImage preview =
        QImage::fromData(kfx::Project::interface().previewPng(*project, 800, 800, true), "PNG");
    ASSERT_FALSE(preview.isNull());
    EXPECT_GT(inkPixels(preview), 4000);
    EXPECT_FALSE(project->hasView()) << "the picture's views are gone again";
}

// The facade made without a design viewer (no OpenGL): it serves the model's seams while it lives,
// shows a project's scene root in the model root, and answers every viewer question empty.
TEST_F(ExamplePictures, TheFacadeWithoutAViewerIsAStandIn) {
    kfx::Application::setSceneViewsEnabled(true);
    kfx::Project* project = open(QStringLiteral("simpleGravityWall.vireo"));
    ASSERT_NE(project, nullptr);
    SoSeparator* root = nullptr;
    {
        ovk::Viewer standIn(nullptr);
        EXPECT_NE(app->viewerCamera(), nullptr);
        EXPECT_NE(kfx::ViewFactory::viewerSelection(), nullptr);
        standIn.showProject(project);
        ASSERT_NE(so::Project::of(project), nullptr);
        root = standIn.modelRoot();
        ASSERT_NE(root, nullptr);
        root->ref();
        EXPECT_GE(root->findChild(so::Project::of(project)->rootGroup()), 0);
        standIn.zoomAll();
        standIn.topView();
        standIn.setTitleLine(QStringLiteral("title"), 0);
        standIn.showLegend(QStringLiteral("a, b"), 0, 1, nullptr);
        standIn.deselectAll();
        EXPECT_EQ(standIn.camera(), nullptr);
        EXPECT_EQ(standIn.selectAction(), nullptr);
        EXPECT_TRUE(standIn.viewFields().isEmpty());
        EXPECT_TRUE(standIn.saveView().isEmpty());
        EXPECT_EQ(standIn.pickObject(QPoint(1, 1)), nullptr);
        QImage image;
        EXPECT_TRUE(standIn.renderPreview(image, 10, 10, nullptr, nullptr, false).isNull());
        EXPECT_TRUE(kfx::Project::interface().previewPng(*project, 10, 10, true).isEmpty());
        project->select();
        project->deselect();
    }
    EXPECT_EQ(app->viewerCamera(), nullptr) << "the seams go with the facade";
    EXPECT_EQ(root->getNumChildren(), 0);
    root->unref();
}

} // namespace
