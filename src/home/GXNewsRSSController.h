/*
 * Supplies the news requests, the change notification and the failure texts that
 * GXRSSEditorController calls for; the list, the toggles and their state stay in that base class.
 */
#pragma once

#include "home/GXRSSEditorController.h"

// The news subscription editor: every news source of the server.
class GXNewsRSSController final : public GXRSSEditorController {
    Q_OBJECT
public:
    explicit GXNewsRSSController(QObject* parent = nullptr);

protected:
    void requestSources() override;
    void requestChange(qint64 id0, bool subscribe, Changed done) override;
    void requestChangeAll(bool subscribe, Changed done) override;
    QString changedNotification() const override;
    QString failureText(const ServiceFailure& failure, bool all) const override;
};
