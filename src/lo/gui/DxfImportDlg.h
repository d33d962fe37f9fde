#pragma once

#include "geometry/BoundingBox.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace dxf {
struct ImportedShapes;
} // namespace dxf

namespace lo {

struct DxfImportOptions;

/// The options of a DXF import, shown after the drawing was read and before it becomes model
/// geometry: the drawing's unit and extent with a warning when it looks too large, too small or
/// far from the origin, a translation and scale, how closed loops are imported and which layers.
class DxfImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit DxfImportDlg(QWidget* parent = nullptr);
    ~DxfImportDlg() override;

    /// Shows the unit the drawing declares ($INSUNITS), or the unit used for a unitless drawing.
    void setUnits(const dxf::ImportedShapes& drawing);
    /// Stores and shows the extent, proposes the translation that moves the lower-left corner to
    /// the origin and warns about a doubtful extent.
    void setBoundingBox(const kfx::BoundingBox& box);
    /// One checked row per layer; an empty or blank name shows as "Unnamed Layer".
    void setLayers(const QStringList& names);
    /// Checks the rows of the layers the options propose (names as given to setLayers) and shows
    /// what the layers of the options' notes become, beside them and under the list.
    void proposeLayers(const QStringList& names, const DxfImportOptions& options);

    bool importClosedLoopsAsSolids() const;
    bool importClosedLoopsAsConstructionLines() const;
    bool editGeometry() const;
    /// The checked rows' texts, in list order.
    QStringList selectedLayers() const;
    /// The checked rows, in list order (indexes into the names given to setLayers).
    QList<int> selectedLayerRows() const;
    /// The scale field read by the default locale; 0 when it is not a number.
    double scaleFactor() const;
    /// The proposed translation at full precision while its field shows the proposal unchanged;
    /// otherwise the field read by the default locale (0 when it is not a number).
    double translateX() const;
    double translateY() const;
    /// Why the geometry edit cannot be applied as typed (a translation that is not a number, a
    /// scale that is not a number other than 0 from -1e7 to 1e7, named with that range); empty when
    /// it can, or when geometry editing is off. With a field given, it is set to the field that
    /// refuses its text.
    QString geometryProblem(QLineEdit** field = nullptr) const;

    QLabel* unitLabel() const { return unitLabel_; }
    QLabel* warningLabel() const { return warning_; }
    QLineEdit* translateXField() const { return translateX_; }
    QLineEdit* translateYField() const { return translateY_; }
    QLineEdit* scaleField() const { return scale_; }
    QGroupBox* editGeometryGroup() const { return editGeometry_; }
    QListWidget* layerList() const { return layers_; }
    QLabel* layerNotesLabel() const { return layerNotes_; }
    QRadioButton* constructionLinesButton() const { return asLines_; }

public slots:
    /// On: the translation fields get the proposal again; off: both read "0.0".
    void enableEdit(bool on);

private:
    kfx::BoundingBox box_;
    QString defaultTranslateX_;
    QString defaultTranslateY_;
    QLabel* unitLabel_ = nullptr;
    QLineEdit* minX_ = nullptr;
    QLineEdit* maxX_ = nullptr;
    QLineEdit* minY_ = nullptr;
    QLineEdit* maxY_ = nullptr;
    QList<QLabel*> unitLabels_;
    QLabel* warning_ = nullptr;
    QGroupBox* editGeometry_ = nullptr;
    QLineEdit* translateX_ = nullptr;
    QLineEdit* translateY_ = nullptr;
    QLineEdit* scale_ = nullptr;
    QRadioButton* asSolids_ = nullptr;
    QRadioButton* asLines_ = nullptr;
    QListWidget* layers_ = nullptr;
    QLabel* layerNotes_ = nullptr;
};

/// Runs the dialog for a drawing and writes the choices into the options; false when cancelled.
/// The chosen layers are given back by their names as read, unnamed ones included; a scale or
/// translation the dialog cannot take is refused with its message and the dialog shown again.
bool runDxfImportDialog(const dxf::ImportedShapes& drawing, const kfx::BoundingBox& box,
                        const QStringList& layers, DxfImportOptions& options, QWidget* parent);

} // namespace lo
