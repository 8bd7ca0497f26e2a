#pragma once

#include "people/Friend.h"
#include "platform/TableViewCell.h"

#include <QPointer>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class CertififyView;

// Who hears of a search row's taps: the avatar always, the private-message button if answered.
class HeaderClickProtocal {
public:
    virtual ~HeaderClickProtocal() = default;
    virtual void onHeaderClicked(const Friend& person) = 0;
    virtual void onChatClicked(const Friend&) {}
};

// A person of a friend search: avatar, nickname, signature, sex and certification icons and a
// private-message button.
class SearchCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit SearchCell(const QString& reuseIdentifier = {});

    const Friend& frndInfo() const { return _frndInfo; }
    // Fills the row; the avatar is the person's picture, else the default head until the
    // download of fIconUrl arrives, which is then kept in the friend.
    void setFrndInfo(const Friend& person);

    HeaderClickProtocal* delegate() const { return _delegate; }
    void setDelegate(HeaderClickProtocal* delegate) { _delegate = delegate; }

    pf::ImageView* sHeaderView() const { return _sHeaderView; }
    pf::Label* sTitleTxt() const { return _sTitleTxt; }
    pf::Label* sSignatureTxt() const { return _sSignatureTxt; }
    pf::Button* sMsgBt() const { return _sMsgBt; }
    CertififyView* cerView() const { return _cerView; }
    pf::ImageView* ivCertification() const { return _ivCertification; }

    // The avatar's tap.
    void onTap();
    void didClickChatButton();

    void layoutSubviews() override;

private:
    Friend _frndInfo;
    HeaderClickProtocal* _delegate = nullptr;
    pf::ImageView* _sHeaderView;
    pf::Label* _sTitleTxt;
    pf::Label* _sSignatureTxt;
    pf::Label* _sMessageTxt;
    CertififyView* _cerView;
    pf::Button* _sMsgBt;
    pf::ImageView* _ivCertification;
    QPointer<QObject> _load;
};
