// Internals of the embedded image collection, for the collection itself and its tests.
// The program reaches the images only through ImageSourceFactory::defaultFactory().
#ifndef DECLIMAP_IMAGES_IMAGECOLLECTION_P_H
#define DECLIMAP_IMAGES_IMAGECOLLECTION_P_H

#include "images/imagesourcefactory.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

// One stored image. A table of records ends with a record whose data is null.
struct EmbeddedImageRecord {
    qint32 width;            // pixels
    qint32 height;           // pixels
    qint32 depth;            // bits per pixel: 1, 8 or 32
    const uchar* data;       // qCompress format: 4-byte big-endian length, then a zlib stream
    quint32 compressedSize;  // bytes at data, the length prefix included
    qint32 colorCount;       // entries of colorTable; 0 for a 32-bit image
    const QRgb* colorTable;  // colours of an indexed image, or null
    bool hasAlpha;           // whether the alpha channel is used
    const char* name;        // UTF-8; looked up exactly, case-sensitive
};

// The image named name in the collection's table, built anew on every call; a null
// image when no record has that name.
QImage uic_findImage(const QString& name);

// The same search over any table (uic_findImage passes the collection's own). Stops at
// the first record whose data is null. A record whose data does not inflate to exactly
// its pixel rows (height rows of ceil(width * depth / 8) bytes) yields a null image.
QImage findImageInTable(const EmbeddedImageRecord* table, const QString& name);

// How many times a record's data has been inflated since the process started.
int embeddedImageInflations();

// The collection's factory: it hands out the table's images, inflating each on its
// first request and keeping it in the store it inherits.
class MimeSourceFactory_declimap : public ImageSourceFactory {
public:
    ~MimeSourceFactory_declimap() override;
    // What is stored under name, filled from the table on the first request; null for a
    // null name or a name that no record has.
    const QImage* data(const QString& name) const override;
};

// Creates the collection's factory and adds it to the default factory; does nothing
// when it is already registered.
void qInitImages_declimap();
// Removes the collection's factory from the default factory and deletes it with its
// stored images; does nothing when none is registered.
void qCleanupImages_declimap();

#endif
