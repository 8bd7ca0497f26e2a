#pragma once

#include "home/GXRSSEditorController.h"

// The announcement subscription editor: the sources of one announcement application. A failed
// change, subscribing or not, shows its message and puts the toggle back, except when the source
// was subscribed already (then the toggle's "on" is what the server has).
class GXAnnounceRSSController final : public GXRSSEditorController {
    Q_OBJECT
    Q_PROPERTY(qint64 appid READ appid WRITE setAppid)
public:
    static constexpr int kCodeSourceMissing = 2002;
    static constexpr int kCodeAlreadySubscribed = 2003;

    explicit GXAnnounceRSSController(QObject* parent = nullptr);

    qint64 appid() const { return _appid; }
    void setAppid(qint64 appid) { _appid = appid; }

protected:
    void requestSources() override;
    void requestChange(qint64 id0, bool subscribe, Changed done) override;
    void requestChangeAll(bool subscribe, Changed done) override;
    QString changedNotification() const override;
    QString failureText(const ServiceFailure& failure, bool all) const override;
    bool keepsTappedState(const ServiceFailure& failure, bool subscribe) const override;

private:
    qint64 _appid = 0;
};
