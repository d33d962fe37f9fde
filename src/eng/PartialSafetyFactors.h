#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"
#include "kfx/part/Container.h"

#include <QString>
#include <map>
#include <vector>

namespace eng {

/// A named partial safety factor set: nine load factors by effect (neutral, unfavourable,
/// favourable) and category (permanent, variable, accidental), a material factor and two flags.
/// The project keeps the sets in its files; the analysis does not read their values.
class PartialSafetyFactors : public kfx::Object {
    KFX_OBJECT(PartialSafetyFactors, kfx::Object)
public:
    /// Each category's factor goes to its three effects; material 1.0, flags clear.
    PartialSafetyFactors(QString name, double permanent, double variable, double accidental);
    /// A set named "User" with factors 1.0.
    PartialSafetyFactors();
    /// The prototype constructor.
    explicit PartialSafetyFactors(int prototype);
    PartialSafetyFactors* create() const override { return new PartialSafetyFactors(); }

    ENG_XML_LEVEL

    static const char* const newEntryText;
    static const char* const deleteEntryText;
    static const char* const exportEntryText;
    static const char* const importEntryText;
    static const char* const manageEntryText;
    static const char* const noneText;
    static const char* const unityName;
    static const char* const userName;
    /// The number of entries the last addBuiltInSets left in its container.
    static int builtInCount;

    /// Appends the read-only "Unity" set. The selector's command texts are menu entries, never
    /// sets: they are not made into sets, so no project file holds them.
    static void addBuiltInSets(BaseContainer<PartialSafetyFactors>& sets);
    /// Drops the first builtInCount entries (deleting them), keeping the rest in order.
    static void removeBuiltInSets(BaseContainer<PartialSafetyFactors>& sets);
    /// True for a selector command text ("<New...>", "<Delete...>", "{Export...}", "{Import...}",
    /// "{Manage...}").
    static bool isCommandText(const QString& name);
    /// Deletes the entries named by a selector command, which files of earlier versions hold as
    /// sets, keeping the rest in order. Answers, for each earlier position, the position after
    /// the drop, or -1 for a dropped entry.
    static std::vector<int> dropCommandEntries(BaseContainer<PartialSafetyFactors>& sets);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(const bool& readOnly) { readOnly_ = readOnly; }
    QString factorSetName() const { return name_; }
    /// A load factor by effect (0 neutral, 1 unfavourable, 2 favourable) and category.
    double factor(int effect, int category) const { return factors_[effect][category]; }
    double material() const { return material_; }
    bool varyFavUnfav() const { return varyFavUnfav_; }

    int instanceNumber() const override;

private:
    kfx::XmlValues levelValues_;
    QString name_;
    double factors_[3][3] = {{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}};
    double material_ = 1.0;
    bool readOnly_ = false;
    bool varyFavUnfav_ = false;
};

} // namespace eng
