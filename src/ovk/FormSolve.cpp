#include "eng/Project.h"
#include "eng/Solver.h"
#include "kfx/app/Application.h"
#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/gui/EventFilter.h"
#include "kfx/model/LoadCase.h"
#include "kfx/object/Object.h"
#include "kfx/selection/Selection.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Output.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/SolveFeedback.h"
#include "ovk/SolveServices.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/SolveRequest.h"
#include "ult/Solver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ovk {

void Form::solve() {
    kfx::Project* p = project();
    if (!p || isRunningSolve())
        return;
    bool unlocked = false;
    if (p->askToUnlock(unlocked))
        return;
    startSolve(tr("Solving..."));
}

void Form::startSolve(const QString& statusText) {
    kfx::Project* p = project();
    if (!p || isRunningSolve())
        return;
    // The busy state first: it takes the selection away while the model is still the window's.
    solveBusy_ = std::make_unique<kfx::InteractionModeGuard>(kfx::InteractionModeGuard::solve, statusText);
    solveFeedback_->resetCanceled();
    solveFailure_.clear();
    // The mark of an earlier solve's critical scenario goes with that solve's result.
    markSolvedTab(-1);
    // The worker solves a copy of the model as drawn, read back from the project's own writing
    // without views: the project shown, its views and the panes that read it are never touched
    // off this thread.
    QString why;
    std::unique_ptr<kfx::Project> copy;
    try {
        copy = p->copyWithoutViews(&why);
    } catch (const std::exception& error) {
        why = QString::fromUtf8(error.what());
    }
    if (!copy) {
        solveBusy_.reset();
        if (kfx::Application::exists())
            kfx::Application::instance()->messageBox(
                tr("The project could not be prepared for the solve: %1").arg(why.toHtmlEscaped()),
                kfx::CriticalMessage, kfx::OkButton);
        return;
    }
    // What the solve tells the application reaches it on this thread.
    if (kfx::Application::exists()) {
        if (!solveServices_)
            solveServices_ =
                std::make_unique<SolveServices>(*kfx::Application::instance(), solveFeedback_->viewThread());
        copy->setServices(solveServices_.get());
    }
    solveCopy_ = std::move(copy);
    solving_ = p;
    // The solve's log files are named after the file the window shows.
    solveLogBase_ = fileName();
    if (kfx::Application::exists())
        kfx::Application::instance()->setCurrentFileName(fileName());
    freezeModelPanes(true);
    // While the solve runs, Escape stops it as the Stop button does, wherever the keyboard focus
    // is (the viewer and the panes would otherwise take the key for themselves).
    auto escape =
        std::make_unique<kfx::SingleKeyEventFilter>(std::initializer_list<int>{Qt::Key_Escape}, [this] {
            if (solving_)
                stopSolver();
        });
    QCoreApplication::instance()->installEventFilter(escape.get());
    solveEscape_ = std::move(escape);
    // The worker owns nothing of the window: what it tells the window arrives by queued calls (the
    // feedback, the application's messenger), and it ends with endSolve on this thread, queued
    // through the same relay after them: the copy and the failure it hands back are the window's
    // from then on.
    solveThread_ = std::thread([this] {
        try {
            runSolve();
        } catch (const std::exception& error) {
            solveFailure_ = QString::fromUtf8(error.what());
        } catch (...) {
            solveFailure_ = tr("The solve ended with an unknown error.");
        }
        solveFeedback_->viewThread().run([this] { endSolve(); });
    });
}

void Form::runSolve() {
    if (!solveCopy_)
        return;
    ult::SolveRequest request;
    request.project = solveCopy_.get();
    request.feedback = solveFeedback_.get();
    request.logFileBase = solveLogBase_;
    (void)ult::solve(request);
}

void Form::endSolve() {
    if (!solveThread_.joinable())
        return;
    solveThread_.join();
    // The copy is the application's again, on this thread: shown, or let go.
    if (solveCopy_ && kfx::Application::exists())
        kfx::Application::instance()->takeIn(*solveCopy_);
    if (solveEscape_) {
        QCoreApplication::instance()->removeEventFilter(solveEscape_.get());
        solveEscape_.reset();
    }
    // The commands come back first: the solved state the model shows decides which stay on.
    freezeModelPanes(false);
    kfx::Project* p = project();
    const bool same = p && p == solving_;
    guarded("ovk::Form::endSolve", __LINE__, [this, p, same] {
        if (!solveFailure_.isEmpty() && kfx::Application::exists())
            kfx::Application::instance()->messageBox(solveFailure_, kfx::CriticalMessage, kfx::OkButton);
        if (same)
            presentSolvedCopy();
    });
    solveCopy_.reset();
    solving_ = nullptr;
    solveReturned();
    solveBusy_.reset();
    solveEnded();
    updateMainExplorers();
    if (mainViewer_)
        mainViewer_->updateView();
    emit solveFinished();
}

void Form::presentSolvedCopy() {
    std::unique_ptr<kfx::Project> copy = std::move(solveCopy_);
    // A solve stopped, refused or failed leaves the model as drawn on show, as it was.
    if (!copy || !copy->isLocked() || !kfx::Application::exists()) {
        kfx::Project::interface().showSolvedState(false);
        return;
    }
    kfx::Application& application = *kfx::Application::instance();
    kfx::Project* solved = copy.get();
    application.showSolvedCopy(std::move(copy));
    // The copy's views are made now, on their own thread, and the viewer shows them in place of
    // the drawn project's, which stay as they are for the unlock.
    auto* solvedProject = dynamic_cast<eng::Project*>(solved);
    auto* solver = solvedProject ? dynamic_cast<ult::Solver*>(solvedProject->solverIfMade()) : nullptr;
    showObject(solved);
    if (solver)
        solver->present();
    else
        solved->realiseViews();
    kfx::Project::interface().showSolvedState(solved->isLocked());
}

bool Form::returnToDrawn() {
    if (!kfx::Application::exists())
        return false;
    kfx::Application& application = *kfx::Application::instance();
    if (!application.returnToDrawn())
        return false;
    showObject(application.project());
    // What stays selected through the unlock was selected again without its views: the view draws
    // it selected now, as the panes show it, not from the next change of the selection.
    if (kfx::Project* drawn = application.project())
        for (kfx::Object* object : drawn->selection().objects())
            object->selectView();
    updateMainExplorers();
    return true;
}

void Form::leaveSolvedCopy() {
    if (!kfx::Application::exists() || !kfx::Application::instance()->drawnProject())
        return;
    if (kfx::Project* p = project(); p && p->isLocked())
        p->setLocked(false);
    // A copy unlocked some other way (no interface reached) goes too.
    returnToDrawn();
}

void Form::solveReturned() { solvedFlag = project() && project()->isLocked(); }

void Form::solveEnded() {
    solved(true);
    enableReport(solvedFlag);
}

void Form::finishRunningSolve() {
    if (!solveThread_.joinable())
        return;
    requestStop();
    // The solve may be waiting for an answer of the window (a question, a snapshot): those are
    // served while the stop takes effect.
    QEventLoop loop;
    connect(this, &Form::solveFinished, &loop, &QEventLoop::quit);
    if (solveThread_.joinable())
        loop.exec();
}

void Form::freezeModelPanes(bool frozen) {
    // While a solve changes the model nothing else may read or change it: the explorers, the
    // tables and the property editor take no input (and are not refreshed from the model, see
    // updateExplorers), and every command is off but Stop and the camera's.
    if (!frozen) {
        for (const QPointer<QWidget>& pane : frozenPanes_)
            if (pane)
                pane->setEnabled(true);
        for (const QPointer<QAction>& action : frozenActions_)
            if (action)
                action->setEnabled(true);
        frozenPanes_.clear();
        frozenActions_.clear();
        return;
    }
    frozenPanes_.clear();
    frozenActions_.clear();
    if (!mainWindow)
        return;
    for (QDockWidget* dock : mainWindow->findChildren<QDockWidget*>()) {
        QWidget* pane = dock->widget();
        if (!pane || dock == output_ || pane->testAttribute(Qt::WA_Disabled))
            continue;
        pane->setEnabled(false);
        frozenPanes_.emplace_back(pane);
    }
    // The solve makes each scenario current in turn: the user chooses one once it has ended.
    for (QWidget* chooser : std::initializer_list<QWidget*>{scenarioTabs_, loadCaseSpin_})
        if (chooser && !chooser->testAttribute(Qt::WA_Disabled)) {
            chooser->setEnabled(false);
            frozenPanes_.emplace_back(chooser);
        }
    std::vector<QAction*> kept = {solveAction};
    if (FormViewer* view = viewer())
        for (const char* camera : {"Zoom All", "Zoom In", "Zoom Out", "Zoom", "Pan"})
            kept.push_back(view->action(QString::fromLatin1(camera)));
    for (QAction* action : mainWindow->findChildren<QAction*>()) {
        if (!action->isEnabled() || action->isSeparator() || action->menu() ||
            std::find(kept.begin(), kept.end(), action) != kept.end())
            continue;
        action->setEnabled(false);
        frozenActions_.emplace_back(action);
    }
}

void Form::requestStop() {
    if (solving_)
        solveFeedback_->cancel();
    else
        BaseForm::requestStop();
}

const kfx::Feedback& Form::solveFeedback() const { return *solveFeedback_; }

void Form::stopSolver() {
    requestStop();
    if (!solving_)
        return;
    if (auto* project = dynamic_cast<eng::Project*>(solveCopy_.get()))
        if (eng::Solver* solver = project->solverIfMade())
            solver->stop();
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
        // A report saved since it was shown closes without the question: it loses nothing.
        bool save = false;
        if (kfx::Application* application = kfx::Application::instance(); application && !isReportSaved())
            save =
                application->messageBox(tr("Do you wish to save the generated report before it is closed?"),
                                        kfx::QuestionMessage, kfx::YesButton | kfx::NoButtonAnswer,
                                        kfx::NoButton, kfx::OkButton) == kfx::YesButton;
        closeReportWindow(save);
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
    kfx::shownSelection().clear();
    kfx::Object::beginDeferredUpdate();
    const int value = magnificationSlider_ ? magnificationSlider_->nonLinearValue() : 0;
    if (auto* p = dynamic_cast<ult::Project*>(project())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        p->update_display(value * 1.0);
        if (kfx::LoadCase* loadCase = p->currentLoadCaseIfAny())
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
        // The recording ends in the state it began in: a solved project keeps Solve off.
        const bool couldSolve = solveAction && solveAction->isEnabled();
        const bool couldUnlock = unlockAction && unlockAction->isEnabled();
        const bool couldReport = reportAction && reportAction->isEnabled();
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
        enableSolveActions(couldSolve);
        unlockAction->setEnabled(couldUnlock);
        enableReport(couldReport);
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
