/*
 * Holds the product's file tags and works out from a file's tag which conversions it needs.
 * checkFileTag combines rules on the version numbers with exact matches against oldFileTags, while
 * installFileTag and supportedVersions pass the tags on to the framework. The texts and lists are
 * built on first use and stay unchanged afterwards.
 */
#include "product/FileTags.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/XmlIO.h"

namespace vireo {

const QString& currentFileTag() {
    static const QString tag = QStringLiteral("VIREO_file_V_3_6_1");
    return tag;
}

const QString& programVersion() {
    static const QString version = QStringLiteral("3.6.1");
    return version;
}

const QStringList& oldFileTags() {
    static const QStringList tags{"VIREO_file_V_3_1_a", "VIREO_file_V_1_0", "VIREO_file_V_1_0_0",
                                  "VIREO_file_V_1_0_1"};
    return tags;
}

// The last entry repeats the text of currentFileTag, so a new current tag must be added here too.
const QStringList& supportedFileTags() {
    static const QStringList tags{"VIREO_file_V_3_4_a", "VIREO_file_V_3_5_a", "VIREO_file_V_3_5_b",
                                  "VIREO_file_V_3_5_c", "VIREO_file_V_3_5_d", "VIREO_file_V_3_5_e",
                                  "VIREO_file_V_3_5_f", "VIREO_file_V_3_5_g", "VIREO_file_V_3_6_0",
                                  "VIREO_file_V_3_6_1"};
    return tags;
}

FileTagCheck checkFileTag(const QString& tag) {
    FileTagCheck check;
    const int at = tag.indexOf(QLatin1String("V_"));
    if (at < 0)
        return check;
    const QStringList parts = tag.mid(at + 2).split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return check;
    bool majorIsNumber = false;
    const int major = parts.at(0).toInt(&majorIsNumber);
    if (!majorIsNumber)
        return check;
    bool minorIsNumber = false;
    // "3_4_a" gives major 3 and minor 4; the third part plays no role in the number rules.
    int minor = parts.at(1).toInt(&minorIsNumber);
    if (!minorIsNumber)
        minor = 0;
    check.recognised = true;
    check.olderThanVersion3 = major < 3;
    if (major < 3 || (major == 3 && minor < 4))
        check.flags |= ConvertPlaneModel;
    if (major < 3 || (major == 3 && minor == 0))
        check.flags |= ConvertMaterials;
    // Matched to oldFileTags by index: a tag added there needs its flag at the same place here, or
    // the loop reads past the array.
    static const int tagFlags[] = {ConvertVersion3_1a, ConvertVersion1_0, ConvertVersion1_0_0,
                                   ConvertVersion1_0_1};
    for (int i = 0; i < oldFileTags().size(); ++i)
        if (tag == oldFileTags().at(i)) {
            // Adds to the bits set above: "VIREO_file_V_1_0" ends with 32 + 8 + 1 = 41 and
            // "VIREO_file_V_3_1_a" with 32 + 16 = 48.
            check.flags |= tagFlags[i];
            break;
        }
    // The closing underscore keeps a major version such as 10 from matching.
    check.version1 = tag.contains(QLatin1String("VIREO_file_V_1_"), Qt::CaseInsensitive);
    check.version1or2 = check.version1 || tag.contains(QLatin1String("VIREO_file_V_2_"), Qt::CaseInsensitive);
    return check;
}

void installFileTag() {
    kfx::Project::currentFileTag() = currentFileTag();
    QString& version = kfx::Application::versionText();
    // Empty text or "0" counts as not set; another version text is kept.
    if (version.isEmpty() || version == QLatin1String("0"))
        version = programVersion();
}

QList<kfx::SupportedVersion> supportedVersions() {
    QList<kfx::SupportedVersion> versions{{currentFileTag(), 0}};
    for (const QString& tag : supportedFileTags())
        versions.append({tag, 0});
    return versions;
}

} // namespace vireo
