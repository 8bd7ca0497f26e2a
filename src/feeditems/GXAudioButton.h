#pragma once

#include "feeditems/AttachButton.h"
#include "platform/Clock.h"
#include "services/PendingCall.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace pf {
class ActivityIndicatorView;
class AudioFilePlayer;
}  // namespace pf

// The attachment row that plays a voice note: a tap downloads the file when it is not there yet,
// plays it with a horn animation and the elapsed time in the title; a second tap pauses, a third
// goes on. One voice note plays in the whole application at a time: a button that starts from the
// beginning stops the one that started before it.
class GXAudioButton final : public AttachButton {
    Q_OBJECT
public:
    explicit GXAudioButton(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXAudioButton() override;

    // Stops the button that last started a voice note from its beginning and forgets it.
    static void clearShared();
    static GXAudioButton* shared();

    const QUrl& url() const { return _url; }
    // The owner sets the local path first, then the address, then the duration text.
    void setUrl(const QUrl& url);
    const QString& localPath() const { return _localPath; }
    void setLocalPath(const QString& path) { _localPath = path; }
    const QString& audioDuraton() const { return _audioDuraton; }
    void setAudioDuraton(const QString& text);
    pf::ActivityIndicatorView* activity() const { return _activity; }
    int failCount() const { return _failCount; }
    bool isIpodPlaying() const { return _isIpodPlaying; }
    bool isPlaying() const;
    bool hasPlayer() const { return _player != nullptr; }
    const PendingCall& request() const { return _request; }

    // The local file's length as "mm:ss", capped at the "audioSeconds" allowance (30 s without).
    QString strDuration() const;
    // The tap (tapped true) and the button's own retries (false).
    void play(bool tapped = true);
    // Stops download, counter and playback, and shows the still horn with the duration.
    void stopPlayer();
    void audioPlayerDidFinishPlaying(bool successfully);

    void layoutSubviews() override;

private:
    void setupPlayer();
    void downloadAudio();
    void startCounting();
    void stopCounting();
    void showPlayProgress();
    void verifyAudioDuration();
    void pauseMusic();
    void startHorn();
    void stopHorn();
    static QString minutesAndSeconds(double seconds);

    pf::ActivityIndicatorView* _activity;
    std::unique_ptr<pf::AudioFilePlayer> _player;
    int _failCount = 0;
    pf::Clock::TimerId _timer = 0;
    pf::Clock::TimerId _horn = 0;
    int _hornFrame = 0;
    QList<pf::Image> _hornFrames;
    bool _isIpodPlaying = false;
    QUrl _url;
    QString _localPath;
    QString _audioDuraton;
    PendingCall _request;
};
