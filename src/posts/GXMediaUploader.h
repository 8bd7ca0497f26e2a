#pragma once

#include "posts/GXImage.h"
#include "posts/PostsService.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class GXVoiceNote;

// The uploads of a composer's voice note and pictures before its post or comment goes out. Every
// file without an id starts at once; the last successful answer calls `ready`, so the request
// that needs their ids goes out once. A failed upload calls `failed` and leaves its file without
// id: the next send uploads only what still lacks one.
class GXMediaUploader final {
public:
    // File names and types differ between the composers.
    struct Naming {
        QString voiceFileName;
        QString voiceType;
        QString pictureFileName;  // "%1" stands for the slot's index
        QString pictureType;
        bool pictureAsJpeg = true;  // else PNG
        PostsService::FileIdRule pictureRule = PostsService::FileIdRule::First;
    };
    enum class Kind { Voice, Picture };

    // Slots and note belong to the composer (owner), which outlives the uploader's calls.
    GXMediaUploader(QObject* owner, Naming naming, QList<GXImage>* pictures, GXVoiceNote* voice);

    // Nothing left to upload: no note or its id, and every picture marked uploaded.
    bool hasUploadedImageAndAudio() const;
    // Starts what still needs an upload; when nothing does, calls ready at once.
    void start(std::function<void()> ready, std::function<void(Kind)> failed);
    int running() const { return _running; }

private:
    void finishedOne(bool ok, Kind kind);
    QObject* _owner;
    Naming _naming;
    QList<GXImage>* _slots;
    GXVoiceNote* _voice;
    std::function<void()> _ready;
    std::function<void(Kind)> _failed;
    int _running = 0;
};
