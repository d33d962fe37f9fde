#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>

namespace kfx {

class Project;
class Selection;

/// What the window follows of the project the application shows: that project's own selection,
/// and its changes relayed by one signal that stays connected whichever project is shown. The
/// application owns it and moves it on whenever it shows another project; the window's way of
/// selecting (level, type filter, tracking) moves on with it. Interface thread only; the window
/// reaches it through kfxgui's shownProject().
class ShownProject : public QObject {
    Q_OBJECT

public:
    ShownProject();
    ~ShownProject() override;

    /// The shown project's selection; while no project is shown, one that holds the window's way
    /// of selecting and nothing of any project.
    Selection& selection() const;
    /// Follows the project now shown (null: none); emits selectionChanged when that is another
    /// selection than the one followed before.
    void follow(Project* project);

signals:
    /// The shown project's selection changed, or another project's selection is shown.
    void selectionChanged();

private:
    QPointer<Selection> followed_;
    std::unique_ptr<Selection> idle_;
    QMetaObject::Connection relay_;
};

} // namespace kfx
