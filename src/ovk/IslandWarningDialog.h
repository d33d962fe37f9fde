#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace ovk {

/// Tells the engineer that an imported drawing holds closed outlines joined to nothing else, and
/// shows how connecting lines mend it. It offers no choice: OK closes it.
class IslandWarningDialog : public QDialog {
    Q_OBJECT
public:
    explicit IslandWarningDialog(QWidget* parent = nullptr);

    /// The picture of an unjoined drawing beside the same drawing joined by lines (340 x 240).
    static QPixmap islandsPicture();

    QLabel* image = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* pushButton = nullptr;
};

} // namespace ovk
