#pragma once

#include "common/XmlTrees.h"
#include "eng/Application.h"
#include "eng/Project.h"
#include "eng/Zone.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"

#include <QDomDocument>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engtest {

/// Keeps what the model would show a user.
class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int kind, int buttons, int) override {
        boxes << text;
        kinds << kind;
        return buttons;
    }
    /// Keeps the text of a log line without the output pane's markup.
    void log(const QString& line) override {
        QString text = line;
        text.remove(QStringLiteral("<html><body><br>")).remove(QStringLiteral("</br></body></html>"));
        lines << text;
    }
    // The window's dialogs: counted, the colour dialog answers chosenColour.
    void editCustomizedSupports() override { ++supportDialogs; }
    void refreshPropertyEditor() override { ++editorRefreshes; }
    std::optional<kfx::Color> chooseColor(const kfx::Color& initial) override {
        offeredColours << initial.toString();
        return chosenColour;
    }
    QStringList boxes;
    QList<int> kinds;
    QStringList lines;
    int supportDialogs = 0;
    int editorRefreshes = 0;
    QStringList offeredColours;
    std::optional<kfx::Color> chosenColour;
};

/// An engineering application with an engineering project open; no view layer.
class EngTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new eng::Project();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    /// Writes the object as the root element of a new document.
    static QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }
    /// A new object of the root element's class, read with the passes of a project open.
    template <class T> static std::unique_ptr<T> read(const QDomDocument& document) {
        return std::unique_ptr<T>(vireo_test::readTree<T>(document));
    }

    Recorder recorder;
    std::unique_ptr<eng::Application> app;
    eng::Project* project = nullptr;
};

} // namespace engtest
