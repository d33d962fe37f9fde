#pragma once

#include "common/XmlTrees.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <memory>

namespace modeltest {

/// An application with an open project and every class registered; no view layer.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        project = new kfx::Project();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override { app.reset(); }

    /// Writes the object into a new document as its root element.
    static QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }
    /// Reads a new object of the root element's class; the caller owns it.
    template <class T> static T* read(const QDomDocument& document, kfx::ReadContext* context = nullptr) {
        return vireo_test::readTree<T>(document, context);
    }
    /// Reads the document into an existing object with the passes of a project open.
    static void readInto(kfx::Object& object, const QDomDocument& document) {
        EXPECT_TRUE(kfx::Project::readTree(object, document.documentElement()));
    }

    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
};

} // namespace modeltest
