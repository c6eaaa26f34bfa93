#pragma once
// The main window's client area: white, with the background picture drawn unscaled from the
// top-left corner and cut off at the edges.
#include <QPixmap>
#include <QWidget>

namespace vt {

class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent = nullptr);
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap picture_;
};

}  // namespace vt
