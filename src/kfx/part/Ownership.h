#pragma once

#include <QStringList>
#include <vector>

namespace kfx {

class Object;
class Parent;

/// Checks that an object tree has exactly one owner per object: each object reached through
/// the containers and child objects of the roots is held once, its parent is the object that
/// holds it, and every point a shape is built on is held somewhere in the tree. roots are held by
/// holder (the project for its parts; null when they stand alone). Answers one line per fault,
/// none for a sound tree.
QStringList ownershipFaults(const std::vector<Object*>& roots, const Parent* holder);

/// Whether the check runs after every read (builds with checks on); it reports, never aborts.
bool ownershipCheckedAfterRead();

} // namespace kfx
