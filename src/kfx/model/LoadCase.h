#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/object/Object.h"
#include "kfx/part/Container.h"

#include <QString>
#include <map>
#include <vector>

namespace kfx {

class Shape;

/// The base of every load case: one named loading situation that the analysis solves and shows
/// on its own. It keeps the state of the solids showing its collapse mechanism, its deformation
/// display scale, and the camera view and 3D setting saved for it. The layers above give the
/// solution value and make a case current.
class LoadCase : public Object {
    KFX_OBJECT(LoadCase, Object)
public:
    LoadCase();
    /// The prototype constructor of a concrete case class: no containers; serves only to create
    /// new cases.
    explicit LoadCase(int prototype);
    ~LoadCase() override;

    KFX_LEVEL_XML_OPERATIONS

    /// Empties visualParts (its members live on), asks every solid to remove itself, and sets the
    /// status and both deformation scales to 0.
    virtual void reset();
    /// The scaled optimum of the case's program, 0 without one.
    virtual double solutionValue() = 0;
    /// Makes the case the project's current case.
    virtual void makeCurrent() = 0;

    /// The case's name ("" in a new case).
    void setName(const QString& name) override { name_ = String(name); }
    QString name() const override { return name_.toQString(); }

    /// The stored status of the mechanism's solids: 0 not built, 1 building failed, 2 built. A
    /// layer that builds solids evaluates it afresh with its own operation (updateStatus).
    int status() const { return status_; }
    /// The per-case scale while every case keeps its own, else the shared one.
    virtual double deformationScale() const;
    /// Stores the per-case scale, and the shared one while cases share it.
    virtual void setDeformationScale(const double& scale);

    QString savedView() const { return savedView_; }
    void setSavedView(const QString& view) { savedView_ = view; }
    bool view3D() const { return view3D_; }
    void setView3D(bool on) { view3D_ = on; }

    Container<Object>* visualParts() const { return visualParts_; }
    Container<Shape>* solids() const { return solids_; }

    /// True except during a solve: each case keeps its own scale and view.
    static bool& perCaseView();
    /// The scale shared by all cases while perCaseView is false.
    static double& globalDeformationScale();

    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }
    void removeChild(Object* child) override;

protected:
    void setStatus(int status) { status_ = status; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    int status_ = 0;
    double deformationScale_ = 0.0;
    Container<Object>* visualParts_ = nullptr;
    Container<Shape>* solids_ = nullptr;
    String name_;
    QString savedView_;
    bool view3D_ = false;
};

} // namespace kfx
