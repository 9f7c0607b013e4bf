// The window icon as the build renders it from packaging/declimap.svg with Qt SVG: one icon
// file holding every size a desktop asks for, each read back by Qt as the program reads it,
// transparent round the sheet and nothing drawn past its rounded corners.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSize>
#include <QTest>

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void everySizeIsInTheIconFile();
    void theSheetIsDrawnAndNothingBeyondIt();
};

namespace {

const QString kIconFile = QStringLiteral(DECLIMAP_WINDOW_ICON);
const QList<int> kSizes = {16, 24, 32, 48, 64, 128, 256};

QList<QImage> iconImages() {
    QImageReader reader(kIconFile);
    QList<QImage> images;
    for (int k = 0; k < reader.imageCount(); ++k) {
        reader.jumpToImage(k);
        images.append(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

}  // namespace

void WindowIconTest::everySizeIsInTheIconFile() {
    QImageReader reader(kIconFile);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), int(kSizes.size()));
    QList<int> sizes;
    for (const QImage& image : iconImages()) {
        QCOMPARE(image.width(), image.height());
        sizes.append(image.width());
    }
    QCOMPARE(sizes, kSizes);
    const QIcon icon(kIconFile);
    for (const int size : kSizes)
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
}

// In the icon's own units (128 across): the sheet spans 8 to 120 with corners of radius 14 and a
// border 3 wide. Its centre is opaque; the image's corners are fully transparent, and so are,
// where they are a pixel of their own, the points beyond the sheet's rounded corners and beside
// its edges where the chart's land and lines would show if they ran past the sheet.
void WindowIconTest::theSheetIsDrawnAndNothingBeyondIt() {
    for (const QImage& image : iconImages()) {
        const int size = image.width();
        const double scale = size / 128.0;
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        if (size >= 64) {
            for (const QPoint corner : {QPoint(9, 9), QPoint(119, 119), QPoint(119, 9), QPoint(9, 119), QPoint(3, 30),
                                        QPoint(125, 40), QPoint(3, 100), QPoint(125, 96)}) {
                const QPoint pixel(int(corner.x() * scale), int(corner.y() * scale));
                QVERIFY2(
                    qAlpha(image.pixel(pixel)) == 0,
                    qPrintable(QStringLiteral("%1 px: drawn at (%2, %3)").arg(size).arg(pixel.x()).arg(pixel.y())));
            }
        }
    }
}

QTEST_MAIN(WindowIconTest)
#include "windowicon_test.moc"
