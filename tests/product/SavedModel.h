#pragma once

// A plane model's round trip through its project file, as a user saves and opens it.

#include "in2d/solve/PlaneModel.h"
#include "kfx/app/Project.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace planemodel {

/// The first line in which two files differ, with both forms; empty when they are the same.
inline std::string firstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> x = a.split('\n');
    const QList<QByteArray> y = b.split('\n');
    for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QByteArray p = i < x.size() ? x[i] : QByteArray();
        const QByteArray q = i < y.size() ? y[i] : QByteArray();
        if (p != q)
            return "line " + std::to_string(i + 1) + ":\n" + p.toStdString() + "\n" + q.toStdString();
    }
    return std::string();
}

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
