/*
 * Implements the base water regime, which itself serves as the dry kind, together with the CSV
 * exchange shared by the kinds. An imported row is checked for length and name, its values are
 * read into this object, and the object is then either matched to an existing entry of the project
 * or handed to a new one. Name and colour belong to that entry once there is one, so export asks
 * it first. The water datum comes from the project found through the entry or the object.
 */
#include "in2d/WaterObject.h"

#include "eng/Project.h"
#include "in2d/MaterialTable.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/Project.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfx/app/Application.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>
#include <cmath>

namespace in2d {

namespace {
const char* const waterObjectTag = "in2d_WaterObject";
const char* const waterObjectQualifiedName = "in2d::WaterObject";

} // namespace

KFX_DEFINE_OBJECT(WaterObject, kfx::Object)

void WaterObject::describeAttributes(kfx::AttributeSet& lists) {
    // The key is written from the attached entry, but the setter ignores what is read: loading
    // this attribute does not attach an entry.
    auto* link = new kfx::XmlAttribute<WaterObject, int>([](const WaterObject& w) { return w.entryKey(); },
                                                         [](WaterObject&, const int&) {},
                                                         "waterPhysicalDefinition", waterObjectTag);
    link->setDefault(kfx::Variant(0));
    link->setRange(kfx::ranges::key());
    lists.xml.push_back(link);
}

WaterObject::WaterObject() = default;

WaterObject::WaterObject(int prototype) : kfx::Object(prototype) {}

WaterObject::~WaterObject() = default;

IN2D_DEFINE_WATER_XML_LEVEL(WaterObject, kfx::Object, waterObjectQualifiedName, levelValues_)

int WaterObject::entryKey() const { return entry_ ? entry_->key() : 0; }

// The empty text at index 0 lets the codes 1 to 10 index the table directly, so 4 gives "Constant
// Pressure". Other codes return a null string instead of reading outside the table.
QString WaterObject::regimeTypeText(int code) {
    static const char* const texts[] = {"",
                                        "Dry",
                                        "Aquiclude",
                                        "Constant Potential",
                                        "Constant Pressure",
                                        "Piezometric Surface",
                                        "Interpolated Grid",
                                        "Ru coefficient",
                                        "Ru coefficient (seismic)",
                                        "Seepage solution",
                                        "Unsaturated"};
    if (code < 1 || code > 10)
        return QString();
    return QString::fromUtf8(texts[code]);
}

QString WaterObject::classForKindText(const QString& text) {
    static const char* const kinds[][2] = {
        {"Dry", "in2d::WaterObject"},
        {"Constant Pressure", "in2d::WaterObjectConstantPressure"},
        {"Aquiclude", "in2d::WaterObjectAquiclude"},
        {"Constant Potential", "in2d::WaterObjectConstantPotential"},
        {"Interpolated Grid", "in2d::WaterObjectSpatialFunction"},
        {"in2d::WaterObjectUnsaturated", "in2d::WaterObjectUnsaturated"},
    };
    // The file holds the kinds' own texts, whatever the language of the program that wrote it;
    // a text in the language shown is read too.
    const QString wanted = text.trimmed().toLower();
    // Case and outer spaces do not matter: " dry " finds in2d::WaterObject. The first match wins,
    // and an unknown text gives a null string.
    for (const auto& kind : kinds)
        if (QString::fromUtf8(kind[0]).toLower() == wanted ||
            QCoreApplication::translate("in2d::WaterObject", kind[0]).toLower() == wanted)
            return QString::fromUtf8(kind[1]);
    return QString();
}

std::unique_ptr<WaterObject> WaterObject::clone() const {
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className().toQString()));
    auto* regime = dynamic_cast<WaterObject*>(made.get());
    if (!regime)
        return nullptr;
    // Ownership moves from the general object pointer to the typed one; without the release both
    // would delete the same object.
    made.release();
    std::unique_ptr<WaterObject> copy(regime);
    copy->copyFrom(*this);
    return copy;
}

std::unique_ptr<PoreWaterPressure> WaterObject::generatePoreWaterPressureObject() const {
    return std::make_unique<PoreWaterPressureConstantPressure>();
}

QString WaterObject::csvTypeText() const { return QStringLiteral("Dry"); }

QStringList WaterObject::exportCsvRow(const bool& withHeader) const {
    // This numbering lasts for one call; rows that must share one need the other overload.
    kfx::KeyReorder numbering;
    return exportCsvRow(withHeader, numbering);
}

QStringList WaterObject::exportCsvRow(const bool& withHeader, kfx::KeyReorder& numbering) const {
    QStringList lines;
    if (withHeader)
        lines << (QStringList{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Color")} +
                  csvHeader())
                     .join(QLatin1Char(','));
    // Name, type and colour come first, in the positions importCsvRow expects; the kind's own
    // values follow from the fourth field on.
    QStringList row{entry_ ? entry_->name() : name(), csvTypeText(),
                    csv::colorText(entry_ ? entry_->color() : nullptr)};
    row << csvValues(numbering);
    lines << csv::joinFields(row);
    return lines;
}

double WaterObject::csvNumber(const QString& text, const char* column, double minimum, double maximum) {
    const double value = csv::toNumber(text, QString::fromUtf8(column));
    // Both limits are allowed: for 0 to 1 the value 1 passes and 1.01 throws. NaN needs the finite
    // test, because its comparisons with the limits are false.
    if (!std::isfinite(value) || value < minimum || value > maximum)
        throw kfx::Exception(
            QString("The column \"%1\" holds %2, outside %3 to %4.")
                .arg(QString::fromUtf8(column), text.trimmed(), csv::number(minimum), csv::number(maximum))
                .toUtf8()
                .constData());
    return value;
}

int WaterObject::importCsvRow(const QStringList& fields, const QStringList& headerFields) {
    (void)headerFields;
    // Three shared fields plus the kind's own columns. Longer rows are accepted; shorter ones
    // throw before any field is read.
    const int needed = 3 + static_cast<int>(csvHeader().size());
    if (fields.size() < needed)
        throw kfx::Exception(QString("A %1 row needs %2 fields and has %3.")
                                 .arg(csvTypeText())
                                 .arg(needed)
                                 .arg(fields.size())
                                 .toUtf8()
                                 .constData());
    const QString rowName = fields.at(0);
    if (rowName.trimmed().isEmpty())
        throw kfx::Exception("A water regime row has no name.");
    const kfx::Color colour = csv::toColor(fields.at(2));
    // Must come before adoption, which compares this object's values with those of existing
    // entries.
    readCsvValues(fields);
    return adoptCsvRow(rowName, colour);
}

bool WaterObject::sameCsvValues(const WaterObject& existing) const {
    // The dry and aquiclude kinds have no values: name and colour decide, whatever the kind.
    (void)existing;
    return true;
}

// Returns 1 when a new entry has taken ownership of this object, which must therefore be allocated
// with new and no longer be deleted by the caller. On 0, or when there is no project, ownership
// stays with the caller.
int WaterObject::adoptCsvRow(const QString& rowName, const kfx::Color& colour) {
    auto* project = owningProjectAs<eng::Project>();
    if (!project)
        throw kfx::Exception("There is no project to import water regimes into.");
    QString free = rowName;
    // Each name tried is compared as well, not just the first. If a row's name is taken by an
    // entry of another colour, the modified name is looked up next; an entry there with equal
    // colour and values ends the import with 0, so importing the same row again adds no further
    // copy.
    while (WaterPhysicalDefinition* found = WaterPhysicalDefinition::findByName(*project, free)) {
        const kfx::Color* existingColour = found->color();
        // An entry without a colour never counts as equal, so the row goes on to another name.
        const bool sameColour = existingColour && existingColour->red() == colour.red() &&
                                existingColour->green() == colour.green() &&
                                existingColour->blue() == colour.blue();
        if (sameColour && found->waterObject() && sameCsvValues(*found->waterObject()))
            return 0;
        free = kfx::Application::modifiedName(free);
    }
    // Name, colour and the read-only flag are all set before the project receives the entry.
    setName(free);
    auto* entry = new WaterPhysicalDefinition(std::unique_ptr<WaterObject>(this));
    entry->setColor(std::make_unique<kfx::Color>(colour));
    entry->setReadOnly(false);
    project->addDefaultPhysicalDefinition(entry);
    return 1;
}

double WaterObject::installedWaterDatum() { return Project::newestWaterDatum(); }

// The entry's project takes precedence, then the one holding this object; with neither, the newest
// datum is the fallback.
double WaterObject::waterDatum() const {
    const Project* project = Project::holding(entry_);
    if (!project)
        project = Project::holding(this);
    return project ? project->waterDatum() : installedWaterDatum();
}

bool WaterObject::isOfReadOnlyEntry() const { return entry_ && entry_->isReadOnly(); }

} // namespace in2d
