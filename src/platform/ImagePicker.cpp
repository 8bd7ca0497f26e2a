/*
 * Answers a request for one picture, from the queued answers first, then from the installed
 * source, and otherwise with nothing. All three ways end in the same deliver wrapper, which hands
 * the answer to the main loop and checks there whether the caller's context still exists.
 */
#include "platform/ImagePicker.h"

#include "platform/Dispatcher.h"
#include "platform/StandInRecord.h"

#include <QObject>
#include <QPointer>

namespace pf {

ImagePicker& ImagePicker::shared() {
    static ImagePicker* picker = new ImagePicker();  // lives for the whole process
    return *picker;
}

void ImagePicker::resetForTesting() {
    ImagePicker& p = shared();
    p._queued.clear();
    p._requests.clear();
}

void ImagePicker::setSource(std::unique_ptr<ImagePickerSource> source) { _source = std::move(source); }

bool ImagePicker::isSourceTypeAvailable(ImageSourceType type) const {
    // A queued answer is served whatever type is asked for, so while one waits every type counts
    // as available, the camera included.
    if (!_queued.empty()) return true;
    return _source && _source->isSourceTypeAvailable(type);
}

void ImagePicker::pickImage(ImageSourceType type, Completion done, const QObject* context) {
    recordStandInEntry(_requests, type);
    // A QPointer reads as null both without a context and after the context died. The flag tells
    // the two apart, as a caller without a context must still get its answer.
    const bool guarded = context != nullptr;
    QPointer<const QObject> guard(context);
    // The answer reaches the caller once, from the main loop, unless its context is gone.
    auto deliver = [done = std::move(done), guarded, guard](std::optional<PickedImage> picked) {
        Dispatcher::main([done, guarded, guard, picked = std::move(picked)] {
            if (guarded && !guard) return;
            if (done) done(picked);
        });
    };
    if (!_queued.empty()) {
        std::optional<PickedImage> picked = std::move(_queued.front());
        _queued.pop_front();
        deliver(std::move(picked));
        return;
    }
    if (_source && _source->isSourceTypeAvailable(type)) {
        _source->pickImage(type, std::move(deliver));
        return;
    }
    deliver(std::nullopt);
}

void ImagePicker::enqueuePickForTesting(const PickedImage& picked) { _queued.emplace_back(picked); }

void ImagePicker::enqueueCancelForTesting() { _queued.emplace_back(std::nullopt); }

}  // namespace pf
