#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace dlo {

class Solid;

/// Where the face key of a solid's report section puts its marks, in pixels of the key image (x
/// to the right, y downwards). The picture of the solid is drawn box × box pixels with its
/// top-left corner at (margin, margin) on a white canvas × canvas image; every face gets its
/// letter and the symbols of its normal force, shear force and moment, turned by its angle about
/// its mid point.
struct FaceKeyLayout {
    struct Face {
        QString name;
        QPointF mid;
        /// Degrees, clockwise on the image.
        double angle = 0.0;
        /// The moment arrow's head on the positive side (the face's moment total is positive).
        bool momentPositive = false;
    };
    static constexpr double margin = 35.0;
    double box = 130.0;
    double canvas = 200.0;
    /// The vertices on the canvas.
    std::vector<QPointF> vertices;
    std::vector<Face> faces;
    bool showNormal = true;
    bool showShear = true;
    bool showMoment = true;
};

/// The face key's layout from the vertices' places in the solid's picture, each normalised to 0 … 1
/// (x to the right, y upwards). Vertices closer than 30 pixels in the 130-pixel box enlarge the
/// picture up to three times so that their letters stay apart.
FaceKeyLayout faceKeyLayout(const Solid& solid, const std::vector<QPointF>& normalised);

} // namespace dlo
