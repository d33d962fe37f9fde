#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

namespace eng {

/// The root of the members of a ground structure (the connections, discontinuities and
/// slip-lines of the layers above): a persistent model object with a class of its own and the
/// attributes of an object alone.
class Connection : public kfx::Object {
    KFX_OBJECT(Connection, kfx::Object)
public:
    Connection() = default;
    /// The prototype constructor.
    explicit Connection(int prototype) : kfx::Object(prototype) {}
    Connection* create() const override { return new Connection(); }

    /// "eng_Connection" holding the object's element.
    ENG_XML_LEVEL

private:
    kfx::XmlValues levelValues_;
};

/// The root of the candidates of a zone's potential connection list. Not a model object: no key,
/// no parent, no file form. Candidates of every layer are deleted through this base.
class PotentialConnection {
public:
    PotentialConnection() = default;
    virtual ~PotentialConnection() = default;
};

} // namespace eng
