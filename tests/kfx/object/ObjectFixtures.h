#pragma once

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"

#include <QDomDocument>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vtest {

/// Records what model code would show a user.
class RecordingMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    int twoButtonBox(const QString&, const QString& text, const QString&, const QString&) override {
        boxes << text;
        return answer;
    }
    void log(const QString& line) override { lines << line; }

    QStringList boxes;
    QStringList lines;
    int answer = 0;
};

/// A model class with one attribute of every XML kind and children written as child elements.
class Thing : public kfx::Object {
    KFX_OBJECT(Thing, kfx::Object)

public:
    Thing() = default;
    explicit Thing(int prototype) : kfx::Object(prototype) {}
    ~Thing() override;
    Thing* create() const override { return new Thing(); }

    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    /// Applying the values read and the overrides goes on to the children.
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;

    double length() const { return length_; }
    void setLength(double v) { length_ = v; }
    int count() const { return count_; }
    void setCount(int v) { count_ = v; }
    bool flag() const { return flag_; }
    void setFlag(bool v) { flag_ = v; }
    QString label() const { return label_; }
    void setLabel(QString v) { label_ = std::move(v); }
    Thing* link() const { return link_; }
    void setLink(Thing* t) { link_ = t; }
    int memberCount() const { return static_cast<int>(members_.size()); }
    Thing* member(int i) const { return members_.at(static_cast<std::size_t>(i)); }
    void setMember(Thing* t, int i) {
        if (i >= static_cast<int>(members_.size()))
            members_.resize(static_cast<std::size_t>(i) + 1, nullptr);
        members_[static_cast<std::size_t>(i)] = t;
    }
    std::vector<Thing*>& members() { return members_; }
    /// Owned children, written as child elements.
    void addChild(Thing* child);
    const std::vector<Thing*>& children() const { return children_; }

    double guarded() const { return guarded_; }
    void setGuarded(double v) { guarded_ = v; }
    double guardedDefault() const {
        if (failDefault)
            throw std::runtime_error("default failed");
        return 1.0;
    }

    double direct = 0;
    Thing* directLink = nullptr;
    bool failGetter = false;
    bool failSetter = false;
    bool failDefault = false;

    double fragile() const {
        if (failGetter)
            throw std::runtime_error("getter failed");
        return 2.5;
    }
    void setFragile(double) {
        if (failSetter)
            throw std::runtime_error("setter failed");
    }

private:
    kfx::XmlValues thingValues_;
    double length_ = 0;
    double guarded_ = 1.0;
    int count_ = 0;
    bool flag_ = false;
    QString label_;
    Thing* link_ = nullptr;
    std::vector<Thing*> members_;
    std::vector<Thing*> children_;
};

/// Registers the test classes once.
void registerTestClasses();

/// Constructs the application for a test (keys are handed out) with a recording messenger.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingMessenger messenger;
    std::unique_ptr<kfx::Application> application;
};

} // namespace vtest
