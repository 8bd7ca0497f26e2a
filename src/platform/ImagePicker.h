#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace pf {

// A picture the user chose, with the size of its file in bytes (0 when unknown).
struct PickedImage {
    QImage image;
    qint64 byteSize = 0;
    QString fileName;
};

enum class ImageSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// Where pictures come from on this platform (the desktop's file dialog, added by the view layer).
class ImagePickerSource {
public:
    using Completion = std::function<void(std::optional<PickedImage>)>;
    virtual ~ImagePickerSource() = default;
    virtual bool isSourceTypeAvailable(ImageSourceType type) const { return type != ImageSourceType::Camera; }
    // Lets the user choose, then calls done once, with nothing when the user cancelled.
    virtual void pickImage(ImageSourceType type, Completion done) = 0;
};

// The image picker: asks the installed source for one picture.
//
// Tests queue answers (a picture or a cancel) that are served before the source is asked; without
// a queued answer and without a source the pick ends cancelled. Answers arrive from the main loop.
class ImagePicker final {
public:
    using Completion = ImagePickerSource::Completion;

    static ImagePicker& shared();
    // Drops the queued answers and the recorded requests; keeps the installed source.
    static void resetForTesting();

    void setSource(std::unique_ptr<ImagePickerSource> source);
    bool hasSource() const { return _source != nullptr; }

    bool isSourceTypeAvailable(ImageSourceType type) const;
    // With a context the answer is dropped when the context is gone first.
    void pickImage(ImageSourceType type, Completion done, const QObject* context = nullptr);

    void enqueuePickForTesting(const PickedImage& picked);
    void enqueueCancelForTesting();
    QList<ImageSourceType> requests() const { return _requests; }

private:
    ImagePicker() = default;
    std::unique_ptr<ImagePickerSource> _source;
    std::deque<std::optional<PickedImage>> _queued;
    QList<ImageSourceType> _requests;
};

}  // namespace pf
