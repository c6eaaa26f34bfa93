// Makes the program's pictures: the design background, the application icon and one picture
// for each phone of the Phone menu, whose screen lies under that phone's preview rectangle.
//
//   cmake --build build --target make_pictures && build/make_pictures pix
#include "Drawing.h"
#include "PhoneDrawings.h"

#include "core/Phones.h"
#include "platform/Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <cstdio>

namespace {

// Size of every phone picture; the pixel rectangles from screenOf are drawn at these coordinates,
// so they must fall inside it.
constexpr int kClientWidth = 503, kClientHeight = 600;

bool save(const QImage& image, const QString& path)
{
    QImageWriter writer(path);
    // Only JPEG names get this quality; the PNG icons keep the writer's defaults.
    if (path.endsWith(QLatin1String(".jpg")))
        writer.setQuality(92);
    // A failure is reported and returns false, but main goes on with the remaining pictures and
    // only turns the exit status to 1.
    if (!writer.write(image)) {
        std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

QImage background()
{
    QImage image(759, 550, QImage::Format_RGB32);
    QPainter p(&image);
    pix::drawBackdrop(p, image.width(), image.height());
    return image;
}

// An orange tile with a film strip across it and a phone in front.
QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(255, 205, 40));
    g.setColorAt(1, QColor(240, 130, 20));
    // The outline is drawn only from 32 pixels up; at 16 its width s / 32 would be half a pixel.
    p.setPen(size >= 32 ? QPen(QColor(150, 60, 0), s / 32) : Qt::NoPen);
    p.setBrush(g);
    // The half-pixel inset keeps the antialiased outline inside the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    p.fillRect(QRectF(0, s * 0.34, s, s * 0.32), QColor(38, 30, 24));
    if (size >= 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 190));
        // Holes every 0.16 s from 0.05 s; at size 48 that gives x = 2.4, 10.08, … 40.8, six holes
        // per row.
        for (qreal x = s * 0.05; x < s; x += s * 0.16) {
            p.drawRect(QRectF(x, s * 0.36, s * 0.07, s * 0.05));
            p.drawRect(QRectF(x, s * 0.59, s * 0.07, s * 0.05));
        }
    }
    const QRectF phone(s * 0.32, s * 0.12, s * 0.36, s * 0.76);
    // qMax keeps the pen at least one pixel wide: at size 16, s / 24 would be about 0.67.
    p.setPen(QPen(QColor(20, 20, 24), qMax(1.0, s / 24)));
    p.setBrush(QColor(200, 204, 212));
    p.drawRoundedRect(phone, s * 0.07, s * 0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 196, 245));
    // Screen inset 0.06 s at each side and 0.1 s from the top, covering 42% of the phone's height.
    p.drawRect(QRectF(phone.left() + s * 0.06, phone.top() + s * 0.1, phone.width() - s * 0.12, phone.height() * 0.42));
    return image;
}

QRect pixels(const vt::TwipsRect& r)
{
    return vt::twipsRect(r.left, r.top, r.width, r.height);
}

// The screen of a phone: its preview rectangle and the one it has at start-up.
QRect screenOf(const vt::Phone& phone)
{
    // The union covers both rectangles, so the drawn screen lies under the preview wherever it
    // appears.
    return pixels(phone.preview).united(pixels(phone.previewAtStartUp()));
}

}  // namespace

int main(int argc, char* argv[])
{
    // Offscreen lets the tool run without a display; a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pix"));
    // Exits with 1 before any picture is made when the output folder cannot be created.
    if (!QDir().mkpath(out.path()))
        return 1;

    bool ok = save(background(), out.filePath(QStringLiteral("background.jpg")));
    // save comes before && ok, so it still runs after an earlier failure.
    for (int size : {16, 32, 48})
        ok = save(icon(size), out.filePath(QStringLiteral("icon%1.png").arg(size))) && ok;

    const std::span<const vt::Phone> phones = vt::phones();
    for (std::size_t i = 0; i < phones.size(); ++i) {
        QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
        QPainter p(&image);
        pix::drawBackdrop(p, image.width(), image.height());
        // The index into vt::phones() is passed as the phone-table row. Without a drawing the
        // picture is still saved with the backdrop alone, but the exit status becomes 1.
        if (!pix::drawPhone(p, i, screenOf(phones[i]))) {
            std::fprintf(stderr, "make_pictures: no drawing for phone %s\n", phones[i].code);
            ok = false;
        }
        // Painting must end before the image is written.
        p.end();
        ok = save(image, out.filePath(QLatin1String(phones[i].picture))) && ok;
    }
    return ok ? 0 : 1;
}
