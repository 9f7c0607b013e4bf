// Images looked up by name: a small registry in the manner of a MIME source factory.
//
// A factory holds named images of its own and consults the factories added to it, in
// the order they were added, when it has nothing under a name. The program's default
// factory is where collections of embedded images register themselves, and where the
// dialog asks for its chart.
#ifndef DECLIMAP_IMAGES_IMAGESOURCEFACTORY_H
#define DECLIMAP_IMAGES_IMAGESOURCEFACTORY_H

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

#include <map>

class ImageSourceFactory {
public:
    ImageSourceFactory() = default;
    ImageSourceFactory(const ImageSourceFactory&) = delete;
    ImageSourceFactory& operator=(const ImageSourceFactory&) = delete;
    virtual ~ImageSourceFactory();

    // The image stored under name (exact, case-sensitive), else the first answer of the
    // added factories, else null. A null name answers null. The pointer stays valid
    // until the image is replaced or its factory is deleted.
    virtual const QImage* data(const QString& name) const;

    // Stores image under name, replacing what was there.
    virtual void setImage(const QString& name, const QImage& image);

    // Consult factory (not owned) after this one's own images; adding it twice adds it
    // once, and a factory is never added to itself.
    void addFactory(ImageSourceFactory* factory);
    // Stop consulting factory; nothing happens if it was not added.
    void removeFactory(ImageSourceFactory* factory);

    // The process-wide factory, created on first use and never deleted, so that
    // collections may register during static initialisation and leave at exit.
    static ImageSourceFactory* defaultFactory();

protected:
    // What this factory itself holds under name, without asking the added factories.
    const QImage* storedImage(const QString& name) const;

private:
    // A std::map, not a QHash: its nodes never move, so the pointers handed out by
    // data() survive later insertions.
    std::map<QString, QImage> images_;
    QList<ImageSourceFactory*> addedFactories_;
};

// The default factory's image under name as a pixmap; a null pixmap when there is none.
// Needs a QGuiApplication, as every QPixmap does.
QPixmap pixmapFromImageSource(const QString& name);

#endif
