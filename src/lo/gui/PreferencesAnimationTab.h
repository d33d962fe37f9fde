#pragma once

#include "so/ViewSettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace lo {

/// The "Export" page of the analysis preferences: the width of exported images and animation
/// frames, and which stages of the solution an animation shows.
class PreferencesAnimationTab : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesAnimationTab(QWidget* parent = nullptr);
    ~PreferencesAnimationTab() override;

    /// Fills the controls from the settings.
    void readSettings();

    QLineEdit* imageSizeEdit() const { return imageSize_; }
    QCheckBox* initialProject() const { return initialProject_; }
    QCheckBox* nodesBox() const { return nodes_; }
    QCheckBox* interimSolution() const { return interim_; }
    QCheckBox* finalSolution() const { return final_; }
    QCheckBox* finalSolutionDeformed() const { return deformed_; }

public slots:
    /// Stores the controls' values; a changed width on a solved project is stored with a warning
    /// that it takes effect at the next solve. A width outside 100 to 2400 pixels is refused with
    /// a message and the stored width kept.
    void applySettings();

private:
    /// The settings of the current form's design viewer; the page's own without one.
    so::ViewSettings& viewSettings();
    QLineEdit* imageSize_ = nullptr;
    QCheckBox* initialProject_ = nullptr;
    QCheckBox* nodes_ = nullptr;
    QCheckBox* interim_ = nullptr;
    QCheckBox* final_ = nullptr;
    QCheckBox* deformed_ = nullptr;
    so::ViewSettings ownSettings_;
};

} // namespace lo
