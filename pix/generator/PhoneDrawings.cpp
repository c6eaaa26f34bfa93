// The eleven phones, each drawn around its screen rectangle (in pixels of the client area).
#include "PhoneDrawings.h"

#include "Drawing.h"

#include "core/Phones.h"

#include <QtMath>
#include <array>

namespace pix {

namespace {

// Each Look gives the body's light and dark gradient colours, its edge, then the key and key-text
// colours.
const Look kSilver{QColor(232, 234, 238), QColor(150, 156, 166), QColor(96, 100, 110),
                   QColor(214, 218, 226), QColor(40, 44, 52)};
const Look kCharcoal{QColor(104, 108, 116), QColor(40, 42, 48), QColor(20, 20, 24),
                     QColor(196, 200, 208), QColor(30, 30, 36)};
const Look kBlue{QColor(176, 196, 226), QColor(70, 92, 136), QColor(40, 52, 80),
                 QColor(224, 230, 240), QColor(30, 40, 70)};
const Look kBronze{QColor(120, 96, 70), QColor(36, 28, 22), QColor(20, 16, 12),
                   QColor(206, 224, 140), QColor(40, 44, 20)};
const Look kOlive{QColor(150, 160, 150), QColor(60, 70, 66), QColor(30, 36, 34),
                  QColor(206, 210, 200), QColor(30, 34, 30)};
// The reverse of the others: dark keys with light labels.
const Look kRed{QColor(210, 60, 50), QColor(110, 20, 20), QColor(60, 10, 10),
                QColor(46, 46, 50), QColor(235, 235, 235)};

// QRect::bottom() is top + height - 1, so bottom() + 1 is the first row under the screen. A screen
// at top 100 and 200 high gives y = 300 + dy.
QPointF centreBelow(const QRect& s, qreal dy)
{
    return QPointF(s.left() + s.width() / 2.0, s.bottom() + 1 + dy);
}

// The row under the screen of a candybar: two soft keys, the navigation key, call and end.
void drawNavRow(QPainter& p, const QRect& s, qreal top, qreal padRadius, const Look& look)
{
    // This works out to y = top + padRadius, so the pad's top edge touches `top`.
    const QPointF c = centreBelow(s, top - s.bottom() - 1 + padRadius);
    // The side keys are 26% of the screen width, set against its left and right edges.
    const qreal side = s.width() * 0.26;
    drawKey(p, QRectF(s.left() + 2, top + 2, side, padRadius * 0.8), look);
    drawKey(p, QRectF(s.right() - 1 - side, top + 2, side, padRadius * 0.8), look);
    // Call and end keys use copies of the look with the key colour changed to green and red. They
    // sit below the soft keys, at top + 1.1 r.
    drawKey(p, QRectF(s.left() + 2, top + padRadius * 1.1, side, padRadius * 0.8), {look.light, look.dark, look.edge, QColor(90, 190, 90), look.keyText});
    drawKey(p, QRectF(s.right() - 1 - side, top + padRadius * 1.1, side, padRadius * 0.8), {look.light, look.dark, look.edge, QColor(220, 80, 70), look.keyText});
    // The pad is drawn last, so it lies on top wherever it meets the side keys.
    drawPad(p, c, padRadius, look);
}

// A bar phone: the body around the screen, the navigation row and the keypad below.
void drawBar(QPainter& p, const QRect& s, const Look& look, const QString& caption, qreal side,
             qreal above, qreal bottom, qreal radius)
{
    // The body reaches `side` past each side of the screen and `above` over its top, and it ends
    // at the fixed y `bottom`.
    const QRectF body(s.left() - side, s.top() - above, s.width() + 2 * side, bottom - (s.top() - above));
    drawBody(p, roundedBody(body, radius), look);
    drawSlot(p, QRectF(s.center().x() - 22, s.top() - above + 16, 44, 5));
    // Light bodies take the edge colour for the caption and dark ones a lightened body colour.
    // kSilver's light colour is above 160 in lightness and takes its edge; kCharcoal's, about 110,
    // does not.
    drawCaption(p, QPointF(s.center().x(), s.top() - 18), caption, look.light.lightness() > 160 ? look.edge : look.light.lighter(160));
    drawScreen(p, s, 8);
    const qreal navTop = s.bottom() + 16;
    drawNavRow(p, s, navTop, 22, look);
    // The keypad starts 52 below the navigation row's top and ends at bottom - 14, since navTop +
    // 52 + (bottom - navTop - 66) = bottom - 14.
    drawKeys(p, QRectF(s.left() + 6, navTop + 52, s.width() - 12, bottom - navTop - 66), 3, 4, look, dialLabels());
}

void draw3230(QPainter& p, const QRect& s, const QString& label)
{
    // Silver, 32 px on each side, 62 above the screen, down to y 592, with a corner radius of 40.
    drawBar(p, s, kSilver, label, 32, 62, 592, 40);
}

void draw6630(QPainter& p, const QRect& s, const QString& label)
{
    // Darker top, squarer body.
    drawBar(p, s, kCharcoal, label, 30, 70, 596, 18);
}

void draw3650(QPainter& p, const QRect& s, const QString& label)
{
    // The body runs down to y 595 with a corner radius of 56.
    const QRectF body(s.left() - 30, s.top() - 60, s.width() + 60, 595 - (s.top() - 60));
    drawBody(p, roundedBody(body, 56), kBlue);
    drawSlot(p, QRectF(s.center().x() - 22, body.top() + 16, 44, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 18), label, QColor(235, 240, 250));
    drawScreen(p, s, 8);
    drawNavRow(p, s, s.bottom() + 14, 20, kBlue);
    // The round dial: twelve keys on a ring.
    const QPointF c = centreBelow(s, 116);
    const QStringList labels = dialLabels();
    for (int i = 0; i < 12; ++i) {
        // The keys start at -90 degrees, the top, and step 30 degrees. With y growing downwards
        // that runs clockwise, so "1" sits at the top and "#" just left of it.
        const qreal a = qDegreesToRadians(-90.0 + i * 30.0);
        // A horizontal radius of 50 and a vertical one of 48 make a slightly flattened ring.
        const QPointF k = c + QPointF(std::cos(a) * 50, std::sin(a) * 48);
        drawKey(p, QRectF(k.x() - 12, k.y() - 10, 24, 20), kBlue, labels[i]);
    }
}

void draw6260(QPainter& p, const QRect& s, const QString& label)
{
    // A fold: the upper half holds the screen, a hinge, the keypad half below.
    const qreal hinge = s.bottom() + 36;
    const QRectF upper(s.left() - 28, s.top() - 56, s.width() + 56, hinge - (s.top() - 56));
    // The lower half is inset 4 on each side, starts 12 below the hinge line and runs down to y
    // 592.
    const QRectF lower(upper.left() + 4, hinge + 12, upper.width() - 8, 592 - hinge - 12);
    // Lower half first, then the hinge bar, then the upper half, so the upper half covers the
    // bar's top.
    drawBody(p, roundedBody(lower, 24), kCharcoal);
    drawBody(p, roundedBody(QRectF(upper.left() + 10, hinge - 6, upper.width() - 20, 24), 10), kSilver);
    drawBody(p, roundedBody(upper, 24), kCharcoal);
    drawSlot(p, QRectF(s.center().x() - 22, upper.top() + 14, 44, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 18), label, QColor(210, 214, 222));
    drawScreen(p, s, 8);
    drawNavRow(p, s, hinge + 20, 18, kCharcoal);
    // The keypad ends at hinge + 64 + (592 - hinge - 76) = 580.
    drawKeys(p, QRectF(lower.left() + 16, hinge + 64, lower.width() - 32, 592 - hinge - 76), 3, 4, kCharcoal,
             dialLabels());
}

void draw6600(QPainter& p, const QRect& s, const QString& label)
{
    // A rounded, soap-like body; the keys follow its curve.
    const QRectF body(s.left() - 48, s.top() - 72, s.width() + 96, 594 - (s.top() - 72));
    QPainterPath path;
    // The x radius is 90 and the y radius 70, a shape roundedBody cannot make with its single
    // radius.
    path.addRoundedRect(body, 90, 70);
    drawBody(p, path, kBlue);
    drawSlot(p, QRectF(s.center().x() - 22, body.top() + 22, 44, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 20), label, QColor(235, 240, 250));
    drawScreen(p, s, 9);
    drawNavRow(p, s, s.bottom() + 16, 20, kBlue);
    const QStringList labels = dialLabels();
    const qreal w = 44, h = 20;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Three 44 px keys with 6 px gaps span 144 px, from centre - 72 to centre + 72.
            const qreal x = s.center().x() - 1.5 * w - 6 + col * (w + 6);
            // The side columns sit 5 px higher than the middle one, so each row bends.
            const qreal y = s.bottom() + 72 + row * (h + 6) + (col == 1 ? 0 : -5);
            drawKey(p, QRectF(x, y, w, h), kBlue, labels[row * 3 + col]);
        }
    }
}

void draw7610(QPainter& p, const QRect& s, const QString& label)
{
    // Flowing sides and a keypad of curved columns.
    const qreal top = s.top() - 62, bottom = 594;
    const qreal l = s.left() - 34, r = s.right() + 35;
    // The outline runs clockwise from the top left: a straight top, the right side down as curves,
    // a rounded bottom, then the left side back up, mirrored.
    QPainterPath path;
    path.moveTo(l + 30, top);
    path.lineTo(r - 40, top);
    path.quadTo(r, top, r, top + 50);
    path.cubicTo(r + 10, top + 200, r - 30, bottom - 120, r - 12, bottom - 30);
    path.quadTo(r - 12, bottom, r - 50, bottom);
    path.lineTo(l + 50, bottom);
    path.quadTo(l + 12, bottom, l + 12, bottom - 30);
    path.cubicTo(l + 30, bottom - 120, l - 10, top + 200, l, top + 50);
    path.quadTo(l, top, l + 30, top);
    drawBody(p, path, kBronze);
    drawSlot(p, QRectF(s.center().x() - 22, top + 16, 44, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 18), label, QColor(214, 230, 150));
    drawScreen(p, s, 8);
    drawNavRow(p, s, s.bottom() + 14, 20, kBronze);
    const QStringList labels = dialLabels();
    const QPointF c = centreBelow(s, 118);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.save();
            // Keys are laid around c in columns 50 apart, with rows at -37.5, -12.5, 12.5 and
            // 37.5.
            p.translate(c + QPointF((col - 1) * 50, (row - 1.5) * 25));
            // The left column turns -14 degrees, the right +14, and the middle stays level. Each
            // key is drawn around the moved origin, and save and restore keep one key's move and
            // turn from reaching the next.
            p.rotate((col - 1) * 14.0);
            drawKey(p, QRectF(-20, -10, 40, 20), kBronze, labels[row * 3 + col]);
            p.restore();
        }
    }
}

void draw9500(QPainter& p, const QRect& s, const QString& label)
{
    // The communicator opened: the lid with the wide screen, the keyboard below.
    const QRectF lid(s.left() - 27, s.top() - 32, s.width() + 54, s.height() + 58);
    // The base starts 10 px below the lid, reaches 10 px wider on each side and is 140 high.
    const QRectF base(lid.left() - 10, lid.bottom() + 10, lid.width() + 20, 140);
    // Base first, then the hinge strip, then the lid on top.
    drawBody(p, roundedBody(base, 16), kSilver);
    drawBody(p, roundedBody(QRectF(lid.left() + 20, lid.bottom() - 4, lid.width() - 40, 18), 8), kCharcoal);
    drawBody(p, roundedBody(lid, 16), kSilver);
    drawCaption(p, QPointF(lid.center().x(), lid.top() + 14), label, kSilver.edge);
    drawScreen(p, s, 7);
    const qreal top = base.top() + 14;
    const QRectF keys(base.left() + 16, top, base.width() - 32, 112);
    // 36 labels fill 12 columns by 3 rows; with a gap of 3, each row is (84 - 6) / 3 = 26 high.
    drawKeys(p, QRectF(keys.left(), keys.top(), keys.width(), 84), 12, 3, kSilver,
             {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "<", "\u21b5",
              "A", "S", "D", "F", "G", "H", "J", "K", "L", "'", "?", "@",
              "Z", "X", "C", "V", "B", "N", "M", ",", ".", "-", "\u2191", "\u2193"},
             3);
    // A bottom row at keys.top() + 90: a 60 px key at each end and between them one key
    // keys.width() - 132 wide, leaving 6 px gaps.
    drawKey(p, QRectF(keys.left(), keys.top() + 90, 60, 24), kSilver);
    drawKey(p, QRectF(keys.left() + 66, keys.top() + 90, keys.width() - 132, 24), kSilver);
    drawKey(p, QRectF(keys.right() - 60, keys.top() + 90, 60, 24), kSilver);
}

void draw7710(QPainter& p, const QRect& s, const QString& label)
{
    // A wide body with the screen in the middle, navigation at the left, keys at the right.
    const QRectF body(s.left() - 58, s.top() - 44, s.width() + 116, s.height() + 86);
    drawBody(p, roundedBody(body, 52), kSilver);
    drawSlot(p, QRectF(s.center().x() - 26, body.top() + 14, 52, 5));
    drawCaption(p, QPointF(s.center().x(), body.bottom() - 18), label, kSilver.edge);
    drawScreen(p, s, 7);
    // The body leaves 58 px on each side of the screen; the pad's centre is 29 in, the middle of
    // the left margin, level with the screen's centre.
    drawPad(p, QPointF(body.left() + 29, s.center().y()), 19, kSilver);
    drawKey(p, QRectF(body.left() + 14, s.top() + 4, 30, 16), kSilver);
    drawKey(p, QRectF(body.left() + 14, s.bottom() - 19, 30, 16), kSilver);
    // Four keys 34 px apart run down the right margin, starting 14 px past the screen.
    for (int i = 0; i < 4; ++i)
        drawKey(p, QRectF(s.right() + 14, s.top() + 8 + i * 34, 30, 24), kSilver);
}

void drawNgage(QPainter& p, const QRect& s, const QString& label)
{
    // Held sideways: the pad at the left, the keypad at the right.
    const QRectF body(s.left() - 136, s.top() - 48, s.width() + 272, s.height() + 92);
    QPainterPath path;
    path.addRoundedRect(body, 110, 86);
    drawBody(p, path, kOlive);
    drawSlot(p, QRectF(s.center().x() - 22, body.top() + 16, 44, 5));
    drawCaption(p, QPointF(s.center().x(), body.bottom() - 22), label, QColor(230, 234, 226));
    drawScreen(p, s, 8);
    // The pad's centre is 70 left of the screen, with a radius of 36.
    drawPad(p, QPointF(s.left() - 70, s.center().y()), 36, kOlive);
    // The keypad is 96 wide, starts 22 right of the screen and is as tall as the screen less 4 at
    // top and bottom.
    drawKeys(p, QRectF(s.right() + 22, s.top() + 4, 96, s.height() - 8), 3, 4, kOlive, dialLabels(), 4);
}

void drawX70(QPainter& p, const QRect& s, const QString& label)
{
    // A clamshell, opened: the lid with the screen, the hinge, the keypad half.
    const QRectF lid(s.left() - 24, s.top() - 58, s.width() + 48, s.height() + 72);
    // QRectF::bottom() is top + height, so the hinge line lies 2 px below the lid.
    const qreal hinge = lid.bottom() + 2;
    const QRectF lower(lid.left(), hinge + 14, lid.width(), 200);
    // Lower half, hinge bar, then lid, each painting over the one before.
    drawBody(p, roundedBody(lower, 26), kSilver);
    drawBody(p, roundedBody(QRectF(lid.left() + 8, hinge - 6, lid.width() - 16, 22), 10), kCharcoal);
    drawBody(p, roundedBody(lid, 28), kSilver);
    drawSlot(p, QRectF(s.center().x() - 20, lid.top() + 14, 40, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 22), label, kSilver.edge);
    drawScreen(p, s, 8);
    drawNavRow(p, s, hinge + 20, 16, kSilver);
    drawKeys(p, QRectF(lower.left() + 18, hinge + 58, lower.width() - 36, 594 - hinge - 58), 3, 4, kSilver,
             dialLabels(), 3);
}

void drawSX1(QPainter& p, const QRect& s, const QString& label)
{
    // The keys sit in two columns beside the screen.
    const QRectF body(s.left() - 62, s.top() - 60, s.width() + 124, s.height() + 150);
    drawBody(p, roundedBody(body, 34), kRed);
    drawSlot(p, QRectF(s.center().x() - 22, body.top() + 16, 44, 5));
    drawCaption(p, QPointF(s.center().x(), s.top() - 20), label, QColor(255, 220, 210));
    drawScreen(p, s, 8);
    const QStringList labels = dialLabels();
    // The left column holds labels 1 to 6 and the right column 7 to #, in rows 25 px apart
    // starting 6 above the screen's top.
    for (int i = 0; i < 6; ++i) {
        drawKey(p, QRectF(body.left() + 10, s.top() - 6 + i * 25, 36, 20), kRed, labels[i]);
        drawKey(p, QRectF(body.right() - 46, s.top() - 6 + i * 25, 36, 20), kRed, labels[i + 6]);
    }
    // The pad sits 46 under the screen; the two keys beside it are 24 high and centred on its
    // height.
    const QPointF c = centreBelow(s, 46);
    drawPad(p, c, 26, kRed);
    drawKey(p, QRectF(s.left() + 4, c.y() - 12, 40, 24), kRed);
    drawKey(p, QRectF(s.right() - 43, c.y() - 12, 40, 24), kRed);
}

}  // namespace

bool drawPhone(QPainter& p, std::size_t row, const QRect& screen)
{
    // One drawing for each row of the phone table, in its order.
    using Drawing = void (*)(QPainter&, const QRect&, const QString&);
    // The index is the phone table's row, so this order must match vt::phones(); row 0, for
    // example, is drawn by draw3230.
    static constexpr std::array<Drawing, 11> kDrawings{
        draw3230, draw3650, draw6260, draw6630, draw6600, draw7610,
        draw9500, draw7710, drawNgage, drawX70,  drawSX1,
    };
    const std::span<const vt::Phone> table = vt::phones();
    // A row past either table returns false and paints nothing.
    if (row >= table.size() || row >= kDrawings.size())
        return false;
    // The table's label is read as UTF-8 and becomes the caption.
    kDrawings[row](p, screen, QString::fromUtf8(table[row].label));
    return true;
}

}  // namespace pix
