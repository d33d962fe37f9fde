/*
 * Asks how a DXF drawing is to be imported: translation, scale, the use of closed loops, and the
 * layers. runDxfImportDialog drives it: it fills the dialog with the units, the bounding box, the
 * layers and then the proposed selection, shows it until geometryProblem finds nothing to refuse,
 * and only then writes the answers to the options. The list rows keep the order of the layer names
 * passed in, and that link between row and name is what both the proposal and the result rest on.
 * The proposed translations are kept as text beside the exact box.
 */
#include "lo/gui/DxfImportDlg.h"

#include "dxf/DxfUnits.h"
#include "dxf/ImportedShapes.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/units/Units.h"
#include "lo/DxfConverter.h"
#include "ovk/FieldCheck.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lo {

namespace {

/// The proposed translation (minus a minimum) as the field shows it: 9 significant digits.
QString proposedTranslation(double minimum) { return QLocale().toString(-minimum, 'g', 9); }

/// The numbers the scale field holds (0 among them, which the dialog refuses).
kfx::ValueRange scaleRange() { return kfx::ValueRange::within(1e7); }

// Unreadable text gives 0, which can't be told from a typed 0. Callers that must know the
// difference ask isLocaleNumber first, as geometryProblem does.
double readLocaleNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : 0.0;
}

bool isLocaleNumber(const QString& text) {
    bool ok = false;
    QLocale().toDouble(text, &ok);
    return ok;
}

QLineEdit* readOnlyField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    return field;
}

} // namespace

DxfImportDlg::DxfImportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DxfImportDlg"));
    setWindowTitle(tr("Dxf Import"));
    resize(475, 625);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* column = new QVBoxLayout(this);

    auto* units = new QGroupBox(tr("Units"), this);
    units->setObjectName(QStringLiteral("groupBoxUnits"));
    auto* unitsLayout = new QVBoxLayout(units);
    unitLabel_ = new QLabel(tr("Units used in DXF file"), units);
    unitLabel_->setObjectName(QStringLiteral("unitLabel"));
    unitsLayout->addWidget(unitLabel_);
    column->addWidget(units);

    auto* boxGroup = new QGroupBox(tr("Bounding box:"), this);
    boxGroup->setObjectName(QStringLiteral("groupBoxBox"));
    auto* grid = new QGridLayout(boxGroup);
    const auto label = [this, boxGroup](const char* name, const QString& text) {
        auto* l = new QLabel(text, boxGroup);
        l->setObjectName(QLatin1String(name));
        // Collected because the texts hold the placeholder "#L"; setBoundingBox passes each of
        // these labels to Units::updateLabel. A new label with a length unit must be added to this
        // list as well.
        unitLabels_ << l;
        return l;
    };
    minX_ = readOnlyField("minX", boxGroup);
    maxX_ = readOnlyField("maxX", boxGroup);
    minY_ = readOnlyField("minY", boxGroup);
    maxY_ = readOnlyField("maxY", boxGroup);
    grid->addWidget(label("minX_label", tr("Min X (#L)")), 0, 0);
    grid->addWidget(minX_, 0, 1);
    grid->addWidget(label("maxX_label", tr("Max X (#L)")), 0, 2);
    grid->addWidget(maxX_, 0, 3);
    grid->addWidget(label("minY_label", tr("Min Y (#L)")), 1, 0);
    grid->addWidget(minY_, 1, 1);
    grid->addWidget(label("maxY_label", tr("Max Y (#L)")), 1, 2);
    grid->addWidget(maxY_, 1, 3);
    warning_ = new QLabel(tr("WARNING!"), boxGroup);
    warning_->setObjectName(QStringLiteral("warning"));
    warning_->setTextFormat(Qt::RichText);
    grid->addWidget(warning_, 2, 0, 1, 4);
    column->addWidget(boxGroup);

    editGeometry_ = new QGroupBox(tr("Edit geometry"), this);
    editGeometry_->setObjectName(QStringLiteral("EditGeometry"));
    editGeometry_->setCheckable(true);
    editGeometry_->setChecked(true);
    auto* edit = new QGridLayout(editGeometry_);
    const auto field = [this](const char* name, const QString& text, int decimals) {
        auto* f = new QLineEdit(text, editGeometry_);
        f->setObjectName(QLatin1String(name));
        // The validator limits what can be typed but lets unfinished input such as "-" or "1e"
        // stand, and the OK button does not consult it. That is why geometryProblem examines the
        // text again.
        f->setValidator(new QDoubleValidator(-1e7, 1e7, decimals, f));
        return f;
    };
    translateX_ = field("translateX", QStringLiteral("0.0"), 3);
    translateY_ = field("translateY", QStringLiteral("0.0"), 3);
    scale_ = field("scale", QStringLiteral("1.0"), 6);
    auto* xLabel = new QLabel(tr("Translate (x-coordinate #L) "), editGeometry_);
    xLabel->setObjectName(QStringLiteral("translateXlabel"));
    auto* yLabel = new QLabel(tr("Translate (y-coordinate #L) "), editGeometry_);
    yLabel->setObjectName(QStringLiteral("translateYlabel"));
    unitLabels_ << xLabel << yLabel;
    auto* scaleLabel = new QLabel(tr("Scale factor "), editGeometry_);
    scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    edit->addWidget(xLabel, 0, 0);
    edit->addWidget(translateX_, 0, 1);
    edit->addWidget(yLabel, 1, 0);
    edit->addWidget(translateY_, 1, 1);
    edit->addWidget(scaleLabel, 2, 0);
    edit->addWidget(scale_, 2, 1);
    auto* note = new QLabel(tr("* Translation applied before scaling."), editGeometry_);
    note->setObjectName(QStringLiteral("warning_2"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->addWidget(note, 3, 0, 1, 2);
    // Connected after setChecked and after the fields exist, because enableEdit writes to both
    // translation fields. Unchecking a checkable group box also disables the widgets in it.
    connect(editGeometry_, &QGroupBox::toggled, this, &DxfImportDlg::enableEdit);
    column->addWidget(editGeometry_);

    auto* loops = new QGroupBox(tr("Lines forming closed loops"), this);
    loops->setObjectName(QStringLiteral("groupBoxLinesFormingClosedLoops"));
    auto* loopsLayout = new QVBoxLayout(loops);
    // Radio buttons with the same parent exclude each other, so just one of these two is checked;
    // the buttons of the next group have another parent and do not interfere.
    asSolids_ = new QRadioButton(tr("Import as solid geometry objects"), loops);
    asSolids_->setObjectName(QStringLiteral("radioButton"));
    asSolids_->setChecked(true);
    asLines_ = new QRadioButton(tr("Import as construction lines"), loops);
    asLines_->setObjectName(QStringLiteral("radioButton_2"));
    loopsLayout->addWidget(asSolids_);
    loopsLayout->addWidget(asLines_);
    column->addWidget(loops);

    // Open lines are never imported; the group stays for the layout's sake, hidden.
    auto* open = new QGroupBox(tr("Lines not forming closed loops"), this);
    open->setObjectName(QStringLiteral("groupBoxLinesNotFormingClosedLoops"));
    auto* openLayout = new QVBoxLayout(open);
    auto* skip = new QRadioButton(tr("Do not import"), open);
    skip->setObjectName(QStringLiteral("radioButton_3"));
    skip->setChecked(true);
    auto* asBoundaries = new QRadioButton(tr("Import as boundary geometry objects"), open);
    asBoundaries->setObjectName(QStringLiteral("radioButton_5"));
    asBoundaries->setEnabled(false);
    openLayout->addWidget(skip);
    openLayout->addWidget(asBoundaries);
    open->hide();
    column->addWidget(open);

    auto* layerGroup = new QGroupBox(tr("Layers to import"), this);
    layerGroup->setObjectName(QStringLiteral("groupBox"));
    auto* layerLayout = new QVBoxLayout(layerGroup);
    layers_ = new QListWidget(layerGroup);
    layers_->setObjectName(QStringLiteral("listLayers"));
    layers_->setSpacing(3);
    layers_->setAlternatingRowColors(true);
    layerLayout->addWidget(layers_);
    layerNotes_ = new QLabel(layerGroup);
    layerNotes_->setObjectName(QStringLiteral("layerNotes"));
    layerNotes_->setWordWrap(true);
    // The notes quote layer names that come from the drawing; as plain text, a name with angle
    // brackets is shown as it is and not read as markup.
    layerNotes_->setTextFormat(Qt::PlainText);
    layerNotes_->hide();
    layerLayout->addWidget(layerNotes_);
    column->addWidget(layerGroup);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // OK closes the dialog without looking at the fields. The check follows in runDxfImportDialog,
    // which shows the same dialog again if a value is refused.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

DxfImportDlg::~DxfImportDlg() = default;

void DxfImportDlg::setUnits(const dxf::ImportedShapes& drawing) {
    if (drawing.units != 0) {
        unitLabel_->setText(tr("Unit used in DXF file is %1.").arg(dxf::insUnitsName(drawing.units)));
        return;
    }
    kfx::Settings* settings = kfx::Settings::instance();
    // Without a settings object the message falls back to metres.
    const bool imperial = settings && settings->imperialUnits();
    unitLabel_->setText(tr("The DXF file is unitless, %1 will be used by default.")
                            .arg(imperial ? tr("feet") : tr("metres")));
}

void DxfImportDlg::setBoundingBox(const kfx::BoundingBox& box) {
    // Kept because translateX and translateY need the exact minimum, while the fields show only 9
    // significant digits.
    box_ = box;
    constexpr int length = 0;
    minX_->setText(kfx::Units::formatQuantity(box.minX(), length, 1.0, 'g', 9));
    maxX_->setText(kfx::Units::formatQuantity(box.maxX(), length, 1.0, 'g', 9));
    minY_->setText(kfx::Units::formatQuantity(box.minY(), length, 1.0, 'g', 9));
    maxY_->setText(kfx::Units::formatQuantity(box.maxY(), length, 1.0, 'g', 9));
    for (QLabel* l : unitLabels_)
        kfx::Units::updateLabel(l);

    // The proposal moves the lower left corner of the drawing to the origin: a minimum x of 250 is
    // offered as -250. The defaults must be stored before the group is unchecked below, since they
    // are what enableEdit puts back when the user checks it again.
    defaultTranslateX_ = proposedTranslation(box.minX());
    defaultTranslateY_ = proposedTranslation(box.minY());
    translateX_->setText(defaultTranslateX_);
    translateY_->setText(defaultTranslateY_);

    const QString issue = DxfImportOptions::geometryIssue(box);
    if (issue.isEmpty()) {
        // Without an issue the editing starts switched off. The toggled signal runs
        // enableEdit(false), which replaces the proposal just written by "0.0". With an issue the
        // group is left as it is and the proposal stays in the fields.
        editGeometry_->setChecked(false);
        warning_->hide();
        return;
    }
    const QString text = tr("Detected possible issues with problem geometry, please check %1.").arg(issue);
    warning_->setText(QStringLiteral("<html><head/><body><br><b>%1</b><br></body></html>").arg(text));
    warning_->show();
}

// Appends one checked row per name, in the order given, without dropping duplicates or blank
// names. Row n therefore stands for names[n], provided that the list was empty before and is not
// sorted later.
void DxfImportDlg::setLayers(const QStringList& names) {
    for (const QString& name : names) {
        QString text = name.trimmed();
        if (text.isEmpty())
            text = tr("Unnamed Layer");
        auto* item = new QListWidgetItem(text, layers_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Up to five layers show without scrolling, also when the notes under the list take room.
    const int rows = std::min(layers_->count(), 5);
    // Counts each row with the spacing above and below it, then one more spacing and the two frame
    // edges. With a row of 20, spacing 3 and frame 1, three layers need 3 * 26 + 3 + 2 = 83. An
    // empty list is left out because it has no row 0 to measure.
    if (rows > 0)
        layers_->setMinimumHeight(rows * (layers_->sizeHintForRow(0) + 2 * layers_->spacing()) +
                                  layers_->spacing() + 2 * layers_->frameWidth());
}

// Must follow setLayers with the same names, as it finds the items by row. The proposal and the
// notes are looked up by the name as read, not by the trimmed text in the list, and the comparison
// is case-sensitive. A layer missing from options.selectedLayers is unchecked even if it has no
// note to explain it.
void DxfImportDlg::proposeLayers(const QStringList& names, const DxfImportOptions& options) {
    QStringList notes;
    for (int row = 0; row < names.size() && row < layers_->count(); ++row) {
        const QString& name = names.at(row);
        QListWidgetItem* item = layers_->item(row);
        const bool proposed = options.selectedLayers.contains(name, Qt::CaseSensitive);
        item->setCheckState(proposed ? Qt::Checked : Qt::Unchecked);
        const QString note = options.layerNotes.value(name);
        if (note.isEmpty())
            continue;
        const QString text = proposed ? tr("\"%1\": %2.").arg(item->text(), note)
                                      : tr("\"%1\": %2; left out unless checked.").arg(item->text(), note);
        item->setToolTip(text);
        notes << text;
    }
    layerNotes_->setText(notes.join(QLatin1Char('\n')));
    layerNotes_->setVisible(!notes.isEmpty());
    // The notes take room under the list: the dialog grows rather than squeeze the list.
    const int needed = layout() ? layout()->minimumSize().height() : 0;
    if (height() < needed)
        resize(width(), needed);
}

// Both directions overwrite the fields, so a typed translation is lost by unchecking: type 5,
// uncheck and check again, and the proposal is back, not the 5. The scale field is not touched.
void DxfImportDlg::enableEdit(bool on) {
    translateX_->setText(on ? defaultTranslateX_ : QStringLiteral("0.0"));
    translateY_->setText(on ? defaultTranslateY_ : QStringLiteral("0.0"));
}

bool DxfImportDlg::importClosedLoopsAsSolids() const { return asSolids_->isChecked(); }

bool DxfImportDlg::importClosedLoopsAsConstructionLines() const { return asLines_->isChecked(); }

bool DxfImportDlg::editGeometry() const { return editGeometry_->isChecked(); }

// Rows identify layers where texts can't: " A" and "A" look the same once trimmed, and two blank
// names both read "Unnamed Layer".
QList<int> DxfImportDlg::selectedLayerRows() const {
    QList<int> rows;
    for (int row = 0; row < layers_->count(); ++row)
        if (layers_->item(row)->checkState() == Qt::Checked)
            rows << row;
    return rows;
}

// Gives the texts as shown in the list, which can differ from the names in the drawing; use
// selectedLayerRows to get back to those.
QStringList DxfImportDlg::selectedLayers() const {
    QStringList texts;
    for (int row : selectedLayerRows())
        texts << layers_->item(row)->text();
    return texts;
}

double DxfImportDlg::scaleFactor() const { return readLocaleNumber(scale_->text()); }

// Returns the message for the first refused field, in the order x, y, scale, or an empty string if
// all is well. The field pointer is optional and is written only on a refusal. With editing
// switched off nothing is checked, as the fields can't be mended then.
QString DxfImportDlg::geometryProblem(QLineEdit** field) const {
    const auto refused = [field](QLineEdit* at, const QString& problem) {
        if (field)
            *field = at;
        return problem;
    };
    if (!editGeometry())
        return {};
    // A field left half typed ("-", "1e") or emptied is not read as 0: the drawing would be moved
    // or collapsed onto the origin without a word.
    if (!isLocaleNumber(translateX_->text()))
        return refused(translateX_, tr("The x translation \"%1\" is not a number.").arg(translateX_->text()));
    if (!isLocaleNumber(translateY_->text()))
        return refused(translateY_, tr("The y translation \"%1\" is not a number.").arg(translateY_->text()));
    // The scale is a ratio of sizes of either sign up to the field's largest (a negative one turns
    // the drawing about the origin); 0 would collapse it. It is taken as typed or refused.
    const QString typed = scale_->text().trimmed();
    // The number test comes first because scaleFactor reads unreadable text as 0. So "-2" passes,
    // while "0", "2e7" and "1e" are refused.
    if (isLocaleNumber(typed) && scaleFactor() != 0.0 && scaleRange().contains(scaleFactor()))
        return {};
    const QString wanted = tr("Enter a number other than 0 from -1e+07 to 1e+07.");
    return refused(scale_, typed.isEmpty() ? tr("Scale factor: the field is empty. %1").arg(wanted)
                                           : tr("Scale factor: \"%1\" is refused. %2").arg(typed, wanted));
}

// An untouched proposal returns the exact minimum instead of its rounded text. A minimum of
// 123456.78912 is shown as -123456.789, and reading that back would leave the drawing 0.00012 off
// the origin. The comparison is by text, so retyping the same digits counts as untouched too;
// other text is read as a number.
double DxfImportDlg::translateX() const {
    if (translateX_->text() == defaultTranslateX_)
        return -box_.minX();
    return readLocaleNumber(translateX_->text());
}

double DxfImportDlg::translateY() const {
    if (translateY_->text() == defaultTranslateY_)
        return -box_.minY();
    return readLocaleNumber(translateY_->text());
}

// Returns true once the user has accepted valid values. On Cancel it returns false and leaves the
// options as they were, even after a refused attempt. On entry, options carries the proposed
// layers and their notes; on success, selectedLayers is replaced by the user's choice.
bool runDxfImportDialog(const dxf::ImportedShapes& drawing, const kfx::BoundingBox& box,
                        const QStringList& layers, DxfImportOptions& options, QWidget* parent) {
    DxfImportDlg dialog(parent);
    dialog.setUnits(drawing);
    dialog.setBoundingBox(box);
    dialog.setLayers(layers);
    dialog.proposeLayers(layers, options);
    // A scale of 0 or a translation that is not a number is refused and the dialog shown again.
    for (;;) {
        // The same dialog object is run again after a refusal, so what the user typed and checked
        // is still there.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        QLineEdit* field = nullptr;
        const QString problem = dialog.geometryProblem(&field);
        if (problem.isEmpty())
            break;
        // As every field of the window refuses its text: the message, then the field to mend.
        ovk::reportRefusal(field, problem);
    }
    options.editGeometry = dialog.editGeometry();
    options.translateX = dialog.translateX();
    options.translateY = dialog.translateY();
    options.scaleFactor = dialog.scaleFactor();
    options.loopsAsSolids = dialog.importClosedLoopsAsSolids();
    // The list shows trimmed names and "Unnamed Layer"; the converter matches the names as read.
    options.selectedLayers.clear();
    // The old selection may be cleared because proposeLayers has already used it. Each row indexes
    // layers directly, since setLayers made exactly one row per name.
    for (int row : dialog.selectedLayerRows())
        options.selectedLayers << layers.at(row);
    return true;
}

} // namespace lo
