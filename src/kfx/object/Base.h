#pragma once

#include "kfxcore/String.h"
#include "kfx/object/BaseBase.h"
#include "kfx/object/Id.h"

namespace kfx {

class Object;
class XmlAttributes;
class ReportAttributes;
class PEAttributes;
class ExplorerAttributes;
class InternalAttributes;

/// Class identity, attribute lists and key: the interface that the property editor, explorers,
/// reports and XML persistence query. The list operations only append to the caller's list.
class Base : public BaseBase {
public:
    Base() = default;
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    ~Base() override = default;

    /// Name of the class identity (its display name when set).
    virtual String idName() const { return buildId().name(); }
    /// Qualified class name ("kfx::Point").
    virtual String className() const { return buildId().typeName(); }
    /// The class's identity; the static buildId of the most derived class.
    virtual const Id& classId() const { return buildId(); }
    /// This class equals or derives from the given one.
    virtual bool isA(const Id& id) const { return classId().isA(id); }
    /// The class is exactly the given one.
    virtual bool isType(const Id& id) const { return classId() == id; }

    /// This as a model object, when it is one (the descriptors of the object level cast each
    /// object they read or write).
    virtual Object* asObject() { return nullptr; }
    virtual const Object* asObject() const { return nullptr; }
    virtual void xmlAttributes(XmlAttributes& out) const { (void)out; }
    virtual void reportAttributes(ReportAttributes& out) const { (void)out; }
    virtual void peAttributesFor(PEAttributes& out) const { (void)out; }
    virtual void explorerAttributesFor(ExplorerAttributes& out) const { (void)out; }
    virtual void internalAttributes(InternalAttributes& out) const { (void)out; }
    virtual void dynamicXmlAttributes(XmlAttributes& out) const { (void)out; }
    virtual void dynamicReportAttributes(ReportAttributes& out) const { (void)out; }
    virtual void dynamicPEAttributes(PEAttributes& out) const { (void)out; }
    virtual void dynamicExplorerAttributes(ExplorerAttributes& out) const { (void)out; }

    /// The object's key; 0 when it has none.
    virtual int key() const { return 0; }

    /// The identity of kfx::Base, registered (as the root) on first call.
    static Id& buildId();
};

} // namespace kfx
