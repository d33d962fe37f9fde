/*
 * Prepares what the user sees first: the reading direction of the stored language and the splash
 * screen. The splash takes its picture as an argument, so drawing it and showing it are separate
 * steps.
 */
#include "ovk/StartUp.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"

#include <QApplication>
#include <QBitmap>
#include <QFont>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>
#include <QWidget>

namespace ovk {

// The whole code is compared, so "ar" gives right to left while "ar_EG" gives left to right.
Qt::LayoutDirection languageDirection(const QString& language) {
    return language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
}

void applyLanguageDirection() {
    // Read before the new direction is set, as the comparison below needs the old value.
    const Qt::LayoutDirection before = QApplication::layoutDirection();
    const QWidgetList widgets = QApplication::allWidgets();
    kfx::Settings* settings = kfx::Settings::instance();
    const Qt::LayoutDirection direction =
        languageDirection(settings ? settings->language() : QStringLiteral("en"));
    QApplication::setLayoutDirection(direction);
    if (direction == before)
        return;
    for (QWidget* widget : widgets)
        widget->setLayoutDirection(direction);
}

QPixmap splashPicture() {
    QPixmap picture(480, 280);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap mark(QStringLiteral(":format/vireoLogo.png"));
    if (!mark.isNull())
        painter.drawPixmap(QRect(32, 40, 96, 96), mark);
    QFont title = painter.font();
    title.setPointSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0x1f, 0x3a, 0x5f));
    // Keeps what follows the last colon: "Maker: Product" gives "Product", and a name without a
    // colon stays whole.
    const QString name = kfx::Application::displayName().section(QLatin1Char(':'), -1).trimmed();
    painter.drawText(QRect(150, 40, 310, 96), Qt::AlignLeft | Qt::AlignVCenter,
                     name.isEmpty() ? QStringLiteral("VIREO") : name);
    const QPixmap maker(QStringLiteral(":format/corvaneLogo.png"));
    if (!maker.isNull())
        painter.drawPixmap(QRect(40, 160, 400, 32), maker);
    painter.setPen(QColor(0x9a, 0xa5, 0xb1));
    // A one-pixel outline reaches one pixel past the rectangle's size, so 479 by 279 puts the
    // right and bottom edges on the last pixels of the 480 by 280 picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

std::unique_ptr<QSplashScreen> makeSplash(const QPixmap& picture, bool show) {
    if (picture.isNull())
        return nullptr;
    auto splash = std::make_unique<QSplashScreen>(picture, Qt::WindowStaysOnTopHint);
    splash->setFixedSize(picture.size());
    if (picture.hasAlphaChannel())
        splash->setMask(picture.mask());
    if (show)
        splash->show();
    // With the splash as context the timer is dropped if the splash is destroyed earlier. Closing
    // just hides it; the returned pointer still owns it.
    QTimer::singleShot(2000, splash.get(), &QWidget::close);
    splash->showMessage(kfx::Application::splashVersionText(),
                        Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, Qt::black);
    // Paints at once, without waiting for the event loop to run.
    splash->repaint();
    return splash;
}

} // namespace ovk
