#include "images/imagesourcefactory.h"

ImageSourceFactory::~ImageSourceFactory() = default;

const QImage* ImageSourceFactory::data(const QString& name) const {
    if (name.isNull())
        return nullptr;
    if (const QImage* own = storedImage(name))
        return own;
    // A copy of the list: a factory consulted here may add or remove factories.
    const QList<ImageSourceFactory*> others = addedFactories_;
    for (const ImageSourceFactory* other : others) {
        if (const QImage* found = other->data(name))
            return found;
    }
    return nullptr;
}

void ImageSourceFactory::setImage(const QString& name, const QImage& image) {
    images_[name] = image;
}

void ImageSourceFactory::addFactory(ImageSourceFactory* factory) {
    // Adding a factory to itself would make every unknown name recurse forever.
    if (factory == nullptr || factory == this || addedFactories_.contains(factory))
        return;
    addedFactories_.append(factory);
}

void ImageSourceFactory::removeFactory(ImageSourceFactory* factory) {
    addedFactories_.removeAll(factory);
}

ImageSourceFactory* ImageSourceFactory::defaultFactory() {
    // Deliberately never deleted: collections unregister from it in their own static
    // destructors, which may run after any static object of this file would be gone.
    static ImageSourceFactory* const instance = new ImageSourceFactory;
    return instance;
}

const QImage* ImageSourceFactory::storedImage(const QString& name) const {
    const auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
}

QPixmap pixmapFromImageSource(const QString& name) {
    const QImage* image = ImageSourceFactory::defaultFactory()->data(name);
    if (image == nullptr || image->isNull())
        return QPixmap();
    return QPixmap::fromImage(*image);
}
