#pragma once

#include "chat/GXChatCell.h"

// A voice bubble: a button with the note's length that plays it from the chat cache (downloading it
// first when missing), and the upload and send of an own note through the media sender.
class AudioCell final : public GXChatCell {
    Q_OBJECT
public:
    explicit AudioCell(const QString& reuseIdentifier = QStringLiteral("AudioCell"));

    // The voice row's height: the capsule line and 80.
    static double rowHeight();
    // "mm:ss" of a length in seconds, capped at cap seconds (seconds rounded up; 60 make a minute).
    static QString durationText(double seconds, int cap);

    pf::Button* btnAudio() const { return _btnAudio; }
    void stopPlayer();
    void play();

    void refresh() override;
    void layoutSubviews() override;
    void btnClicked() override;

private:
    pf::Button* _btnAudio = nullptr;
    pf::ActivityIndicatorView* _activity = nullptr;
};
