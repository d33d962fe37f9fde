#pragma once
// Writing and reading whole object trees the way a project file does, for round-trip tests.

#include "kfx/app/Project.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace vireo_test {

/// Writes the object into a new document as the document's root element.
inline QDomDocument writeTree(kfx::Object& object) {
    QDomDocument document;
    QDomElement element = kfx::Project::writeTree(object, document);
    document.appendChild(element);
    return document;
}

/// Reads a new object of the root element's class with the passes of a project open (in the read
/// context given, else in one of its own). The caller owns it; null when the class is unknown or
/// is not a T.
template <class T> T* readTree(const QDomDocument& document, kfx::ReadContext* context = nullptr) {
    const QDomElement root = document.documentElement();
    const QString className = QString(root.tagName()).replace('_', "::");
    kfx::Object* object = [&] {
        const kfx::ReadingPass building;
        return kfx::Prototype::instance().create(className);
    }();
    if (!object)
        return nullptr;
    kfx::ReadContext own;
    kfx::ReadContext& read = context ? *context : own;
    // The new object is in no project: its read reports to the test's application, as reading it
    // in a file opened there would.
    const kfx::ReadMessages messages(read,
                                     read.messages() ? read.messages() : kfx::ApplicationServices::current());
    EXPECT_TRUE(kfx::Project::readTree(*object, root, read));
    T* typed = dynamic_cast<T*>(object);
    if (!typed)
        delete object;
    return typed;
}

} // namespace vireo_test
