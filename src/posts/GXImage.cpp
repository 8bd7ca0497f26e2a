/*
 * Ties a slot's upload mark and file id to its current picture.
 */
#include "posts/GXImage.h"

void GXImage::setImage(const pf::Image& image) {
    _image = image;
    _imgid.clear();
    _uploaded = false;
}

void GXImage::markUploaded(const QString& fileId) {
    _uploaded = true;
    if (!fileId.isNull()) _imgid = fileId;
}
