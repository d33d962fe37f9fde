#pragma once

#include <QString>

class QColor;

namespace kfx {

/// A colour of the model: red, green, blue and alpha as integers, meant to lie in 0..255 (nothing
/// clamps them). Text form "r, g, b, a"; packed form 0xRRGGBBAA.
class Color {
public:
    /// Opaque black.
    Color() = default;
    Color(const int& red, const int& green, const int& blue, const int& alpha);
    /// From the packed form 0xRRGGBBAA, red in the most significant byte.
    explicit Color(const unsigned int& packed);

    /// The toolkit colour of the four components. A template so that the model library needs
    /// only the declaration of QColor; callers include <QColor>.
    template <class C = QColor> C toQColor() const { return C(red_, green_, blue_, alpha_); }
    /// The colour of a toolkit colour.
    template <class C = QColor> static Color fromQColor(const C& color) {
        return Color(color.red(), color.green(), color.blue(), color.alpha());
    }

    /// The packed form 0xRRGGBBAA; 0 when a component out of 0..255 makes it overflow 32 bits.
    unsigned int toHex() const;
    /// "red, green, blue, alpha" in decimal, as written to project files.
    QString toString() const;
    /// Reads the text form: comma-separated parts set red, green, blue and alpha in turn (a part
    /// that is not a number gives 0, missing parts leave their component); an empty text gives
    /// (0, 0, 0, 0).
    void fromString(const QString& text);
    /// The rainbow colour of a value: 0 to 2 sweep red, yellow, green, cyan, blue, magenta and
    /// back towards red; the sign is ignored; larger magnitudes and NaN give opaque black.
    void setFromValue(double value);

    /// Component 0 red, 1 green, 2 blue, 3 alpha; throws kfx::Exception for any other index.
    int& operator[](const unsigned int& index);
    const int& operator[](const unsigned int& index) const;

    int red() const { return red_; }
    int green() const { return green_; }
    int blue() const { return blue_; }
    int alpha() const { return alpha_; }
    void setRed(const int& value) { red_ = value; }
    void setGreen(const int& value) { green_ = value; }
    void setBlue(const int& value) { blue_ = value; }
    void setAlpha(const int& value) { alpha_ = value; }

    bool operator==(const Color& other) const = default;

    /// RGB to HSL, every channel in 0..1, the hue as a fraction of the full circle.
    static void rgbToHsl(double r, double g, double b, double& h, double& s, double& l);
    /// HSL to RGB, every channel in 0..1.
    static void hslToRgb(double h, double s, double l, double& r, double& g, double& b);
    /// One RGB channel of the HSL conversion.
    static double hueToRgb(double p, double q, double t);

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int alpha_ = 255;
};

} // namespace kfx
