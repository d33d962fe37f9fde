#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <utility>
#include <vector>

namespace eng {

class Zone;

/// Registers the prototype of every creatable engineering class, in a fixed order, and the
/// engineering settings under the level "eng". Runs before main; safe to call again.
void registerEngineeringClasses();
/// The class names registered, in registration order.
const QStringList& engineeringClassNames();

/// A table of (code, name) pairs for a choice list.
class CodeNames {
public:
    CodeNames(std::vector<std::pair<int, QString>> pairs, QString unknownName);
    /// The names in table order.
    QStringList names() const;
    /// The name of a code; the unknown name for a code not in the table.
    QString name(int code) const;
    /// The code of the first pair with the name; the current code when no pair has it.
    int code(const QString& name, int current) const;

private:
    std::vector<std::pair<int, QString>> pairs_;
    QString unknownName_;
};

/// Load categories: 0 "Permanent Load", 1 "Variable Load", 2 "Accidental Load".
const CodeNames& loadCategories();
/// Zone loading types: 0 "Favourable", 2 "Neutral", 1 "Unfavourable".
const CodeNames& loadingTypes();
/// Zone water boundary types: 1 "Insulated", 2 "Flux", 3 "Const", 4 "Zero diffusive flux".
const CodeNames& waterBoundaryTypes();

/// The entries of the partial-safety-factor set lists.
struct SafetyFactorEntries {
    static QString none() { return QStringLiteral("<None>"); }
    static QString unity() { return QStringLiteral("Unity"); }
    static QString user() { return QStringLiteral("User"); }
    /// The action entries that end a list, in order.
    static QStringList actions();
};

/// The kind names of the load cases and of a self-weight load.
struct LoadKindNames {
    static QString pointLoad() { return QStringLiteral("Point Load"); }
    static QString lineLoad() { return QStringLiteral("Line Load"); }
    static QString pressureLoad() { return QStringLiteral("Pressure Load"); }
    static QString selfWeightLoad() { return QStringLiteral("Self-weight Load"); }
};

/// The zones whose properties were copied from more than one possible source, and whether one
/// was added since the set was last cleared.
struct AmbiguousCopies {
    static std::set<Zone*>& zones();
    static bool& added();
    static void add(Zone* zone);
    static void clear();
};

} // namespace eng
