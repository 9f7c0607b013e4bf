// The images that the program carries inside itself, and their registration with the
// default image factory before main runs.
#include "images/imagecollection_p.h"

#include <QByteArray>
#include <QList>

#include <cstring>

namespace {

// image_0_data: the world chart, generated at build time from cartedumonde.png.
#include "cartedumonde_data.inc"

const EmbeddedImageRecord embed_image_vec[] = {
    {582, 321, 32, image_0_data, sizeof(image_0_data), 0, nullptr, false, "cartedumonde.jpg"},
    {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr},
};

int inflations = 0;

QImage::Format formatFor(const EmbeddedImageRecord& record) {
    switch (record.depth) {
        case 1:
            return QImage::Format_Mono;  // most significant bit first
        case 8:
            return QImage::Format_Indexed8;
        case 32:
            return record.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        default:
            return QImage::Format_Invalid;
    }
}

QImage imageFromRecord(const EmbeddedImageRecord& record) {
    const QImage::Format format = formatFor(record);
    if (format == QImage::Format_Invalid || record.width <= 0 || record.height <= 0)
        return QImage();
    const bool indexed = record.depth < 32;
    if (record.colorCount < 0 || (indexed && record.colorCount > (1 << record.depth)))
        return QImage();

    const qint64 bytesPerLine = (qint64(record.width) * record.depth + 7) / 8;
    const qint64 expectedSize = bytesPerLine * record.height;

    ++inflations;
    const QByteArray pixels = qUncompress(record.data, qsizetype(record.compressedSize));
    // Data that inflates to anything but the exact pixel rows is not trusted at all:
    // never read past the buffer, never show a partial picture.
    if (pixels.size() != expectedSize)
        return QImage();

    // The image gets its own buffer, filled row by row: it outlives the inflated bytes,
    // and its rows may be padded where the stored ones are not.
    QImage image(record.width, record.height, format);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < record.height; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + y * bytesPerLine, size_t(bytesPerLine));
    if (indexed && record.colorTable != nullptr && record.colorCount > 0)
        image.setColorTable(QList<QRgb>(record.colorTable, record.colorTable + record.colorCount));
    return image;
}

MimeSourceFactory_declimap* factory = nullptr;

// Registers the collection before main runs and removes it after main returns.
struct StaticInitImages_declimap {
    StaticInitImages_declimap() { qInitImages_declimap(); }
    ~StaticInitImages_declimap() { qCleanupImages_declimap(); }
    StaticInitImages_declimap(const StaticInitImages_declimap&) = delete;
    StaticInitImages_declimap& operator=(const StaticInitImages_declimap&) = delete;
};

StaticInitImages_declimap staticImages;

}  // namespace

QImage findImageInTable(const EmbeddedImageRecord* table, const QString& name) {
    if (table == nullptr)
        return QImage();
    for (const EmbeddedImageRecord* record = table; record->data != nullptr; ++record) {
        if (record->name != nullptr && QString::fromUtf8(record->name) == name)
            return imageFromRecord(*record);
    }
    return QImage();
}

QImage uic_findImage(const QString& name) {
    return findImageInTable(embed_image_vec, name);
}

int embeddedImageInflations() {
    return inflations;
}

MimeSourceFactory_declimap::~MimeSourceFactory_declimap() = default;

const QImage* MimeSourceFactory_declimap::data(const QString& name) const {
    const QImage* stored = ImageSourceFactory::data(name);
    if (stored != nullptr || name.isNull())
        return stored;
    const QImage image = uic_findImage(name);
    if (!image.isNull()) {
        // Logically constant: the lookup only fills the store. Every instance is
        // created non-const, so the cast is well defined.
        const_cast<MimeSourceFactory_declimap*>(this)->setImage(name, image);
    }
    return ImageSourceFactory::data(name);
}

void qInitImages_declimap() {
    if (factory != nullptr)
        return;
    factory = new MimeSourceFactory_declimap;
    ImageSourceFactory::defaultFactory()->addFactory(factory);
}

void qCleanupImages_declimap() {
    if (factory == nullptr)
        return;
    ImageSourceFactory::defaultFactory()->removeFactory(factory);
    delete factory;
    factory = nullptr;
}
