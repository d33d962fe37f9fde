#pragma once

// A plane model's round trip through its project file, as a user saves and opens it.

#include "in2d/solve/PlaneModel.h"
#include "kfx/app/Project.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace planemodel {

/// Saves the session's project into a file of its own and opens the file as the current project,
/// which the session then holds.
inline ::testing::AssertionResult saveAndReopen(Session& session) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("model.vireo"));
    if (!session.project->save(file, false))
        return ::testing::AssertionFailure() << "not saved\n" << session.messenger.transcript();
    if (!kfx::Project::openAsCurrent(file))
        return ::testing::AssertionFailure() << "not opened\n" << session.messenger.transcript();
    session.project = dynamic_cast<in2d::Project*>(session.app->project());
    if (!session.project)
        return ::testing::AssertionFailure() << "opened as no plane project";
    return ::testing::AssertionSuccess();
}

} // namespace planemodel
