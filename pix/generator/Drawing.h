#pragma once
// Drawing pieces shared by the pictures: the banner and sky, phone bodies, screens and keys.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QStringList>

namespace pix {

// The screen colour: what the idle preview shows too, so a pixel of rounding never shows.
inline const QColor kScreen(10, 13, 18);

struct Look {
    QColor light, dark, edge;  // body gradient from top to bottom, and its outline
    QColor key, keyText;
};

// The design backdrop: a yellow-orange banner with a film strip and the wordmark along the top,
// under it a light-blue sky that fades to white.
void drawBackdrop(QPainter& p, int width, int height);

QPainterPath roundedBody(const QRectF& r, qreal radius);
void drawBody(QPainter& p, const QPainterPath& body, const Look& look);
// The screen exactly on `screen`, inside a glass frame `frame` pixels wide.
void drawScreen(QPainter& p, const QRect& screen, int frame);
// A grid of keys filling `area`; `labels` are read row by row (empty: no labels).
void drawKeys(QPainter& p, const QRectF& area, int cols, int rows, const Look& look,
              const QStringList& labels = {}, qreal gap = 4);
void drawKey(QPainter& p, const QRectF& r, const Look& look, const QString& label = {});
// A round navigation key with its four arrows.
void drawPad(QPainter& p, const QPointF& centre, qreal radius, const Look& look);
// A slot for the earpiece or a speaker.
void drawSlot(QPainter& p, const QRectF& r);
// The model's name in small letters.
void drawCaption(QPainter& p, const QPointF& centre, const QString& text, const QColor& colour);

// The keypad's labels, 1 to #.
QStringList dialLabels();

}  // namespace pix
