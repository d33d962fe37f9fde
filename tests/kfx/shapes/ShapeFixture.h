#pragma once

#include "common/ProjectParts.h"
#include "common/XmlTrees.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ShapeClasses.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shapetest {

/// An application with an open project and the shape classes registered; no view layer.
class ShapeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kfx::registerShapeClasses(); }
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        project = new kfx::Project();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override { app.reset(); }

    /// The objects registered where the shapes of a test can be: in the project's key list and
    /// among the objects in no project.
    int registered() const { return project->keys()->size() + kfx::List::unplaced()->size(); }

    /// Deletes the project's parts with the lines and points they hold.
    void deleteParts() {
        vireo_test::deleteParts(*project);
    }

    /// Writes the object into a new document as its root element.
    static QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }
    /// Reads a new object of the root element's class; the caller owns it.
    template <class T> static T* read(const QDomDocument& document, kfx::ReadContext* context = nullptr) {
        return vireo_test::readTree<T>(document, context);
    }

    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
};

} // namespace shapetest
