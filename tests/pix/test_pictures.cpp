// The pictures that go with the program: sizes, and each phone's screen under its preview.
#include "core/Phones.h"
#include "platform/Twips.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage picture(const char* name)
{
    return QImage(QDir(QStringLiteral(VT_PIX_DIR)).filePath(QLatin1String(name)));
}

int brightest(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)});
}

// The brightest pixel inside `r`.
int brightestIn(const QImage& image, const QRect& r)
{
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            most = std::max(most, brightest(image.pixel(x, y)));
    return most;
}

// The mean brightness of the pixels of `r`.
double meanIn(const QImage& image, const QRect& r)
{
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += brightest(image.pixel(x, y));
    return sum / (double(r.width()) * r.height());
}

TEST(Pictures, BackgroundAndIconsHaveTheirSizes)
{
    const QImage background = picture("background.jpg");
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), QSize(759, 550));
    EXPECT_FALSE(background.hasAlphaChannel());
    // The banner along the top is yellow-orange; the sky below it fades to white.
    const QRgb banner = background.pixel(300, 40);
    EXPECT_GT(qRed(banner), 200);
    EXPECT_LT(qBlue(banner), 100);
    const QRgb sky = background.pixel(300, 90);
    EXPECT_GT(qBlue(sky), qRed(sky) + 40);
    EXPECT_GT(brightest(background.pixel(300, 540)), 245);
    EXPECT_GT(qRed(background.pixel(300, 540)), 245);

    for (int size : {16, 32, 48}) {
        const QImage icon = picture(QStringLiteral("icon%1.png").arg(size).toLatin1().constData());
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
}

// Each phone's picture covers the window, and its screen lies under the row's preview
// rectangle: dark inside, the brighter frame of the phone just outside each edge.
TEST(Pictures, EachPhoneScreenLiesUnderItsPreview)
{
    ASSERT_EQ(vt::phones().size(), 11u);
    for (const vt::Phone& phone : vt::phones()) {
        SCOPED_TRACE(phone.code);
        const QImage image = picture(phone.picture);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 503);
        EXPECT_GE(image.height(), 600);

        for (const vt::TwipsRect& t : {phone.preview, phone.previewAtStartUp()}) {
            const QRect r = vt::twipsRect(t.left, t.top, t.width, t.height);
            EXPECT_LT(brightestIn(image, r.adjusted(1, 1, -1, -1)), 48);
            const int d = 4;
            EXPECT_GT(meanIn(image, QRect(r.left(), r.top() - d, r.width(), 1)), 55) << "above";
            EXPECT_GT(meanIn(image, QRect(r.left(), r.bottom() + d, r.width(), 1)), 55) << "below";
            EXPECT_GT(meanIn(image, QRect(r.left() - d, r.top(), 1, r.height())), 55) << "left";
            EXPECT_GT(meanIn(image, QRect(r.right() + d, r.top(), 1, r.height())), 55) << "right";
        }
    }
}

}  // namespace
