#pragma once

#include <QPixmap>
#include <QString>
#include <Qt>

#include <memory>

class QSplashScreen;

namespace ovk {

/// The layout direction a language reads in: right to left for Arabic ("ar", exactly as stored),
/// left to right for every other language.
Qt::LayoutDirection languageDirection(const QString& language);

/// Gives the application the layout direction of the stored language ("en" when none is stored);
/// when that changes the direction, every existing widget takes the new one.
void applyLanguageDirection();

/// The picture of the splash screen: the product's mark and name on white, with room at the
/// foot for the version line.
QPixmap splashPicture();

/// The splash screen of an interactive start: the picture at its own fixed size, on top of other
/// windows, with the version line (kfx::Application::splashVersionText) centred at its foot in
/// black. It is shown only when `show` is true (not in execute, self-test or silent runs), and it
/// closes itself 2000 ms after it was made. The caller keeps it until the program ends.
std::unique_ptr<QSplashScreen> makeSplash(const QPixmap& picture, bool show);

} // namespace ovk
