#pragma once

#include "home/GXDetailController.h"

#include <memory>

struct AnnounceItem;

// One announcement: loaded by id, marked read once it arrives, shown when its status is 0. Links
// in its body that are not pictures load inside the body.
class GXAnnounceDetailController : public GXDetailController {
    Q_OBJECT
    Q_PROPERTY(qint64 announceid READ announceid WRITE setAnnounceid)
public:
    static constexpr int kCodeMissing = 2001;

    explicit GXAnnounceDetailController(QObject* parent = nullptr);

    qint64 announceid() const { return _announceid; }
    void setAnnounceid(qint64 announceid) { _announceid = announceid; }
    const std::shared_ptr<AnnounceItem>& announce() const { return _announce; }
    void setAnnounce(std::shared_ptr<AnnounceItem> announce) { _announce = std::move(announce); }

    static DetailContent contentFor(const AnnounceItem& announce);

protected:
    QString attachmentURL(qint64 fileid) const override;
    bool opensLinksOnWebPage() const override { return false; }
    void loadItem() override;

private:
    qint64 _announceid = 0;
    std::shared_ptr<AnnounceItem> _announce;
};
