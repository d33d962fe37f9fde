#pragma once

#include "kfx/object/XmlIO.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vireo {

/// The bits of the conversion of an older project file; each names the rules it turns on.
enum ConversionFlag : int {
    /// "VIREO_file_V_1_0": design factors in the load cases, materials inside the zones.
    ConvertVersion1_0 = 1,
    /// "VIREO_file_V_1_0_0": design factors in the load cases.
    ConvertVersion1_0_0 = 2,
    /// "VIREO_file_V_1_0_1": no rule of its own.
    ConvertVersion1_0_1 = 4,
    /// Before 3.1: materials and attached loads in their older places.
    ConvertMaterials = 8,
    /// "VIREO_file_V_3_1_a": attached loads in their older place.
    ConvertVersion3_1a = 16,
    /// Before 3.4: the plane model's parts as separate levels.
    ConvertPlaneModel = 32,
};

/// The file tag this program writes: "VIREO_file_V_3_6_1".
const QString& currentFileTag();
/// The program version the tag stands for: "3.6.1".
const QString& programVersion();
/// The tags of older files that select rules of their own, in the order they are compared.
const QStringList& oldFileTags();
/// The tags this program reads as its own, oldest first, ending with the current tag.
const QStringList& supportedFileTags();

/// What the tag of an opened file asks for.
struct FileTagCheck {
    /// Conversion bits (ConversionFlag); 0 when the file needs no conversion.
    int flags = 0;
    /// False when the tag holds no version this program can read numbers from: nothing is decided.
    bool recognised = false;
    /// Major version below 3.
    bool olderThanVersion3 = false;
    /// The tag names version 1 (any letter case), or version 1 or 2.
    bool version1 = false;
    bool version1or2 = false;
};

/// Decides the conversion of a file by its root tag: the version after the first "V_", its first
/// two "_"-separated parts read as major and minor (a part that is not a number counts as 0). A
/// tag without "V_", with fewer than two parts after it or with a major part that is not a number
/// is not recognised and asks for no conversion.
FileTagCheck checkFileTag(const QString& tag);

/// Makes the product's tag the one files are written with and sets the program version when no
/// application set one. Called once at start-up.
void installFileTag();
/// The versions a file this program writes declares it readable by: the current tag (as the
/// framework gives it), then every supported tag, each with compatibility 0.
QList<kfx::SupportedVersion> supportedVersions();

} // namespace vireo
