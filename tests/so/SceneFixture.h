#pragma once

#include "common/ProjectParts.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/ObjectView.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/ShapeClasses.h"
#include "so/Base.h"
#include "so/Registration.h"
#include "so/ViewSettings.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoNode.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sotest {

/// The nodes of a type under a scene node, in scene order.
template <class N> std::vector<N*> nodes(SoNode* root) {
    SoSearchAction search;
    search.setType(N::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    std::vector<N*> found;
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i)
        found.push_back(static_cast<N*>(paths[i]->getTail()));
    return found;
}

/// An application with a project and the scene views registered; part holds the shapes.
class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kfx::registerShapeClasses(); }
    void SetUp() override {
        so::resetViews();
        so::registerViews();
        app = std::make_unique<kfx::Application>();
        kfx::Application::setSceneViewsEnabled(true);
        project = new kfx::Project();
        app->setProject(project);
        kfx::Part::registerPrototypes();
        part = new kfx::Part();
        part->parent(project);
        part->activate();
    }
    void TearDown() override {
        deleteParts();
        app.reset();
        kfx::ViewFactory::clear();
        so::resetViews();
    }
    /// Deletes the project's parts with the lines and points they hold.
    void deleteParts() {
        vireo_test::deleteParts(*project);
    }
    /// The settings of the project's scene.
    so::ViewSettings& sceneSettings() { return dynamic_cast<so::Base&>(*project->view()).settings(); }
    /// A shape put into the part.
    template <class S> S* add(S* shape) {
        part->addShape(shape);
        return shape;
    }

    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    kfx::Part* part = nullptr;
};

} // namespace sotest
