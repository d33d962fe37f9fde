/*
 * Turns rows of class name and factory function into entries of the prototype registry, and
 * remembers the names that succeeded. A row counts only when its prototype reports the very name
 * the row gives.
 */
#include "kfx/object/Registration.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlIO.h"

#include <QSet>

namespace kfx {

namespace {
QSet<QString>& registeredNames() {
    static auto* names = new QSet<QString>();
    return *names;
}

// The creatable classes of the core layer, in link order. Each class that becomes creatable by
// name (shapes, facets, loads, parts ...) adds its row here.
const ClassRegistration coreClasses[] = {
    {nullptr, nullptr},
};
} // namespace

int registerClasses(const ClassRegistration* rows, std::size_t count) {
    int registered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ClassRegistration& row = rows[i];
        // A row without a name is a placeholder, as in coreClasses, and gets no diagnostic.
        if (!row.className)
            continue;
        Object::initImmediateUpdate();
        Object* prototype = row.makePrototype ? row.makePrototype() : nullptr;
        const QString name = QString::fromUtf8(row.className);
        // A mismatch would file the prototype under a name its objects don't report. The rejected
        // prototype is deleted here, while an accepted one must stay alive because the registry
        // keeps the pointer.
        if (!prototype || prototype->className() != name) {
            diagnostic(QString("The prototype of %1 could not be registered").arg(name),
                       "kfx::registerClasses", __LINE__, __FILE__);
            delete prototype;
            continue;
        }
        Prototype::instance().registerPrototype(prototype, name);
        registeredNames().insert(name);
        ++registered;
    }
    return registered;
}

void initializeCore() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made from within the setup returns at once.
    done = true;
    Object::initImmediateUpdate();
    registerClasses(coreClasses);
}

bool isClassRegistered(const QString& className) { return registeredNames().contains(className); }

} // namespace kfx
