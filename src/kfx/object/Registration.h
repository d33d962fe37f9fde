#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

namespace kfx {

class Object;

/// One creatable class: its qualified name and the function that builds its prototype.
struct ClassRegistration {
    const char* className;
    Object* (*makePrototype)();
};

/// Builds the prototype of T with its prototype constructor.
template <class T> Object* makePrototype() { return new T(0); }

/// Registers one prototype per row and sets each row's registered flag. A row whose prototype
/// cannot be built, or reports another class name, is not registered and gets a diagnostic.
/// Answers the number of rows registered.
int registerClasses(const ClassRegistration* rows, std::size_t count);
template <std::size_t N> int registerClasses(const ClassRegistration (&rows)[N]) {
    return registerClasses(rows, N);
}

/// Sets up the object framework once: the update switches, the shared tables and the prototypes
/// of its classes. Each layer above calls this from its own initialisation first and then
/// registers its own classes (the application those of the shapes, parts and model). Safe to
/// call again.
void initializeCore();

/// Whether a class was registered through registerClasses (its registered flag).
bool isClassRegistered(const QString& className);

} // namespace kfx
