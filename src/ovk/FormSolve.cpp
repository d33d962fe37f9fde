#include "eng/Project.h"
#include "eng/Solver.h"
#include "kfx/app/Application.h"
#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/gui/EventFilter.h"
#include "kfx/model/LoadCase.h"
#include "kfx/object/Object.h"
#include "kfx/selection/Selection.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/SolveFeedback.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/Solver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>

namespace ovk {

void Form::solve() {
    kfx::Project* p = project();
    if (!p)
        return;
    bool unlocked = false;
    if (p->askToUnlock(unlocked))
        return;
    {
        kfx::InteractionModeGuard guard(kfx::InteractionModeGuard::solve, tr("Solving..."));
        runSolve();
        // Only a solve that ended with its solution shown is the solved state; a failed or
        // stopped solve leaves the project unlocked and the form editable.
        solvedFlag = project() && project()->isLocked();
    }
    solved(true);
    enableReport(solvedFlag);
}

void Form::runSolve() {
    // The solve reports to, and stops on, the window's feedback: a stop from the window reaches this
    // solve alone, and its rows reach the output pane whatever else solves in the process.
    auto* solved = dynamic_cast<ult::Project*>(project());
    solveFeedback_->resetCanceled();
    solving_ = solved;
    // While the solve runs, Escape stops it as the Stop button does, wherever the keyboard focus
    // is (the viewer and the panes would otherwise take the key for themselves).
    kfx::SingleKeyEventFilter escape({Qt::Key_Escape}, [this] {
        if (solving_)
            stopSolver();
    });
    QCoreApplication::instance()->installEventFilter(&escape);
    guarded("ovk::Form::solve", __LINE__, [this] {
        if (kfx::Application::exists())
            kfx::Application::instance()->solveProject(nullptr, solveFeedback_.get());
    });
    QCoreApplication::instance()->removeEventFilter(&escape);
    solving_ = nullptr;
}

void Form::requestStop() {
    if (solving_)
        solveFeedback_->cancel();
    else
        BaseForm::requestStop();
}

const kfx::Feedback& Form::solveFeedback() const { return *solveFeedback_; }

void Form::stopSolver() {
    bool& ask = kfx::Project::askBeforeUnlocking();
    const bool asked = ask;
    ask = false;
    requestStop();
    if (auto* project = dynamic_cast<eng::Project*>(kfx::Application::instance()->project()))
        if (eng::Solver* solver = project->solverIfMade())
            solver->stop();
    ask = asked;
}

void Form::solved(bool flag) {
    if (flag)
        scaleSlider(0);
}

void Form::setSolving(bool solving) {
    if (!solveAction)
        return;
    if (solving) {
        enableSolveActions(false);
        solveAction->setEnabled(true);
        if (unlockAction)
            unlockAction->setEnabled(false);
        disconnect(solveAction, &QAction::triggered, this, &Form::solve);
        stopConnection_ =
            connect(solveAction, &QAction::triggered, this, &Form::stopSolver, Qt::UniqueConnection);
        solveAction->setIcon(formIcon(FormIcon::Stop));
    } else {
        enableSolveActions(true);
        disconnect(solveAction, &QAction::triggered, this, &Form::stopSolver);
        solveAction->setIcon(formIcon(FormIcon::Solve));
        QTimer::singleShot(300, this, &Form::enableSolveButton);
    }
}

void Form::lockForm(bool locked) {
    if (!locked && isReportWindowVisible()) {
        kfx::Application* application = kfx::Application::instance();
        const int answer =
            application
                ? application->messageBox(tr("Do you wish to save the generated report before it is closed?"),
                                          kfx::QuestionMessage, kfx::YesButton | kfx::NoButtonAnswer,
                                          kfx::NoButton, kfx::OkButton)
                : kfx::OkButton;
        closeReportWindow(answer == kfx::YesButton);
    }
    kfx::Project* p = project();
    if (p && p->isLocked() != locked)
        p->setLocked(locked);
    updateMainExplorers();
    if (mainViewer_)
        mainViewer_->updateView();
}

void Form::scaleDeformation() {
    if (!magnificationSlider_)
        return;
    const int value = magnificationSlider_->nonLinearValue();
    if (value == lastMagnification)
        return;
    guarded("ovk::Form::scaleDeformation", __LINE__, [this] { applyDeformationScale(); });
    if (value != 0)
        scaleDeformationNonZero();
    else
        scaleDeformationZero();
    QCoreApplication::processEvents();
}

void Form::forceScaleDeformation() { applyDeformationScale(); }

void Form::applyDeformationScale() {
    if (kfx::Selection::exists())
        kfx::Selection::instance().clear();
    kfx::Object::beginDeferredUpdate();
    const int value = magnificationSlider_ ? magnificationSlider_->nonLinearValue() : 0;
    if (auto* p = dynamic_cast<ult::Project*>(project())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        p->update_display(value * 1.0);
        if (kfx::LoadCase* loadCase = p->currentLoadCase())
            loadCase->setDeformationScale(static_cast<double>(magnificationSlider_->value()));
        QApplication::restoreOverrideCursor();
    }
    lastMagnification = value;
    refresh();
    kfx::Object::endDeferredUpdate();
}

void Form::parkMagnificationSlider() {
    if (!magnificationSlider_)
        return;
    const QSignalBlocker quiet(magnificationSlider_);
    magnificationSlider_->setValue(0);
    lastMagnification = 0;
}

void Form::scaleSlider(int position) {
    if (magnificationSlider_ && magnificationSlider_->value() != position)
        magnificationSlider_->setValue(position);
}

void Form::runCreateAnimation() {
    FormViewer* view = viewer();
    view->storeCamera();
    guarded("ovk::Form::runCreateAnimation", __LINE__, [this, view] {
        view->clearAnimationFrames();
        if (kfx::Settings* settings = kfx::Settings::instance();
            settings && settings->animationPath().isEmpty()) {
            const QString folder =
                fileName().isEmpty() ? defaultFilename() : QFileInfo(fileName()).absolutePath();
            settings->setAnimationPath(QDir(folder).filePath(QStringLiteral("MyAnimation.gif")));
        }
        view->setAnimationRendering(true);
        view->restoreCamera();
        disconnect(magnificationSlider_, &QSlider::valueChanged, this, &Form::scaleDeformation);
        enableFileActions(false);
        enableSolveActions(false);
        unlockAction->setEnabled(false);
        enableReport(false);
        for (int i = 0; i < magnificationSlider_->positionCount(); ++i) {
            magnificationSlider_->setValue(i);
            scaleDeformation();
            QCoreApplication::processEvents();
            view->recordAnimationFrame();
        }
        connect(magnificationSlider_, &QSlider::valueChanged, this, &Form::scaleDeformation);
        enableFileActions(true);
        enableSolveActions(true);
        unlockAction->setEnabled(true);
        enableReport(true);
        view->setAnimationRendering(false);
        playAnimationAction->setChecked(false);
    });
}

void Form::incrementProgressDialog() {
    if (!progressBar_)
        return;
    const int next = progressBar_->value() + 1;
    progressBar_->setValue(next > 100 ? 0 : next);
    QCoreApplication::processEvents();
}

void Form::spinChanged(int number) {
    if (scenarioTabs_)
        scenarioTabs_->setCurrentIndex(number - 1);
}

bool Form::createNewLoadcase() {
    newLoadCaseFlag = false;
    return false;
}

} // namespace ovk
