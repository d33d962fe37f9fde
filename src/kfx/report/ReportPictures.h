#pragma once

#include <QString>

namespace kfx {

class Color;
class Object;
class Project;

/// The pictures a report shows: the swatch of a material or regime, the free-body picture of a
/// moving block, and the model as the front view shows it. Drawing them needs the toolkit's
/// imaging (and, for the view, a renderer), which the model does not link: the program installs a
/// provider at start-up. Without one every request answers NoProvider and the report says that no
/// picture was made.
class ReportPictures {
public:
    enum class Result {
        /// The picture was saved to the file.
        Saved,
        /// Nothing here draws pictures of that kind; the file was not touched.
        NoProvider,
        /// The picture could not be made or saved; an older file of that name is left as it was.
        Failed,
    };

    virtual ~ReportPictures() = default;

    /// A size × size PNG swatch of the colour.
    virtual Result saveSwatch(const Color& colour, int size, const QString& fileName);
    /// The free-body picture of a block of the collapse mechanism, as PNG.
    virtual Result saveFreeBody(const Object& block, const QString& fileName);
    /// The model in the front view, zoomed to everything and out one step, cropped to the drawing
    /// and fitted into width × height pixels, as PNG. Asked of the project's interface.
    virtual Result saveSolvedView(Project& project, int width, int height, const QString& fileName);

    /// Writes bytes to a file in one step: the file is replaced only once the new bytes are all
    /// written. False when they could not be.
    static bool saveBytes(const QByteArray& bytes, const QString& fileName);
};

} // namespace kfx
