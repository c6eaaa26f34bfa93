/*
 * Paints the picture pieces with QPainter: the backdrop with its banner, sky and wordmark, and the
 * parts the phone drawings combine, such as bodies, screens, keys, pads, slots and captions. Every
 * exported painting function that changes the pen, brush, font or hints brackets that with save
 * and restore, so callers can chain them in any order. Later calls paint over earlier ones.
 */
#include "Drawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>

namespace pix {

namespace {

// One band of film: dark, with a row of sprocket holes.
void drawFilmStrip(QPainter& p, qreal top, qreal height, int width)
{
    p.fillRect(QRectF(0, top, width, height), QColor(38, 30, 24));
    // Holes are half the band high. For a 12 px band the holes are 7.2 by 6, set 3 px down, one
    // every 13.2 px starting at x = 6.
    const qreal hole = height * 0.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 190));
    for (qreal x = 6; x < width; x += hole * 2.2)
        p.drawRoundedRect(QRectF(x, top + (height - hole) / 2, hole * 1.2, hole), 1.5, 1.5);
}

}  // namespace

void drawBackdrop(QPainter& p, int width, int height)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, width, height), Qt::white);

    // The sky under the banner: light blue fading to white.
    const int bannerBottom = 66;
    // The gradient runs from y 66 to 430 and pads with white below 430, while the fill reaches the
    // full height.
    QLinearGradient sky(0, bannerBottom, 0, 430);
    sky.setColorAt(0, QColor(150, 206, 244));
    sky.setColorAt(0.55, QColor(206, 233, 251));
    sky.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, bannerBottom, width, height - bannerBottom), sky);
    // A few soft clouds.
    p.setPen(Qt::NoPen);
    for (const QRectF& c : {QRectF(30, 120, 120, 30), QRectF(70, 108, 80, 34), QRectF(560, 140, 150, 34),
                            QRectF(600, 126, 90, 36), QRectF(380, 96, 90, 22)}) {
        // Each cloud's gradient has a radius of half the ellipse's width and fades from white at
        // alpha 200 in the centre to clear.
        QRadialGradient g(c.center(), c.width() / 2);
        g.setColorAt(0, QColor(255, 255, 255, 200));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawEllipse(c);
    }

    // The banner: yellow-orange, a film strip along its top and bottom edges.
    QLinearGradient banner(0, 0, 0, bannerBottom);
    banner.setColorAt(0, QColor(255, 205, 40));
    banner.setColorAt(1, QColor(247, 148, 29));
    p.fillRect(QRect(0, 0, width, bannerBottom), banner);
    // The two bands lie from y 0 to 12 and from 54 to 66, just inside the banner's top and bottom.
    drawFilmStrip(p, 0, 12, width);
    drawFilmStrip(p, bannerBottom - 12, 12, width);
    // Film frames fading out towards the right of the banner.
    for (int i = 0; i < 6; ++i) {
        // Frames step left every 46 px from width - 40. Pen alpha falls from 70 to 20 and fill
        // alpha from 50 to 15, so the leftmost frame is the faintest.
        const qreal x = width - 40 - i * 46;
        p.setPen(QPen(QColor(120, 60, 0, 70 - i * 10), 2));
        p.setBrush(QColor(255, 240, 200, 50 - i * 7));
        p.drawRoundedRect(QRectF(x, 17, 38, 32), 3, 3);
    }
    // A 6 px band that darkens the sky just under the banner's edge.
    QLinearGradient shade(0, bannerBottom, 0, bannerBottom + 6);
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, bannerBottom, width, 6), shade);

    // The maker's wordmark at the left of the banner.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(25);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    const QRectF mark(8, 14, 124, 38);
    p.setPen(QColor(255, 246, 214));
    // The light copy, 1.5 px down and right, is drawn first; the dark text over it leaves the copy
    // showing as a highlight.
    p.drawText(mark.translated(1.5, 1.5), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Torvane"));
    p.setPen(QColor(128, 38, 0));
    p.drawText(mark, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Torvane"));
    p.restore();
}

QPainterPath roundedBody(const QRectF& r, qreal radius)
{
    QPainterPath path;
    // The same absolute radius on both axes.
    path.addRoundedRect(r, radius, radius);
    return path;
}

void drawBody(QPainter& p, const QPainterPath& body, const Look& look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = body.boundingRect();
    // A soft shadow to the lower right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 35));
    // The shadow is the body's own outline moved 5 right and 6 down. It is drawn before the body,
    // so only the offset part shows.
    p.drawPath(body.translated(5, 6));
    // A diagonal gradient over the bounding box, from light at the top left to dark at the bottom
    // right.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, look.light);
    g.setColorAt(1, look.dark);
    p.setBrush(g);
    p.setPen(QPen(look.edge, 2));
    p.drawPath(body);
    p.restore();
}

void drawScreen(QPainter& p, const QRect& screen, int frame)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A frame of 8 grows the screen rectangle by 8 on each side, and the corner radius is also 8.
    const QRectF glass = QRectF(screen).adjusted(-frame, -frame, frame, frame);
    QLinearGradient g(glass.topLeft(), glass.bottomLeft());
    g.setColorAt(0, QColor(92, 102, 116));
    g.setColorAt(1, QColor(62, 70, 82));
    p.setPen(QPen(QColor(30, 34, 40), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(glass, frame, frame);
    // Antialiasing is off, so the fill covers exactly the pixels of `screen` with kScreen and
    // leaves no blended edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(screen, kScreen);
    p.restore();
}

void drawKey(QPainter& p, const QRectF& r, const Look& look, const QString& label)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, look.key.lighter(125));
    g.setColorAt(1, look.key.darker(112));
    p.setPen(QPen(look.key.darker(150), 1));
    p.setBrush(g);
    // 30% of the shorter side: a 40 by 20 key gets a radius of 6.
    const qreal radius = qMin(r.width(), r.height()) * 0.3;
    p.drawRoundedRect(r, radius, radius);
    if (!label.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // 55% of the height, capped at 13 and never below 7: height 20 gives 11 px, and height 10
        // gives 5.5, truncated to 5 and raised to 7.
        f.setPixelSize(qMax(7, int(qMin(r.height() * 0.55, 13.0))));
        f.setBold(true);
        p.setFont(f);
        p.setPen(look.keyText);
        p.drawText(r, Qt::AlignCenter, label);
    }
    p.restore();
}

void drawKeys(QPainter& p, const QRectF& area, int cols, int rows, const Look& look,
              const QStringList& labels, qreal gap)
{
    // A 100 px area with 3 columns and a gap of 4 gives (100 - 8) / 3, about 30.7 px per key.
    const qreal w = (area.width() - gap * (cols - 1)) / cols;
    const qreal h = (area.height() - gap * (rows - 1)) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int i = row * cols + col;
            drawKey(p, QRectF(area.left() + col * (w + gap), area.top() + row * (h + gap), w, h), look,
                    i < labels.size() ? labels[i] : QString());
        }
    }
}

void drawPad(QPainter& p, const QPointF& centre, qreal radius, const Look& look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre moves up-left by 0.3 r and the radius grows to 1.4 r, which lights the
    // upper left.
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    g.setColorAt(0, look.key.lighter(140));
    g.setColorAt(1, look.key.darker(120));
    p.setPen(QPen(look.key.darker(160), 1.2));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(look.keyText);
    p.setPen(Qt::NoPen);
    // a sets the arrow size and d its distance from the centre. A radius of 20 gives a = 4.4 and d
    // = 13.6, with the tip 15.8 above the centre.
    const qreal a = radius * 0.22, d = radius * 0.68;
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(centre);
        // Each 90-degree turn copies the upward arrow, giving up, right, down and left; save and
        // restore keep the turns from adding up.
        p.rotate(90 * i);
        p.drawPolygon(QPolygonF({QPointF(0, -d - a * 0.5), QPointF(-a, -d + a * 0.6), QPointF(a, -d + a * 0.6)}));
        p.restore();
    }
    p.setBrush(look.key);
    p.setPen(QPen(look.key.darker(150), 1));
    p.drawEllipse(centre, radius * 0.36, radius * 0.36);
    p.restore();
}

void drawSlot(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 44));
    // A corner radius of half the height makes both ends fully round.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.restore();
}

void drawCaption(QPainter& p, const QPointF& centre, const QString& text, const QColor& colour)
{
    p.save();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(f);
    p.setPen(colour);
    // The text is centred in a 120 by 16 box around `centre`.
    p.drawText(QRectF(centre.x() - 60, centre.y() - 8, 120, 16), Qt::AlignCenter, text);
    p.restore();
}

QStringList dialLabels()
{
    // In the order 1 to 9, *, 0, #, which drawKeys reads row by row into a 3 by 4 grid.
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("*"), QStringLiteral("0"), QStringLiteral("#")};
}

}  // namespace pix
