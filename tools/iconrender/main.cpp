// Renders an SVG icon at the sizes a desktop asks for and gathers them into one Windows icon
// file (.ico), which QIcon reads whole:
//   iconrender <icon.svg> <output.ico> <size>... [--png <folder>]
// --png also writes each size as <folder>/<size>.png, to look at. Each image is stored as an
// uncompressed 32-bit bitmap with its alpha (the icon format's oldest kind, which every reader
// knows); rcc compresses the file inside the program. No text in the icon, so no fonts and no
// application object are needed.
#include <QByteArray>
#include <QSaveFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int kLargestSize_px = 256;  // the format stores 256 as 0 in a byte
constexpr int kDirectoryHeader_bytes = 6;
constexpr int kDirectoryEntry_bytes = 16;
constexpr int kBitmapHeader_bytes = 40;

void appendLe16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// One image as the icon format stores it: a bitmap header with twice the height (the colour
// rows, then the transparency mask's), the rows bottom up in blue, green, red, alpha, then a
// mask of one bit per pixel, rows padded to 32 bits, all clear (the alpha says it all).
QByteArray bitmapOf(const QImage& image) {
    const int size = image.width();
    const int maskRow_bytes = ((size + 31) / 32) * 4;
    QByteArray out;
    appendLe32(out, kBitmapHeader_bytes);
    appendLe32(out, quint32(size));
    appendLe32(out, quint32(2 * size));
    appendLe16(out, 1);   // planes
    appendLe16(out, 32);  // bits per pixel
    appendLe32(out, 0);   // no compression
    appendLe32(out, quint32(size * size * 4 + size * maskRow_bytes));
    for (int k = 0; k < 4; ++k)
        appendLe32(out, 0);  // resolution, palette: none
    for (int y = size - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            const char pixel[4] = {char(qBlue(row[x])), char(qGreen(row[x])), char(qRed(row[x])), char(qAlpha(row[x]))};
            out.append(pixel, 4);
        }
    }
    out.append(QByteArray(size * maskRow_bytes, '\0'));
    return out;
}

QByteArray iconFile(const QList<QImage>& images) {
    QByteArray out;
    appendLe16(out, 0);  // reserved
    appendLe16(out, 1);  // an icon (not a cursor)
    appendLe16(out, quint16(images.size()));
    QList<QByteArray> bitmaps;
    for (const QImage& image : images)
        bitmaps.append(bitmapOf(image));
    quint32 offset = quint32(kDirectoryHeader_bytes + kDirectoryEntry_bytes * images.size());
    for (qsizetype k = 0; k < images.size(); ++k) {
        const int size = images[k].width();
        const char side = char(size >= kLargestSize_px ? 0 : size);
        out.append(side);
        out.append(side);
        out.append('\0');     // no palette
        out.append('\0');     // reserved
        appendLe16(out, 1);   // planes
        appendLe16(out, 32);  // bits per pixel
        appendLe32(out, quint32(bitmaps[k].size()));
        appendLe32(out, offset);
        offset += quint32(bitmaps[k].size());
    }
    for (const QByteArray& bitmap : bitmaps)
        out.append(bitmap);
    return out;
}

int fail(const QString& message) {
    std::fprintf(stderr, "iconrender: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QList<int> sizes;
    QString pngFolder;
    for (int k = 3; k < argc; ++k) {
        const QString argument = QString::fromLocal8Bit(argv[k]);
        if (argument == QLatin1String("--png") && k + 1 < argc) {
            pngFolder = QString::fromLocal8Bit(argv[++k]);
            continue;
        }
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (!ok || size < 1 || size > kLargestSize_px)
            return fail(QStringLiteral("'%1' is no size from 1 to %2 pixels").arg(argument).arg(kLargestSize_px));
        sizes.append(size);
    }
    if (argc < 4 || sizes.isEmpty())
        return fail(QStringLiteral("usage: iconrender <icon.svg> <output.ico> <size>... [--png <folder>]"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read %1 as SVG").arg(source));

    QList<QImage> images;
    for (const int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        // The icon format wants straight (not premultiplied) alpha.
        images.append(image.convertToFormat(QImage::Format_ARGB32));
        if (!pngFolder.isEmpty() && !images.last().save(QStringLiteral("%1/%2.png").arg(pngFolder).arg(size)))
            return fail(QStringLiteral("cannot write %1/%2.png").arg(pngFolder).arg(size));
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(iconFile(images)) < 0 || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
