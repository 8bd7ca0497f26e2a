#pragma once

#include "platform/ImagePicker.h"

namespace pf {

// The desktop's picture picker: the photo library is a file dialog over the pictures folder; there
// is no camera.
class FileDialogImageSource final : public ImagePickerSource {
public:
    void pickImage(ImageSourceType type, Completion done) override;
};

}  // namespace pf
