#pragma once

#include "platform/Image.h"

#include <QString>

// One picture slot of a composer: the chosen picture (already shrunk for the upload) and, once
// uploaded, the file id the file service gave it.
class GXImage final {
public:
    bool uploaded() const { return _uploaded; }
    QString imgid() const { return _imgid; }
    const pf::Image& image() const { return _image; }
    bool hasPicture() const { return !_image.isNull(); }

    // A new picture, or none: the id and the mark of the previous picture go with it, so a
    // removed picture's id is never sent and a new picture is uploaded.
    void setImage(const pf::Image& image);
    // A successful upload: the slot is marked and keeps the id when the reply named one.
    void markUploaded(const QString& fileId);

private:
    bool _uploaded = false;
    QString _imgid;
    pf::Image _image;
};
