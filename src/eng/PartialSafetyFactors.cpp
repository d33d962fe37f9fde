/*
 * Holds named sets of partial safety factors and edits the container that lists them. The
 * attribute description ties a three by three factor table, a material factor, two flags and the
 * name to XML, and the tree pass applies what was read. Two static helpers rebuild a container in
 * place: one drops the built-in sets from its front, using the count addBuiltInSets left in a
 * shared static, the other deletes entries named like a selector command and reports how the
 * positions moved. addBuiltInSets therefore has to run before other sets are added and before
 * removeBuiltInSets.
 */
#include "eng/PartialSafetyFactors.h"

#include "kfx/object/XmlAttrib.h"

#include <atomic>
#include <vector>

namespace eng {

namespace {
const QString setsClass = QStringLiteral("eng::PartialSafetyFactors");
const QString setsTag = QStringLiteral("eng_PartialSafetyFactors");
} // namespace

// isCommandText compares set names with the five command texts, so changing one also changes which
// entries dropCommandEntries recognises in a file.
const char* const PartialSafetyFactors::newEntryText = "<New...>";
const char* const PartialSafetyFactors::deleteEntryText = "<Delete...>";
const char* const PartialSafetyFactors::exportEntryText = "{Export...}";
const char* const PartialSafetyFactors::importEntryText = "{Import...}";
const char* const PartialSafetyFactors::manageEntryText = "{Manage...}";
const char* const PartialSafetyFactors::noneText = "<None>";
const char* const PartialSafetyFactors::unityName = "Unity";
const char* const PartialSafetyFactors::userName = "User";
// One count for the whole program, not one per container: it describes the container last given to
// addBuiltInSets.
int PartialSafetyFactors::builtInCount = 0;

KFX_DEFINE_OBJECT(PartialSafetyFactors, kfx::Object)

void PartialSafetyFactors::describeAttributes(kfx::AttributeSet& lists) {
    using Flag = kfx::XmlAttributeDirect<PartialSafetyFactors, bool>;
    lists.xml.push_back(new Flag(&PartialSafetyFactors::readOnly_, "readOnly", setsTag));
    lists.xml.push_back(new Flag(&PartialSafetyFactors::varyFavUnfav_, "varyFavUnfav", setsTag));
    lists.xml.push_back(new kfx::XmlAttributeDirect<PartialSafetyFactors, QString>(
        &PartialSafetyFactors::name_, "name", setsTag));
    // The words stand in the index order of factors_, effects for the first index and categories
    // for the second. Reordering them would attach the values in existing files to other cells.
    static const char* const effects[] = {"Neutral", "Unfavourable", "Favourable"};
    static const char* const categories[] = {"Permanent", "Variable", "Accidental"};
    // The two loops make nine attributes; effect 1 with category 2, for example, is named
    // "Unfavourable Accidental" and bound to factors_[1][2].
    for (int effect = 0; effect < 3; ++effect)
        for (int category = 0; category < 3; ++category)
            lists.xml.push_back(
                (new kfx::XmlAttribute<PartialSafetyFactors, double>(
                     [effect, category](const PartialSafetyFactors& set) {
                         // The indices are captured by value because the lambdas outlive the loop
                         // variables.
                         return set.factors_[effect][category];
                     },
                     [effect, category](PartialSafetyFactors& set, const double& v) {
                         set.factors_[effect][category] = v;
                     },
                     QStringLiteral("%1 %2").arg(effects[effect], categories[category]), setsTag))
                    ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back((new kfx::XmlAttributeDirect<PartialSafetyFactors, double>(
                             &PartialSafetyFactors::material_, "material", setsTag))
                            ->ranged(kfx::ranges::factor()));
}

PartialSafetyFactors::PartialSafetyFactors(QString name, double permanent, double variable, double accidental)
    : name_(std::move(name)) {
    // Every effect row gets the same three numbers: with 1.35, 1.5 and 1.0 the permanent factor is
    // 1.35 whether the effect is neutral, unfavourable or favourable.
    for (auto& effect : factors_) {
        effect[0] = permanent;
        effect[1] = variable;
        effect[2] = accidental;
    }
}

PartialSafetyFactors::PartialSafetyFactors()
    : PartialSafetyFactors(QString::fromLatin1(userName), 1.0, 1.0, 1.0) {}

// The name stays empty here, and the factors keep the 1.0 of their member initialisers.
PartialSafetyFactors::PartialSafetyFactors(int prototype) : kfx::Object(prototype) {}

int PartialSafetyFactors::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QDomElement PartialSafetyFactors::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    return xml::wrap(document, kfx::Object::xmlElement(document, given, false), *this, setsClass,
                     staticXmlAttributes());
}

bool PartialSafetyFactors::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        xml::read(given, *this, setsClass, staticXmlAttributes(), levelValues_, reportUnknown);
    // Without an element for this level the base level is not read either.
    if (element.isNull())
        return false;
    return kfx::Object::readXml(element.firstChildElement(), reportUnknown);
}

void PartialSafetyFactors::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // What the element lacks keeps its value; a factor that is no number, or out of its range, is
        // refused.
        const auto name = levelValues_.find(QStringLiteral("name"));
        // The name comes from the values read, not from name_, so an element without one passes an
        // empty string.
        xml::applyFactorSet(read, *this, staticXmlAttributes(), levelValues_,
                            name == levelValues_.end() ? QString() : name->second);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, setsClass);
    }
    kfx::Object::enterTreePass(pass, read);
}

void PartialSafetyFactors::addBuiltInSets(BaseContainer<PartialSafetyFactors>& sets) {
    auto* unity = new PartialSafetyFactors(QString::fromLatin1(unityName), 1.0, 1.0, 1.0);
    unity->setReadOnly(true);
    // Added as any set is, so that the container's owner owns it as it does the sets read from a
    // file: a new project is saved in the form it is read back in.
    sets.add(unity);
    // Counts the whole container, not just the set added here: an empty container gives 1, while
    // one that already held two sets would give 3, and removeBuiltInSets would then drop all
    // three.
    builtInCount = static_cast<int>(sets.count());
}

void PartialSafetyFactors::removeBuiltInSets(BaseContainer<PartialSafetyFactors>& sets) {
    // A copy of the pointers, needed because clear() empties the container before the kept entries
    // go back in.
    const std::vector<PartialSafetyFactors*> all = sets.elements();
    // Clamped at both ends: a negative count would become a huge size_t, and one above the size
    // would run the loops past the copy. With count 1 and the entries Unity, A, B, Unity is
    // dropped and A and B move to positions 0 and 1.
    const std::size_t dropped =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(builtInCount, 0)), all.size());
    sets.clear();
    // The qualified call picks the base container's own add, even if the container is of a derived
    // class that has another.
    for (std::size_t i = dropped; i < all.size(); ++i)
        sets.BaseContainer<PartialSafetyFactors>::add(all[i]);
    // Nothing refers to the dropped entries any more.
    for (std::size_t i = 0; i < dropped; ++i)
        delete all[i];
}

bool PartialSafetyFactors::isCommandText(const QString& name) {
    // The match is exact and case-sensitive. "<None>" is not among the commands, so a set of that
    // name is kept.
    for (const char* command :
         {newEntryText, deleteEntryText, exportEntryText, importEntryText, manageEntryText})
        if (name == QLatin1String(command))
            return true;
    return false;
}

std::vector<int> PartialSafetyFactors::dropCommandEntries(BaseContainer<PartialSafetyFactors>& sets) {
    const std::vector<PartialSafetyFactors*> all = sets.elements();
    // Gets one answer per earlier entry, so a stored index can be translated: Unity, "<New...>", A
    // gives 0, -1, 1.
    std::vector<int> positions;
    std::vector<PartialSafetyFactors*> dropped;
    sets.clear();
    for (PartialSafetyFactors* set : all) {
        // A null entry has no name to test; it is kept and takes a position like any other.
        if (set && isCommandText(set->factorSetName())) {
            positions.push_back(-1);
            dropped.push_back(set);
            continue;
        }
        // The count before the add is the position the entry is about to take.
        positions.push_back(static_cast<int>(sets.count()));
        sets.BaseContainer<PartialSafetyFactors>::add(set);
    }
    for (PartialSafetyFactors* set : dropped)
        delete set;
    return positions;
}

} // namespace eng
