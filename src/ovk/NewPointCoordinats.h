#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace geometry {
class Point;
}

namespace Ui {

/// The dialog in which the user types the coordinates of a point, x and y in the display length
/// unit. The point it is given is shown rounded to the shared number of decimals; what the user
/// types is taken as typed.
class NewPointCoordinats : public QDialog {
    Q_OBJECT
public:
    explicit NewPointCoordinats(QWidget* parent);
    static void setDecimals(int decimals);
    static int decimals();
    /// Shows the point (null does nothing).
    void setPoint(geometry::Point* point);
    bool isAccepted() const { return accepted_; }
    QLineEdit* field(int i) const { return fields_[i]; }

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    geometry::Point* point_ = nullptr;
    QLineEdit* fields_[3] = {};
    double x_ = 0.0, y_ = 0.0, z_ = 0.0;
    bool accepted_ = false;
};

} // namespace Ui
