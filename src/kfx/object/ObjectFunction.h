#pragma once

#include "kfxcore/Diagnostic.h"
#include "kfx/object/Id.h"

#include <QObject>
#include <QString>
#include <vector>

namespace kfx {

class Object;

/// A named command that runs on an object (a property-editor button, an entry of an object's
/// command list). exec is meant to be connected to a toolkit signal.
class BaseObjectFunction : public QObject {
public:
    BaseObjectFunction(const QString& name, const QString& description = QString())
        : name_(name), description_(description) {}

    virtual void run(Object* object) = 0;
    virtual bool checkEnable(Object* object) = 0;
    /// Runs the command on the stored object.
    void exec() { run(object_); }

    void setObject(Object* object) { object_ = object; }
    Object* object() const { return object_; }
    QString name() const { return name_; }
    QString description() const { return description_; }
    bool flag() const { return flag_; }
    void setFlag(bool flag) { flag_ = flag; }

private:
    QString name_;
    QString description_;
    Object* object_ = nullptr;
    bool flag_ = false;
};

/// A class's command list; the commands live until the program ends.
using ObjectFunctions = std::vector<BaseObjectFunction*>;

/// A command bound to member functions of T: one that runs it, and an optional enable test.
template <class T> class ObjectFunction : public BaseObjectFunction {
public:
    using Run = void (T::*)();
    using Enable = bool (T::*)();

    ObjectFunction(const QString& name, Run run, const QString& description = QString(),
                   Enable enable = nullptr)
        : BaseObjectFunction(name, description), run_(run), enable_(enable) {}

    /// Runs on objects of class T; any other object gets a diagnostic and nothing runs.
    void run(Object* object) override {
        if (T* target = dynamic_cast<T*>(object)) {
            if (run_)
                (target->*run_)();
            return;
        }
        report(object, "run");
    }
    /// The enable test for objects of class T (true without one); false for any other object.
    bool checkEnable(Object* object) override {
        if (T* target = dynamic_cast<T*>(object))
            return enable_ ? (target->*enable_)() : true;
        report(object, "checkEnable");
        return false;
    }
    virtual void setCheckEnableFunction(Enable enable) { enable_ = enable; }

private:
    void report(Object* object, const char* operation) {
        const QString function =
            QString("kfx::ObjectFunction<%1>::%2").arg(Id::demangle(typeid(T)), QString::fromUtf8(operation));
        diagnostic(QString("Could not cast this object: %1.").arg(reinterpret_cast<quintptr>(object), 0, 16),
                   function.toUtf8().constData(), __LINE__, __FILE__);
    }

    Run run_;
    Enable enable_;
};

} // namespace kfx
