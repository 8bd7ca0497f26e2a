/*
 * Plays a voice note from a local file, downloading it first when the file is not there. A tap
 * enters play(), which toggles an open player, opens the kept file or calls downloadAudio(), whose
 * success leads back to setupPlayer() and play(). While a note plays, two repeating clock jobs
 * update the time in the title and the horn picture; stopPlayer() ends both, along with the player
 * and any download. Buttons share one pointer to the last one started from the beginning, which is
 * stopped when another starts that way.
 */
#include "feeditems/GXAudioButton.h"

#include "feeditems/FeedCellParts.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AudioFilePlayer.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/MusicPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcVoice, "campus.feed.voice")

namespace {

// The button that last started a voice note from its beginning.
QPointer<GXAudioButton>& sharedButton() {
    // A QPointer turns null by itself when the button is deleted.
    static QPointer<GXAudioButton> button;
    return button;
}

// Failed opens and failed downloads count together; a tap sets the count back to 0.
constexpr int kMaxFailures = 5;
constexpr qint64 kCounterMs = 1000;
// 125 ms a frame, so four horn pictures take half a second a round.
constexpr qint64 kHornFrameMs = 500 / 4;
const char* const kStillHorn = "com_bt_horn_2_3";

}  // namespace

GXAudioButton::GXAudioButton(const QRectF& frame, QWidget* parent)
    : AttachButton(frame, parent), _activity(new pf::ActivityIndicatorView()) {
    labTitle()->setTextColor(FeedCellParts::hex("545b5e"));
    const pf::Image still = pf::Image::namedWithoutCache(QString::fromLatin1(kStillHorn));
    setImgNormal(still);
    setImgHighlighted(still);
    setImgDisabled(still);
    _activity->setStyle(pf::ActivityIndicatorView::Style::Gray);
    _activity->setHidesWhenStopped(true);
    addSubview(_activity);
    button()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { play(true); });
    // Lets other code stop the button without knowing it. The callback holds `this`, so the
    // destructor has to remove the observer.
    pf::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("stopPlayer"),
                                                        [this](const auto&) { stopPlayer(); });
}

GXAudioButton::~GXAudioButton() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    stopPlayer();
}

GXAudioButton* GXAudioButton::shared() { return sharedButton().data(); }

void GXAudioButton::clearShared() {
    if (GXAudioButton* button = sharedButton()) button->stopPlayer();
    sharedButton() = nullptr;
}

bool GXAudioButton::isPlaying() const { return _player && _player->isPlaying(); }

// Does not start playback. A file already at the local path is opened at once, which also puts the
// duration in the title. The path itself is not changed here, so it has to be set before this call
// for its file to be found.
void GXAudioButton::setUrl(const QUrl& url) {
    _url = url;
    _activity->stopAnimating();
    if (!_localPath.isEmpty() && QFile::exists(_localPath)) {
        setupPlayer();
    } else {
        stopPlayer();
    }
    setNeedsLayout();
}

void GXAudioButton::setAudioDuraton(const QString& text) {
    _audioDuraton = text;
    // While the counter runs the title shows the progress; stopPlayer() puts the new text there
    // later.
    if (!_timer && !text.isNull()) labTitle()->setText(text);
}

// Rounds minutes down and the remaining seconds up: 61.5 gives "01:02". 59.2 gives 60 seconds,
// which are carried over to "01:00". Negative input gives "00:00".
QString GXAudioButton::minutesAndSeconds(double seconds) {
    int m = std::max(0, int(std::floor(seconds / 60)));
    int s = std::max(0, int(std::ceil(seconds - 60.0 * m)));
    if (s == 60) {
        ++m;
        s = 0;
    }
    return QString::asprintf("%02d:%02d", m, s);
}

QString GXAudioButton::strDuration() const {
    const QVariant stored =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("audioSeconds"));
    // The stored object is looked up first to tell a missing setting, which means 30, from a
    // stored 0.
    const double limit =
        stored.isValid()
            ? pf::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("audioSeconds"))
            : 30;
    double duration = -1;
    if (_player) {
        duration = _player->duration();
    } else if (!_localPath.isEmpty()) {
        duration = pf::AudioFilePlayer::durationOfFile(_localPath);
    }
    // Still negative when there is neither a player nor a local path.
    if (duration < 0) return QStringLiteral("00:00");
    // With a limit of 30, a note of 45 seconds shows "00:30".
    return minutesAndSeconds(std::min(duration, limit));
}

// `tapped` tells a user's tap from the calls this class makes itself after opening or downloading.
// Those give up once 5 failures have added up, which also ends the loop of play(), setupPlayer()
// and downloadAudio() for a note that cannot be opened.
void GXAudioButton::play(bool tapped) {
    if (tapped) {
        _failCount = 0;
    } else if (_failCount > kMaxFailures - 1) {
        return;
    }
    if (_player) {
        if (_player->isPlaying()) {
            _player->pause();
            stopCounting();
            stopHorn();
            setImgNormal(pf::Image::namedWithoutCache(QStringLiteral("com_bt_play_2")));
        } else if (_player->currentTime() > 0) {
            _player->play();
            startCounting();
            startHorn();
        } else {
            if (sharedButton() != this) {
                // clearShared() stops the previous button and empties the pointer, so this button
                // can be stored only after it.
                clearShared();
                sharedButton() = this;
            }
            _player->prepareToPlay();
            _player->play();
            pauseMusic();
            startCounting();
            startHorn();
        }
        return;
    }
    if (!_localPath.isEmpty() && QFile::exists(_localPath)) {
        setupPlayer();
        // Starts the player just opened. If the file did not open, setupPlayer() has counted a
        // failure and tried to remove it, so this call goes on to a download.
        play(false);
        pauseMusic();
        startCounting();
        return;
    }
    downloadAudio();
}

void GXAudioButton::pauseMusic() {
    using State = pf::MusicPlayer::PlaybackState;
    pf::MusicPlayer& music = pf::MusicPlayer::shared();
    const State state = music.playbackState();
    // Music being wound forward or back counts as playing too.
    if (state == State::Playing || state == State::SeekingForward || state == State::SeekingBackward) {
        _isIpodPlaying = true;
        music.pause();
    }
}

void GXAudioButton::setupPlayer() {
    // Ends the old player, its clock jobs and any download before a new player takes their place.
    stopPlayer();
    if (_localPath.isEmpty()) return;
    _player = pf::AudioFilePlayer::open(_localPath);
    if (!_player) {
        ++_failCount;
        // A kept file that does not open goes, so the next attempt fetches it again.
        if (QFile::exists(_localPath)) QFile::remove(_localPath);
        return;
    }
    // Opened from the picture cache: the cache keeps it before what nobody used since.
    GXFileManager::noteRead(_localPath);
    _player->setNumberOfLoops(0);
    _player->setFinishHandler([this](bool successfully) { audioPlayerDidFinishPlaying(successfully); });
    // Pictures that cannot be loaded are left out, so the list may hold fewer than four or none;
    // startHorn() allows for that.
    _hornFrames.clear();
    for (int i = 0; i < 4; ++i) {
        const pf::Image frame = pf::Image::namedWithoutCache(QStringLiteral("com_bt_horn_2_%1").arg(i));
        if (!frame.isNull()) _hornFrames.append(frame);
    }
    labTitle()->setText(_audioDuraton.isNull() ? strDuration() : _audioDuraton);
    setImgNormal(pf::Image::namedWithoutCache(QString::fromLatin1(kStillHorn)));
    verifyAudioDuration();
}

// A title of zero length or zero time counts as unknown, even when it came from setAudioDuraton(),
// and gives way to the measured duration.
void GXAudioButton::verifyAudioDuration() {
    const QString title = labTitle()->text();
    if (_player && (title.isEmpty() || title == QLatin1String("0:00") || title == QLatin1String("00:00")))
        labTitle()->setText(strDuration());
}

void GXAudioButton::downloadAudio() {
    if (_url.isEmpty() || _failCount >= kMaxFailures) {
        _activity->stopAnimating();
        return;
    }
    // A second request replaces the first, so that two downloads do not write to the same path for
    // this button.
    _request.cancel();
    // Voice notes come from the file server: only web addresses are fetched.
    const QString scheme = _url.scheme().toLower();
    if (_localPath.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ++_failCount;
        _activity->stopAnimating();
        return;
    }
    _activity->startAnimating();
    // Through the file cache: a note kept in the picture cache counts towards its limit.
    _request = GXFileManager::download(_url, _localPath, GXFileManager::timeoutSeconds(), this,
                                       [this](const ServiceFailure& failure) {
                                           // Released before setupPlayer(), whose stopPlayer()
                                           // would otherwise cancel a request that has already
                                           // ended.
                                           _request.reset();
                                           _activity->stopAnimating();
                                           if (failure) {
                                               ++_failCount;
                                               qCInfo(lcVoice) << "voice note not downloaded";
                                               return;
                                           }
                                           setupPlayer();
                                           // When the downloaded file did not open, this leads to
                                           // another download until the failure limit is reached.
                                           play(false);
                                       });
}

// Returns the button to rest. setupPlayer(), setUrl() and the destructor call it in any state, so
// each step has to work without a player, a download or running jobs.
void GXAudioButton::stopPlayer() {
    _request.cancel();
    _request.reset();
    stopCounting();
    if (_player) {
        _player->stop();
        _player.reset();
    }
    if (_isIpodPlaying) pf::MusicPlayer::shared().play();
    labTitle()->setText(_audioDuraton.isNull() ? strDuration() : _audioDuraton);
    // The horn job indexes _hornFrames, so it has to be cancelled before the list is cleared.
    stopHorn();
    _hornFrames.clear();
    setImgNormal(pf::Image::namedWithoutCache(QString::fromLatin1(kStillHorn)));
}

void GXAudioButton::audioPlayerDidFinishPlaying(bool) {
    // Later: the player may not be destroyed from inside its own end-of-playback call.
    pf::Clock::shared().schedule(
        0,
        [this] {
            stopPlayer();
            // Opens the file again, so that the next tap finds a fresh player and starts from the
            // beginning.
            setupPlayer();
            if (_isIpodPlaying) pf::MusicPlayer::shared().play();
            labTitle()->setText(_audioDuraton.isNull() ? strDuration() : _audioDuraton);
        },
        static_cast<const QObject*>(this));
}

void GXAudioButton::startCounting() {
    // Cancels the earlier job first; its id would otherwise be overwritten and the job could no
    // longer be stopped.
    stopCounting();
    // Shown at once, since the first tick comes a second later.
    showPlayProgress();
    _timer = pf::Clock::shared().repeat(
        kCounterMs, [this] { showPlayProgress(); }, static_cast<const QObject*>(this));
}

void GXAudioButton::stopCounting() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    // 0 stands for no job, which setAudioDuraton() relies on.
    _timer = 0;
}

void GXAudioButton::showPlayProgress() {
    if (!_player) return;
    labTitle()->setText(minutesAndSeconds(_player->currentTime()));
}

void GXAudioButton::startHorn() {
    // Without frames, first() would have nothing to return and the step below would divide by
    // zero.
    if (_hornFrames.isEmpty()) return;
    if (_horn) pf::Clock::shared().cancel(_horn);
    _hornFrame = 0;
    imageView()->setImage(_hornFrames.first());
    _horn = pf::Clock::shared().repeat(
        kHornFrameMs,
        [this] {
            // With four frames the index runs 0, 1, 2, 3 and back to 0.
            _hornFrame = (_hornFrame + 1) % int(_hornFrames.size());
            imageView()->setImage(_hornFrames[_hornFrame]);
        },
        static_cast<const QObject*>(this));
}

void GXAudioButton::stopHorn() {
    if (_horn) pf::Clock::shared().cancel(_horn);
    _horn = 0;
}

void GXAudioButton::layoutSubviews() {
    AttachButton::layoutSubviews();
    const QRectF b = bounds();
    // A button under 10 points either way gives the spinner no size; one of 120 x 40 places it at
    // (50, 10).
    const double side = (b.width() < 10 || b.height() < 10) ? 0 : 20;
    _activity->setFrame(QRectF((b.width() - side) / 2, (b.height() - side) / 2, side, side));
}

#include "moc_GXAudioButton.cpp"
