#pragma once

namespace kfx {

class Object;
class Parent;

/// A provisional parent is the parent of the context an object is made in (the project open at
/// the time), held until an owner takes the object in. A parent is set only once, but the first
/// owner given through Parent::parent takes the place of a provisional one: an object made while
/// one project is open and then put into another project's list belongs to the other project.

/// Gives the object the parent provisionally; nothing when it has a parent already or none is given.
void setProvisionalParent(Object& object, Parent* parent);
/// Whether the object's parent is still the provisional one.
bool hasProvisionalParent(const Object& object);
/// Forgets the object's provisional parent, keeping the link (the object's destructor).
void forgetProvisionalParent(const Object& object);

} // namespace kfx
