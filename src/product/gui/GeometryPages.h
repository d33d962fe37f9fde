#pragma once

#include "product/WizardData.h"
#include "product/gui/GeometryTab.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace ovk {
class TableWidget;
}

namespace vireo {

/// The slope's dimensions and, on a second tab, its water table.
class SlopeWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    SlopeWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    SlopeGeometryData& geometryData() { return data_; }

protected:
    bool preview(ModelPreview& drawing) const override;

private:
    SlopeGeometryData data_;
    QGroupBox* waterTable_ = nullptr;
};

/// The widths and layer thicknesses of a footing model; the fields, labels and picture follow
/// the kind (vertically loaded 0, laterally loaded 1, simple footing 2).
class FootingWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    FootingWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    void updateUnits() override;
    FootingParameters& parameters() { return data_; }

protected:
    bool preview(ModelPreview& drawing) const override;

private:
    FootingParameters data_;
    QCheckBox* halfSpace_ = nullptr;
    QGroupBox* widths_ = nullptr;
    QGroupBox* layers_ = nullptr;
};

/// The soil layers around a gravity (kind 3) or stem (kind 4) wall and the wall's dimensions.
class WallWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    WallWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    WallGeometryData& wallData() { return data_; }

protected:
    bool preview(ModelPreview& drawing) const override;

private:
    WallGeometryData data_;
};

/// The pipe's cross-section and the soil around it. The page refuses to be left while the
/// diameter is not more than twice the wall thickness.
class PipeWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    PipeWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    void loadData() override;
    void applyData() override { storeEditors(); }
    PipeGeometryData& pipeData() { return data_; }
    /// The fields into the record.
    void storeEditors();

protected:
    bool preview(ModelPreview& drawing) const override;

public:
signals:
    void symmetricalHalfSpaceChecked(bool halfSpace);

public slots:
    bool validateInput() override;

private:
    PipeGeometryData data_;
    double vertices_ = 6.0;
    QCheckBox* halfSpace_ = nullptr;
};

/// The soil and angles of a gabion wall and its stack of gabions, made by the quick build or
/// typed into the layer table.
class GabionWallWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    GabionWallWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    void loadData() override;
    void applyData() override;
    void retranslateUi() override;
    void updateUnits() override;
    GabionWallGeometryData& gabionData() { return data_; }
    ovk::TableWidget* table() const { return table_; }
    QGroupBox* quickBuildGroup() const { return quickGroup_; }
    QGroupBox* tableGroup() const { return tableGroup_; }
    QSpinBox* layerCount() const { return layers_; }
    QRadioButton* alignment(int align) const { return align_[align]; }

public slots:
    virtual void gabionQuickBuild();
    virtual void gabionQuickBuildIfQuickSelected();
    /// Fills the table with numLayers rows; lengths in metres.
    virtual void gabionPopulateTable(double height, double wBottom, double wTop, double numLayers,
                                     int gabionAlign);
    /// The layers of the table's rows of width and height of at least 0.01 m, with a warning
    /// for rows left out (one 1 x 1 gabion when none is left).
    virtual Gabion saveWallData(ovk::TableWidget* table);
    void quickClicked(bool checked);
    void tableClicked(bool checked);

private:
    void applyQuickBuildFont(bool tableMode);

    GabionWallGeometryData data_;
    ovk::TableWidget* table_ = nullptr;
    QGroupBox* quickGroup_ = nullptr;
    QGroupBox* tableGroup_ = nullptr;
    QSpinBox* layers_ = nullptr;
    QRadioButton* align_[3] = {};
    double gabionHeight_ = 1.0, bottomWidth_ = 2.0, topWidth_ = 1.0;
};

/// The facing, reinforcement and soil regions of a reinforced-soil wall.
class ReinforcedSoilWallWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    ReinforcedSoilWallWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    ReinforcedSoilWallGeometryData& wallData() { return data_; }

protected:
    bool preview(ModelPreview& drawing) const override;

private:
    ReinforcedSoilWallGeometryData data_;
};

/// An embedded wall with a sloping retained surface and, on a second tab, its prop.
class ProppedWallWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    ProppedWallWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    ProppedWallGeometryData& wallData() { return data_; }

private:
    ProppedWallGeometryData data_;
    QGroupBox* prop_ = nullptr;
};

/// A sheet pile retaining layer B on layer A.
class SheetPileWallWizardGeometryTab : public GeometryTab {
    Q_OBJECT
public:
    SheetPileWallWizardGeometryTab(const int& kind, QWidget* parent = nullptr);
    void resetData() override;
    SheetPileWallGeometryData& wallData() { return data_; }

protected:
    bool preview(ModelPreview& drawing) const override;

private:
    SheetPileWallGeometryData data_;
};

} // namespace vireo
