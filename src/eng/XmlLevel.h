#pragma once

#include "kfx/object/AttributeLists.h"
#include "kfx/object/XmlIO.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <map>

namespace kfx {
class Object;
}

/// The XML steps of one class level of the engineering classes: the level is an element named
/// after the class ("eng::Project" is written "eng_Project") that carries the level's attributes
/// and holds the element of the base class level as its first child.
namespace eng::xml {

/// The element name of a class name: "::" written "_".
QString tagOf(const QString& className);

/// A new level element holding base (the base level's element) as its first child and the
/// level's saved attributes that differ from their defaults. A base element without a name (an
/// object that is not written) is answered as it is.
QDomElement wrap(QDomDocument& document, const QDomElement& base, kfx::Object& object,
                 const QString& className, const kfx::XmlAttributes& own);

/// Finds the level's element in or below given and keeps its attributes in values (attributes
/// that no descriptor knows are reported). Answers the level element, null when there is none.
QDomElement read(const QDomElement& given, kfx::Object& object, const QString& className,
                 const kfx::XmlAttributes& own, kfx::XmlValues& values, bool reportUnknown);

} // namespace eng::xml

/// Declares the XML operations of a class level: writing, reading, and its own step in the apply
/// and override passes.
#define ENG_XML_LEVEL                                                                                        \
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;                 \
    bool readXml(const QDomElement& element, bool reportUnknown) override;                                   \
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

/// Defines them for a level without containers of its own: the level's element wraps the base
/// level's, its attribute texts are kept in the member `values` until they are applied, and the
/// level is handled before the base level.
#define ENG_DEFINE_XML_LEVEL(Class, BaseClass, qualifiedName, values)                                        \
    ENG_DEFINE_XML_LEVEL_APPLYING(Class, BaseClass, qualifiedName, values,                                   \
                                  kfx::Object::applyAttributes(read, *this, qualifiedName, values))

/// The same with the statement that applies the texts kept in `values` given (it may use the
/// read, `read`).
#define ENG_DEFINE_XML_LEVEL_APPLYING(Class, BaseClass, qualifiedName, values, apply)                        \
    ENG_DEFINE_XML_LEVEL_IO(Class, BaseClass, qualifiedName, values)                                         \
    void Class::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {                                  \
        if (pass == kfx::TreePass::Apply)                                                                    \
            apply;                                                                                           \
        else if (pass == kfx::TreePass::Override)                                                            \
            kfx::Object::overrideAttributes(read, *this, qualifiedName);                                     \
        BaseClass::enterTreePass(pass, read);                                                                \
    }

/// Writing and reading such a level; its tree pass step is the class's own.
#define ENG_DEFINE_XML_LEVEL_IO(Class, BaseClass, qualifiedName, values)                                     \
    QDomElement Class::xmlElement(QDomDocument& document, QDomNode& given, bool) {                           \
        if (!isRegistered())                                                                                 \
            return QDomElement();                                                                            \
        return eng::xml::wrap(document, BaseClass::xmlElement(document, given, false), *this, qualifiedName, \
                              staticXmlAttributes());                                                        \
    }                                                                                                        \
    bool Class::readXml(const QDomElement& given, bool reportUnknown) {                                      \
        const QDomElement element =                                                                          \
            eng::xml::read(given, *this, qualifiedName, staticXmlAttributes(), values, reportUnknown);       \
        if (element.isNull())                                                                                \
            return false;                                                                                    \
        return BaseClass::readXml(element.firstChildElement(), reportUnknown);                               \
    }

namespace eng::xml {
/// Sets each attribute of the level's own list whose text was read; attributes the element did
/// not carry leave their fields as they are.
void applyPresent(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                  const kfx::XmlValues& values);
/// The same, but a text that is not a value of the attribute (of its type, in its range) is
/// refused (XmlAttrib::refuseValue) and leaves the field as it is.
void applyWellFormed(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                     const kfx::XmlValues& values);
/// applyWellFormed for a level of a factor set named name. Files of earlier versions hold the
/// scenario manager's menu entries ("<None>" and its commands) among the sets, with factors of -1
/// that stand for no factor; the read drops them, so their values are not judged.
void applyFactorSet(kfx::ReadContext& read, kfx::Object& object, const kfx::XmlAttributes& own,
                    const kfx::XmlValues& values, const QString& name);
} // namespace eng::xml
