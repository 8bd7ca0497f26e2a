/*
 * Shows one post as a single scrolling page, from the author's header down to the comments. The
 * constructor creates the fixed parts once; setDynamicDetail then runs initRefresh to rebuild the
 * parts whose number depends on the post, refresh to set texts and visibility, and layoutSubviews
 * to stack the sections. These steps read the shared _detail, and server replies are written into
 * that same object before the steps run again. A reply can arrive after another detail was set, so
 * the callbacks that rebuild the page keep the pointer they were started for and compare it with
 * _detail first. Taps leave through _host or _detailDelegate, and either may be null.
 */
#include "postdetail/DynamicDetailView.h"

#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiLabel.h"
#include "feeditems/AttachButton.h"
#include "feeditems/DCDelegate.h"
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXVoteItemView.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "postdetail/DynamicDetailViewDelegate.h"
#include "postdetail/PostDetailService.h"
#include "postmodels/CmtHeader.h"
#include "services/GXFileManager.h"
#include "session/GXUserCenterModel.h"

#include <algorithm>

namespace {

const QString kBodyGrey = QStringLiteral("545b5e");
constexpr double kBodyLineSpace = 2;
constexpr double kBodyGifBadgeSize = 22;
constexpr double kBodyPictureSpinnerSize = 20;
constexpr double kBodyCertificationSize = 21;
constexpr double kBodyGradeWidth = 48;
constexpr double kBodyGradeHeight = 19;
constexpr double kBodyVoteButtonWidth = 67;
constexpr double kBodyVoteButtonHeight = 33;
constexpr double kBodyVotedWidth = 280;
constexpr double kBodyVotedMaxHeight = 200;
constexpr double kBodyPlaceMaxWidth = 160;

QFont bodyFont(double size) { return pf::Font::systemFont(size); }
QColor hex(const QString& text) { return UIColorHex::hexChangeFloat(text); }

// Looks for ".gif" anywhere in the address, so "a.GIF?size=2" counts as well as a plain ".gif"
// ending. It decides on the badge by the address alone, before a byte of the picture has been
// loaded.
bool isGifAddress(const QUrl& url) {
    return url.toString().contains(QLatin1String(".gif"), Qt::CaseInsensitive);
}

// Each mention carries the position of its user in the list as an int. emojiLabelDidClickButton
// reads that int back as an index into arrAT, so the list passed here has to be arrAT in its own
// order.
QList<GXEmojiLabel::Mention> bodyMentions(const QList<GXUser>& users) {
    QList<GXEmojiLabel::Mention> mentions;
    for (qsizetype i = 0; i < users.size(); ++i) mentions.append({users[i].name(), QVariant(int(i))});
    return mentions;
}

// "您已投票: "…"" with the descriptions of the voted options in the order of the votes.
QString votedText(const GXDynamicDetail& detail) {
    QStringList descriptions;
    for (const GXVoteItem& voted : detail.arrItemVoted) {
        // Votes are matched to options by id, because the voted entries are separate objects. A
        // vote whose id is not among the options is left out: with options a, b and votes b, x,
        // the text quotes the description of b alone.
        const auto match =
            std::find_if(detail.arrVoteItem.begin(), detail.arrVoteItem.end(),
                         [&](const GXVoteItem& o) { return o.voteItemid() == voted.voteItemid(); });
        if (match != detail.arrVoteItem.end()) descriptions << match->desc();
    }
    return QStringLiteral("您已投票: \"%1\"").arg(descriptions.join(QLatin1Char(',')));
}

// Takes the views off the page at once but defers their deletion to the event loop, so a view may
// be dropped from inside its own tap handler. It also means that GIF badges are still valid
// objects when they are dropped just after the pictures that hold them. The list is emptied so
// that later layout passes don't touch the old views.
template <class T>
void dropViews(QList<T*>& views) {
    for (T* view : std::as_const(views)) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    views.clear();
}

}  // namespace

// Creates the parts that exist for every post, with empty frames; layoutSubviews gives them their
// places later. Pictures, vote options, avatars and comment rows are missing here because their
// number depends on the post, so initRefresh makes those.
DynamicDetailView::DynamicDetailView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _scroll = new pf::ScrollView(bounds());
    _scroll->setBounces(true);
    _scroll->setDelegate(this);
    // Hidden until setDynamicDetail gets a post, so the empty parts don't show before the first
    // load.
    _scroll->setHidden(true);
    addSubview(_scroll);

    const auto label = [this](double size, const QColor& color) {
        auto* l = new pf::Label(QRectF());
        l->setFont(bodyFont(size));
        l->setTextColor(color);
        l->setUserInteractionEnabled(false);
        return l;
    };
    const auto image = [](const QString& name) {
        auto* v = new pf::ImageView(QRectF());
        if (!name.isEmpty()) v->setImage(pf::Image::named(name));
        return v;
    };

    _ivTopSplit = image(QStringLiteral("com_splitline_short"));
    _ivAvatar = image({});
    _ivAvatar->setUserInteractionEnabled(true);
    _ivAvatar->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        // Both pointers are tested at the time of the tap, not when the handler is made: _host is
        // set to null when the view leaves its superview, and _detail may be null while no post is
        // shown.
        if (_host && _detail) _host->didClickUser(_detail->creator);
    }));
    _labName = label(16, Qt::black);
    _labDepartment = label(11, hex(kBodyGrey));
    _labGrade = label(10, hex(kBodyGrey));
    _labGrade->setNumberOfLines(1);
    _labTime = label(10, hex(QStringLiteral("b4b4b4")));
    _ivSource = image({});
    _ivSource->setContentMode(pf::ContentMode::AspectFit);
    _labTitle = new GXEmojiLabel(QRectF());
    _labTitle->setFont(bodyFont(16));
    _labTitle->setTextColor(hex(QStringLiteral("49b8e6")));
    _labTitle->setLineSpace(kBodyLineSpace);
    _labText = new GXEmojiLabel(QRectF());
    _labText->setFont(bodyFont(13));
    _labText->setTextColor(hex(kBodyGrey));
    _labText->setLineSpace(kBodyLineSpace);
    _labText->setIsATClickable(true);
    _labText->setAtColor(hex(QStringLiteral("689f8b")));
    _labText->setDetectLink(true);
    _labText->setDelegate(this);
    _btnVoice = new GXAudioButton(QRectF());
    _btnVoice->setImgNormal(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _btnVoice->setImgHighlighted(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _btnVideo = new AttachButton(QRectF());
    _btnVideo->setImgNormal(pf::Image::named(QStringLiteral("com_bt_video_2")));
    _btnVideo->button()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_host && _detail) _host->didClickVideo(_detail->videourl.toString());
    });
    _btnAttach = new AttachButton(QRectF());
    _btnAttach->setImgNormal(pf::Image::named(QStringLiteral("com_bt_pin_1")));
    _btnAttach->setUserInteractionEnabled(false);
    _ivVoteBox = image({});
    // The insets keep 21 points at each edge unstretched, so the corners hold their shape while
    // the middle grows with the number of options.
    _ivVoteBox->setImage(pf::Image::named(QStringLiteral("com_votebox")).resizable({21, 21, 21, 21}));
    _ivVoteSplit = image(QStringLiteral("com_splitline_long"));
    _btnVote = new pf::Button(QRectF());
    _btnVote->setTitle(QStringLiteral("投票"));
    _btnVote->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable({11, 10, 11, 10}));
    _btnVote->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a1_pressed")).resizable({11, 10, 11, 10}),
        pf::Control::Highlighted);
    _btnVote->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { vote(); });
    _labVoted = label(14, Qt::black);
    // Zero lifts the line limit: the joined descriptions of several votes may wrap, and
    // layoutSubviews measures the height they need.
    _labVoted->setNumberOfLines(0);
    _btnPlace = new pf::Button(QRectF());
    _btnPlace->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_host && _detail)
            _host->didClickLocation(_detail->location.latitude, _detail->location.longitude);
    });
    _ivPlace = image(QStringLiteral("dynamic_ic_location_1_normal"));
    _labPlace = label(10, hex(QStringLiteral("0191d8")));
    _ivCircleBG = image({});
    _ivCircleBG->setBackgroundColor(Qt::white);
    _ivCircleBG->setBorder(0.5, hex(QStringLiteral("dde8ec")));
    _ivCircleBG->setCornerRadius(4);
    _ivCircleBG->setClipsToBounds(true);
    _btnCircle = new pf::Button(QRectF());
    _btnCircle->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_detailDelegate && _detail && _detail->circle)
            _detailDelegate->dynamicDetailViewDidSelectCircle(this, _detail->circle->circleid);
    });
    _btnCircleName = new AttachButton(QRectF());
    _btnCircleName->setImgNormal(pf::Image::named(QStringLiteral("dynamic_ic_dorm")));
    _btnCircleName->labTitle()->setTextColor(hex(QStringLiteral("757b7d")));
    // The name lies over _btnCircle, which covers the whole row. With interaction off, a tap on
    // the name goes to that button and opens the circle.
    _btnCircleName->setUserInteractionEnabled(false);
    _btnJoin = new pf::Button(QRectF());
    _btnJoin->setImage(pf::Image::named(QStringLiteral("dynamic_bt_join_normal")));
    _btnJoin->setImage(pf::Image::named(QStringLiteral("dynamic_bt_join_pressed")), pf::Control::Highlighted);
    _btnJoin->setImage(pf::Image::named(QStringLiteral("dynamic_bt_join_no")), pf::Control::Selected);
    _btnJoin->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { joinButtonPressed(); });
    _vParticipants = new pf::View(QRectF());
    _cmtHeader = new CmtHeader();
    // Dark grey on the strip's light grey, as the other comment headings write it.
    _labCmtHeader = label(14, hex(QStringLiteral("545b5e")));
    _labCmtHeader->setText(QStringLiteral("评论"));
    _ivAuth = image({});
    _ivAuth->setHidden(true);

    // The order is the stacking order, later views lying over earlier ones. The vote box therefore
    // comes before the vote button and the voted text, the circle button before the join button
    // that must get its own taps, and the certification icon last because it overlaps the avatar's
    // corner. Vote options are added later still, by initRefresh, and so lie over the box.
    for (pf::View* v : std::initializer_list<pf::View*>{
             _ivTopSplit, _ivAvatar,     _labName,   _labDepartment, _labGrade, _labTime,
             _ivSource,   _labTitle,     _labText,   _btnVoice,      _btnVideo, _btnAttach,
             _ivVoteBox,  _ivVoteSplit,  _labVoted,  _btnVote,       _btnPlace, _ivPlace,
             _labPlace,   _ivCircleBG,   _btnCircle, _btnCircleName, _btnJoin,  _vParticipants,
             _cmtHeader,  _labCmtHeader, _ivAuth})
        _scroll->addSubview(v);

    _labParticipants = label(14, Qt::black);
    _labParticipants->setText(QStringLiteral("参与者"));
    _vEmpty = new pf::View(QRectF());
    _vEmpty->setBackgroundColor(QColor(215, 219, 221));
    _vEmpty->setClipsToBounds(true);
    _labEmpty = label(14, hex(kBodyGrey));
    _labEmpty->setText(QStringLiteral("还没有人留下足迹"));
    _btnMoreJoin = new pf::Button(QRectF());
    _btnMoreJoin->setImage(pf::Image::named(QStringLiteral("dynamic_avatar_more_normal")));
    _btnMoreJoin->setImage(pf::Image::named(QStringLiteral("dynamic_avatar_more_pressed")),
                           pf::Control::Highlighted);
    _btnMoreJoin->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_host && _detail) _host->didClickMore(_detail->urlMoreJoin);
    });
    // These parts live inside the participants strip, so their frames are relative to the strip
    // and not to the scroll view.
    _vParticipants->addSubview(_labParticipants);
    _vParticipants->addSubview(_vEmpty);
    _vEmpty->addSubview(_labEmpty);
    _vParticipants->addSubview(_btnMoreJoin);
}

// The child views are still alive while this body runs and are destroyed after it. Their delegates
// are cleared first, since a call from a child during that teardown would reach an object that is
// already half gone.
DynamicDetailView::~DynamicDetailView() {
    clearRequest();
    _host = nullptr;
    _detailDelegate = nullptr;
    for (CommentView* row : std::as_const(_rows)) row->setDelegate(nullptr);
    for (GXImgView* avatar : std::as_const(_avatars)) avatar->setDelegate(nullptr);
    if (_scroll) _scroll->setDelegate(nullptr);
}

// Runs when the view is added as well as when it is removed, and the test lets the first case pass
// untouched. On removal the picture downloads are cancelled and _host is dropped, so handlers that
// check _host do nothing from then on.
void DynamicDetailView::didMoveToSuperview() {
    if (superview()) return;
    for (PendingCall& download : _downloads) download.cancel();
    _downloads.clear();
    _host = nullptr;
}

// Cancels the picture downloads and lets each comment row cancel its own requests. The page keeps
// its content; a picture that was still loading stays at its placeholder.
void DynamicDetailView::clearRequest() {
    for (PendingCall& download : _downloads) download.cancel();
    _downloads.clear();
    for (CommentView* row : std::as_const(_rows)) row->clearRequest();
}

// Finished calls stay in _downloads until the list is next cleared, so its size would overstate
// the work in progress. Hence the count by isRunning.
int DynamicDetailView::runningDownloads() const {
    return int(std::count_if(_downloads.begin(), _downloads.end(),
                             [](const PendingCall& c) { return c.isRunning(); }));
}

// Shrinks a picture to fit the constraint with its proportions kept, and doesn't enlarge it,
// because 1.0 is among the candidates. For 1200 x 800 in 300 x 400 the factors are 1, 0.25 and
// 0.5, so the result is 300 x 200; a 100 x 50 picture stays as it is. A zero or negative side
// gives an empty size, which also avoids dividing by zero.
QSizeF DynamicDetailView::sizeForImage(const QSizeF& image, const QSizeF& constraint) {
    if (image.width() <= 0 || image.height() <= 0 || constraint.width() <= 0 || constraint.height() <= 0)
        return {};
    const double factor =
        std::min({1.0, constraint.width() / image.width(), constraint.height() / image.height()});
    return image * factor;
}

// The order matters: initRefresh makes the views, refresh decides which of them show, and the
// layout pass then places them. A null detail clears the lists and hides the page, and the later
// steps return early for it.
void DynamicDetailView::setDynamicDetail(std::shared_ptr<GXDynamicDetail> detail) {
    _detail = std::move(detail);
    initRefresh();
    _scroll->setHidden(!_detail);
    refresh();
    setNeedsLayout();
    layoutIfNeeded();
}

void DynamicDetailView::setIsMine(bool mine) {
    _isMine = mine;
    _labName->setTextAlignment(mine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
    _labTime->setTextAlignment(mine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
}

// Rebuilds the parts whose number follows from the post. Old views are dropped and new ones made,
// not reused, so callers must run refresh and a layout pass afterwards to give the new ones their
// frames.
void DynamicDetailView::initRefresh() {
    if (!_detail) {
        dropViews(_pictures);
        dropViews(_gifBadges);
        _pictureSpinners.clear();
        dropViews(_voteViews);
        _voteChecks.clear();
        dropViews(_avatars);
        dropViews(_rows);
        return;
    }
    // Has to come before fillHeader, which reads _isMine for the name and for the alignment of the
    // labels.
    setIsMine(_detail->isMine());
    fillHeader();
    fillPictures();

    _btnVoice->setLocalPath(_detail->urlAudio.isEmpty() ? QString()
                                                        : GXFileManager::filePathForURL(_detail->urlAudio));
    _btnVoice->setUrl(_detail->urlAudio);
    _btnVoice->setAudioDuraton(_detail->audioDuration.toString());
    _btnVideo->labTitle()->setText(_detail->videoName.toString());
    _btnAttach->labTitle()->setText(_detail->attachName.toString());
    _btnVoice->setHidden(_detail->urlAudio.isEmpty());
    _btnVideo->setHidden(_detail->videourl.toString().isEmpty());
    _btnAttach->setHidden(_detail->attachName.toString().isEmpty());

    // The old model of checked options goes together with its views, so a rebuild starts with a
    // new one made from the current options.
    dropViews(_voteViews);
    _voteChecks.clear();
    _checks.reset();
    if (!_detail->arrVoteItem.isEmpty()) {
        // A post that already has votes shows its options without letting the user choose again.
        const bool canVote = _detail->arrItemVoted.isEmpty();
        _checks.emplace(_detail->voteType, _detail->arrVoteItem);
        for (qsizetype i = 0; i < _detail->arrVoteItem.size(); ++i) {
            // The whole option takes the tap: radio buttons for a single choice, check boxes for
            // several.
            auto* option = new GXVoteItemView(QRectF());
            option->setVoteItem(_detail->arrVoteItem[i]);
            option->setCanVote(canVote);
            option->setDelegate(this);
            // Colour types count from 1: the first option gets 1, the second 2.
            option->setColorType(int(i) + 1);
            option->setVoteType(_detail->voteType);
            _scroll->addSubview(option);
            _voteViews.append(option);
            // Filled for all options or for none. checkVoteItem depends on this when it uses a
            // position in _voteChecks as an index into arrVoteItem.
            if (canVote) _voteChecks.append(option->btnVote());
        }
    }

    dropViews(_avatars);
    if (_detail->typePost.toString() == QLatin1String("2")) {
        // Caps the avatars at kMaxParticipants however many have joined; _btnMoreJoin leads to the
        // rest when the post has an address for them.
        for (qsizetype i = 0; i < std::min<qsizetype>(kMaxParticipants, _detail->arrJoined.size()); ++i) {
            const GXUser& user = _detail->arrJoined[i];
            auto* avatar = new GXImgView(QRectF());
            if (!user.head().isNull()) avatar->setImage(pf::Image(user.head()));
            // The user stored here is what blimgDidTapped passes on when the avatar is tapped.
            avatar->setObject(user);
            avatar->setDelegate(this);
            avatar->setUrl(user.urlHead());
            _vParticipants->addSubview(avatar);
            _avatars.append(avatar);
        }
    }

    // Dropped rows are deleted later, not now, so they are cut off first. Otherwise an old row
    // could still call back into this view for a comment that is no longer shown.
    for (CommentView* row : std::as_const(_rows)) row->setDelegate(nullptr);
    dropViews(_rows);
    // The cache is keyed by the bare address of a comment. Once the old comments are freed, a new
    // one could get the same address and with it a wrong height, so the cache must not outlive the
    // rows.
    _rowHeights.clear();
    for (const auto& comment : std::as_const(_detail->arrComment)) appendRow(comment);
    // An empty address for more comments marks the end of the list; scrollViewDidScroll then stops
    // asking for further pages.
    _noMore = _detail->urlMoreCmt.isEmpty();
}

// Adds one comment row at the end, for the full rebuild as well as for a further page. The row has
// an empty frame and stays unbuilt until the next layout pass, which the caller must request.
void DynamicDetailView::appendRow(const std::shared_ptr<GXComment>& comment) {
    // Rows make their parts when they come near the screen (buildVisibleRows).
    auto* row = new CommentView(QRectF(), nullptr, true);
    row->setComment(comment);
    row->setDelegate(this);
    row->setType(CommentView::PostComments);
    _scroll->addSubview(row);
    _rows.append(row);
}

// Finds the avatar in three steps: the image the user object already holds, then the file cache,
// then the default head with a download behind it. The certification icon goes the same way, but
// without an image in the object or a default.
void DynamicDetailView::fillHeader() {
    const GXUserSocial& creator = _detail->creator;
    const QUrl head = creator.urlHead();
    if (!creator.head().isNull()) {
        _ivAvatar->setImage(pf::Image(creator.head()));
    } else if (const QImage cached = head.isEmpty() ? QImage() : GXFileManager::headWithURL(head);
               !cached.isNull()) {
        _ivAvatar->setImage(pf::Image(cached));
    } else {
        _ivAvatar->setImage(pf::Image::named(creator.defaultHead()));
        if (!head.isEmpty())
            GXFileManager::download(
                head, GXFileManager::headFilePathForURL(head), GXFileManager::timeoutSeconds(), this,
                [this, head](const ServiceFailure& failure) {
                    // The reply brings just success or failure; the image is read from the file
                    // cache, where the download stored it. If the download fails or the file can't
                    // be read, the default head stays.
                    const QImage loaded = failure ? QImage() : GXFileManager::headWithURL(head);
                    if (!loaded.isNull()) _ivAvatar->setImage(pf::Image(loaded));
                });
    }
    const QUrl auth(creator.urlAuthIcon());
    _ivAuth->setHidden(creator.urlAuthIcon().isEmpty());
    if (!creator.urlAuthIcon().isEmpty() && auth.isValid()) {
        if (const QImage cached = GXFileManager::imageWithURL(auth); !cached.isNull()) {
            _ivAuth->setImage(pf::Image(cached));
        } else {
            GXFileManager::download(
                auth, GXFileManager::filePathForURL(auth), GXFileManager::timeoutSeconds(), this,
                [this, auth](const ServiceFailure& failure) {
                    const QImage loaded = failure ? QImage() : GXFileManager::imageWithURL(auth);
                    if (!loaded.isNull()) _ivAuth->setImage(pf::Image(loaded));
                });
        }
    }
    _labName->setText(_isMine ? QStringLiteral("我") : creator.name());
    if (!creator.grade().isEmpty()) _labGrade->setText(creator.grade());
    _labTime->setText(_detail->strDatetime());
    _labTitle->setText(_detail->titlePost);
    _labText->setArrOjbects(bodyMentions(_detail->arrAT));
    _labText->setText(_detail->contentPost);
    _labDepartment->setText(_detail->nameDepartment);
    // Department and time get the same frame in layoutHeader, so they must be aligned to opposite
    // sides or they would be drawn over each other. For the user's own post the department is
    // right and the time left, otherwise the reverse. This replaces the alignment setIsMine gave
    // to the time.
    _labDepartment->setTextAlignment(_isMine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
    _labTime->setTextAlignment(_isMine ? pf::TextAlignment::Left : pf::TextAlignment::Right);
}

// Makes one view per poster, null posters included, so that position i means the same in
// arrPoster, _pictures and _pictureSpinners. _gifBadges doesn't follow this rule: it has entries
// just for GIF addresses. Running downloads are cancelled first because they belong to the views
// about to be dropped.
void DynamicDetailView::fillPictures() {
    for (PendingCall& download : _downloads) download.cancel();
    _downloads.clear();
    dropViews(_pictures);
    dropViews(_gifBadges);
    _pictureSpinners.clear();
    for (qsizetype i = 0; i < _detail->arrPoster.size(); ++i) {
        const auto& poster = _detail->arrPoster[i];
        auto* picture = new pf::ImageView(QRectF());
        picture->setUserInteractionEnabled(true);
        // Captures the view and not its index; pictureTapped looks the position up when the tap
        // comes.
        picture->addGestureRecognizer(new pf::TapGestureRecognizer(
            [this, picture](pf::GestureRecognizer*) { pictureTapped(picture); }));
        auto* spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
        picture->addSubview(spinner);
        _scroll->addSubview(picture);
        _pictures.append(picture);
        _pictureSpinners.append(spinner);
        // A null poster counts as an empty address: it gets the default image, and no download is
        // started for it.
        const QUrl url = poster ? poster->urlMed : QUrl();
        if (isGifAddress(url)) {
            auto* badge = new pf::ImageView(QRectF(0, 0, kBodyGifBadgeSize, kBodyGifBadgeSize));
            badge->setImage(pf::Image::named(QStringLiteral("com_ic_gif")));
            picture->addSubview(badge);
            _gifBadges.append(badge);
        }
        if (const QImage cached = url.isEmpty() ? QImage() : GXFileManager::imageWithURL(url);
            !cached.isNull()) {
            picture->setImage(pf::Image(cached));
            relayoutAnimated();
            continue;
        }
        picture->setImage(pf::Image::named(GXNetImage::defaultImage()));
        // Addresses without "http" in them keep the default image, as there is nothing to fetch
        // over the network.
        if (url.toString().contains(QLatin1String("http"))) downloadPicture(int(i));
    }
}

// Needs a valid index with a non-null poster, and the picture and spinner already in their lists.
// fillPictures ensures this by appending both first and calling here just for a non-empty address.
void DynamicDetailView::downloadPicture(int index) {
    const QUrl url = _detail->arrPoster[index]->urlMed;
    // Guarded pointers, because a new post can drop these views while the download is on its way;
    // they then turn null and the reply has nothing to update.
    QPointer<pf::ImageView> picture = _pictures[index];
    QPointer<pf::ActivityIndicatorView> spinner = _pictureSpinners[index];
    spinner->startAnimating();
    _downloads.append(GXFileManager::download(url, GXFileManager::filePathForURL(url),
                                              GXFileManager::timeoutSeconds(), this,
                                              [this, url, picture, spinner](const ServiceFailure& failure) {
                                                  // Comes before the failure check so that the spinner
                                                  // stops in either case.
                                                  if (spinner) spinner->stopAnimating();
                                                  if (failure || !picture) return;
                                                  const QImage loaded = GXFileManager::imageWithURL(url);
                                                  if (loaded.isNull()) return;
                                                  picture->setImage(pf::Image(loaded));
                                                  // A new layout is needed because the size changes:
                                                  // pictureSizeAt gave the default size while the file
                                                  // was missing and now finds the real one, which
                                                  // moves everything below it.
                                                  relayoutAnimated();
                                              }));
}

// The layout is forced inside the animation block so that the frame changes take place there and
// are animated. Several pictures may arrive shortly after one another; BeginFromCurrentState lets
// a new animation go on from where the views are instead of jumping.
void DynamicDetailView::relayoutAnimated() {
    pf::View::animate(kPictureFadeSeconds, 0, pf::Animation::BeginFromCurrentState, [this] {
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void DynamicDetailView::pictureTapped(pf::ImageView* view) {
    if (!_host || !_detail) return;
    // indexOf gives -1 for a view that is no longer in the list; the clamp turns that into the
    // first picture.
    const int index = int(std::max<qsizetype>(0, _pictures.indexOf(view)));
    _host->didTapPosterOf(_detail->postid, QStringLiteral("post"), index);
}

// Turns the text of isJoin into a number, with -1 for a missing detail or for text that isn't a
// number: "3" gives 3 and "" gives -1. configCircleRelated has no case for -1, so it falls to the
// default there.
int DynamicDetailView::relation() const {
    bool ok = false;
    const int value = _detail ? _detail->isJoin.toInt(&ok) : -1;
    return ok ? value : -1;
}

// Sets up the circle row and the join button from the current relation. It runs as part of refresh
// and again by itself after a join request, so it must work without the rest of the page being
// rebuilt.
void DynamicDetailView::configCircleRelated() {
    if (!_detail) return;
    const bool hasCircle = _detail->circle && !_detail->circle->circleid.isEmpty();
    _ivCircleBG->setHidden(!hasCircle);
    _btnCircleName->setHidden(!hasCircle);
    _btnCircle->setHidden(!hasCircle);
    if (!hasCircle) {
        _btnJoin->setHidden(true);
        return;
    }
    // The same button serves every relation in turn. Selection and interaction are put back first,
    // or a button locked as joined or as waiting would stay locked when the relation changes.
    _btnJoin->setSelected(false);
    _btnJoin->setUserInteractionEnabled(true);
    // Relation 0 shows the button as joined and 2 as waiting for approval, both locked. For 1 and
    // 3 it can be pressed, and joinButtonPressed decides what happens then. For 4 it is hidden.
    switch (relation()) {
        case 0:
            _btnJoin->setHidden(false);
            _btnJoin->setTitle(QStringLiteral("已加入"));
            _btnJoin->setUserInteractionEnabled(false);
            _btnJoin->setSelected(true);
            break;
        case 1:
        case 3:
            _btnJoin->setHidden(false);
            break;
        case 2:
            _btnJoin->setHidden(false);
            _btnJoin->setTitle(QStringLiteral("待审核"));
            _btnJoin->setUserInteractionEnabled(false);
            break;
        case 4:
            _btnJoin->setHidden(true);
            break;
        default:
            break;
    }
    _btnCircleName->labTitle()->setText(_detail->circle->name);
}

// Changes the stored relation but not the button, which follows at the next configCircleRelated or
// refresh.
void DynamicDetailView::resetCircleRelation() {
    if (_detail) _detail->isJoin = detailRelationAfterJoin(_detail->isJoin, _detail->rangeCircle.toInt());
}

// Sets texts and visibility from _detail without making or dropping views. That is why reloadMore
// can call it alone after adding rows, leaving the existing rows and the checked options as they
// are.
void DynamicDetailView::refresh() {
    if (!_detail) return;
    const bool hasOptions = !_detail->arrVoteItem.isEmpty();
    const bool voted = !_detail->arrItemVoted.isEmpty();
    _ivVoteBox->setHidden(!hasOptions);
    _ivVoteSplit->setHidden(!hasOptions);
    // The vote button and the voted text get the same top left corner in layoutSubviews, so the
    // two conditions must not let both show at once.
    _btnVote->setHidden(voted || !hasOptions);
    _labVoted->setHidden(!voted);
    if (voted) _labVoted->setText(votedText(*_detail));
    configCircleRelated();
    const bool noPlace = _detail->location.name.isEmpty();
    _btnPlace->setHidden(noPlace);
    _ivPlace->setHidden(noPlace);
    _labPlace->setHidden(noPlace);
    _labPlace->setText(_detail->location.name);
    _ivSource->setImage(pf::Image::named(GXDynamic::symbolImageForSource(_detail->source.toString())));
    const bool joinPost = _detail->typePost.toString() == QLatin1String("2");
    _labParticipants->setHidden(!joinPost || _detail->arrJoined.isEmpty());
    _btnMoreJoin->setHidden(!joinPost || _detail->urlMoreJoin.isEmpty());
    _vEmpty->setHidden(!_detail->arrJoined.isEmpty());
    _labEmpty->setHidden(!_detail->arrJoined.isEmpty());
    // The number is added from one comment upwards. At exactly zero the heading and its strip are
    // hidden.
    _labCmtHeader->setText(_detail->countComments < 1
                               ? QStringLiteral("评论")
                               : QStringLiteral("评论(%1)").arg(_detail->countComments));
    _labCmtHeader->setHidden(_detail->countComments == 0);
    _cmtHeader->setHidden(_detail->countComments == 0);
    _labGrade->setTextAlignment(_isMine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
    _autoLoadMore = true;
    _scroll->setContentInset({});
}

// Takes the size from the cached file, scaled to the content width and kPictureMaxHeight. Until
// the file is there, or if there is no poster at this index, the default size keeps a place for
// the picture.
QSizeF DynamicDetailView::pictureSizeAt(int index, double contentWidth) const {
    const auto& poster = _detail->arrPoster.value(index);
    const QImage cached =
        poster && !poster->urlMed.isEmpty() ? GXFileManager::imageWithURL(poster->urlMed) : QImage();
    if (cached.isNull()) return {kDefaultPictureWidth, kDefaultPictureHeight};
    return sizeForImage(cached.size(), QSizeF(contentWidth, kPictureMaxHeight));
}

// Places the author's part and returns the avatar's bottom edge, from which the rest of the page
// goes on. The user's own posts are mirrored: the avatar is on the right and the name ends beside
// it. With W = 320 that avatar starts at x = 270.
double DynamicDetailView::layoutHeader(double W) {
    const double nameLine = pf::Font::lineHeight(_labName->font());
    const double nameWidth = pf::Font::widthOfText(_labName->text(), _labName->font());
    const double smallLine = pf::Font::lineHeight(_labDepartment->font());
    if (_isMine) {
        _ivAvatar->setFrame(QRectF(W - 50, kMargin, kAvatarSize, kAvatarSize));
        const QRectF avatar = _ivAvatar->frame();
        _labName->setFrame(QRectF(avatar.left() - kMargin - nameWidth, kMargin, nameWidth, nameLine));
        _ivAuth->setFrame(
            QRectF(avatar.left() - 11, avatar.bottom() - 13, kBodyCertificationSize, kBodyCertificationSize));
        const QRectF name = _labName->frame();
        // Runs from x = 15 to the right edge of the name, so its width is that edge minus 15: a
        // name ending at 260 gives 245. Department and time both use it, one at each side.
        const QRectF line(15, name.bottom() + 1, name.right() - 15, smallLine);
        _labDepartment->setFrame(line);
        _labTime->setFrame(line);
        _labGrade->setFrame(QRectF(name.left() - 5 - kBodyGradeWidth,
                                   name.center().y() - kBodyGradeHeight / 2, kBodyGradeWidth,
                                   kBodyGradeHeight));
        _ivTopSplit->setFrame(QRectF(kMargin, avatar.bottom() - 1, W - 70, 1));
    } else {
        _ivAvatar->setFrame(QRectF(kMargin, kMargin, kAvatarSize, kAvatarSize));
        const QRectF avatar = _ivAvatar->frame();
        _labName->setFrame(QRectF(avatar.right() + kMargin, kMargin, nameWidth, nameLine));
        _ivAuth->setFrame(QRectF(avatar.right() - 11, avatar.bottom() - 13, kBodyCertificationSize,
                                 kBodyCertificationSize));
        const QRectF name = _labName->frame();
        const QRectF line(name.left(), name.bottom() + 1, W - 15 - name.left(), smallLine);
        _labDepartment->setFrame(line);
        _labTime->setFrame(line);
        _labGrade->setFrame(QRectF(name.right() + kMargin, name.center().y() - kBodyGradeHeight / 2,
                                   kBodyGradeWidth, kBodyGradeHeight));
        _ivTopSplit->setFrame(QRectF(name.left(), avatar.bottom() - 1, W - 70, 1));
    }
    return _ivAvatar->frame().bottom();
}

// Stacks the sections with a running value, bottom, the lower edge of what has been placed so far.
// Each section starts from it and moves it on, so a new section must do the same in its proper
// place or the ones below will overlap it. Without a detail just the scroll view gets its frame.
void DynamicDetailView::layoutSubviews() {
    _scroll->setFrame(QRectF(QPointF(), bounds().size()));
    if (!_detail) return;
    const double W = bounds().width();
    const double M = W - 20;
    double bottom = layoutHeader(W);

    const auto placeText = [&](GXEmojiLabel* label) {
        label->setConstrainWidth(M);
        // An empty text gets no height and leaves bottom alone, so it costs no margin either. A
        // post without a title has its text directly below the header.
        if (label->text().isEmpty()) {
            label->setFrame(QRectF(kMargin, bottom, M, 0));
            return;
        }
        const double height =
            GXEmojiLabel::heightWithString(label->text(), label->font(), M, 0, kBodyLineSpace);
        label->setFrame(QRectF(kMargin, bottom + kMargin, M, height));
        bottom = label->frame().bottom();
    };
    placeText(_labTitle);
    placeText(_labText);

    // Goes by the views made so far and not by arrPoster, since fillPictures can trigger a layout
    // when a cached picture turns up halfway through its loop.
    for (int i = 0; i < _pictures.size(); ++i) {
        const QSizeF size = pictureSizeAt(i, M);
        _pictures[i]->setFrame(QRectF(QPointF(kMargin, bottom + kMargin), size));
        _pictureSpinners[i]->setFrame(QRectF((size.width() - kBodyPictureSpinnerSize) / 2,
                                             (size.height() - kBodyPictureSpinnerSize) / 2,
                                             kBodyPictureSpinnerSize, kBodyPictureSpinnerSize));
        bottom = _pictures[i]->frame().bottom();
    }

    const bool hasVoice = !_detail->urlAudio.isEmpty();
    const bool hasVideo = !_detail->videourl.toString().isEmpty();
    const bool hasAttach = !_detail->attachName.toString().isEmpty();
    if (hasVoice || hasVideo || hasAttach) {
        const double top = bottom + kMargin;
        // A missing part gets zero width and adds no gap of 8, so the others move to the left.
        // With video alone, the voice button ends where it starts, at kMargin, and the video
        // button begins there.
        _btnVoice->setFrame(QRectF(kMargin, top, hasVoice ? kRowButtonWidth : 0, kRowHeight));
        double x = _btnVoice->frame().right() + (hasVoice ? 8 : 0);
        _btnVideo->setFrame(QRectF(x, top, hasVideo ? kRowButtonWidth : 0, kRowHeight));
        x = _btnVideo->frame().right() + (hasVideo ? 8 : 0);
        _btnAttach->setFrame(QRectF(x, top, hasAttach ? kRowButtonWidth : 0, kRowHeight));
        bottom = top + kRowHeight;
    }

    if (!_detail->arrVoteItem.isEmpty()) {
        const bool voted = !_detail->arrItemVoted.isEmpty();
        const double boxTop = bottom + kMargin;
        double y = boxTop + 6;
        double optionBottom = boxTop;
        for (int i = 0; i < _voteViews.size(); ++i) {
            // The text width is 270 once voted and 244 before. The sum for the box height below
            // uses the same two widths; change both places together, or the box won't fit its
            // options.
            const double height =
                GXVoteItemView::heightForItem(_detail->arrVoteItem[i], voted ? 270 : 244, true);
            _voteViews[i]->setFrame(QRectF(20, y, 290, height));
            optionBottom = _voteViews[i]->frame().bottom();
            y = optionBottom + kMargin;
        }
        _ivVoteSplit->setFrame(QRectF(kMargin, optionBottom + kMargin, kVoteBoxWidth, 1));
        const double split = _ivVoteSplit->frame().bottom();
        _btnVote->setFrame(QRectF(20, split + 7, kBodyVoteButtonWidth, kBodyVoteButtonHeight));
        const double votedHeight = pf::Font::sizeOfText(_labVoted->text(), _labVoted->font(),
                                                        QSizeF(kBodyVotedWidth, kBodyVotedMaxHeight))
                                       .height();
        _labVoted->setFrame(QRectF(20, split + 7, kBodyVotedWidth, votedHeight));
        // Adds up the box: 10 at the top, each option's height plus 10, 11 around the split line,
        // then the voted text or 27 for the button, and 10 at the end. Two options of 30 before
        // voting give 10 + 80 + 11 + 27 + 10 = 138.
        double boxHeight = 10;
        for (const GXVoteItem& option : _detail->arrVoteItem)
            boxHeight += GXVoteItemView::heightForItem(option, voted ? 270 : 244, true) + 10;
        boxHeight += 11 + (voted ? votedHeight : 27) + 10;
        _ivVoteBox->setFrame(QRectF(kMargin, boxTop, kVoteBoxWidth, boxHeight));
        bottom = _ivVoteBox->frame().bottom();
    } else {
        _ivVoteBox->setFrame(QRectF(kMargin, bottom, kVoteBoxWidth, 0));
    }

    // This line takes up space even for a post without a place, because the source icon sits at
    // its right end; bottom is therefore taken from that icon.
    const double placeTop = bottom + kMargin;
    _ivPlace->setFrame(QRectF(kMargin, placeTop, 11, 12));
    _labPlace->setFrame(QRectF(_ivPlace->frame().right() + 5, placeTop, kBodyPlaceMaxWidth, 14));
    // The button covers the pin and the text: the text's width plus 20, but no more than
    // kBodyPlaceMaxWidth. A text of 90 gives 110, and one of 200 is held at 160.
    _btnPlace->setFrame(QRectF(
        kMargin, placeTop,
        std::min(kBodyPlaceMaxWidth, pf::Font::widthOfText(_labPlace->text(), _labPlace->font()) + 20), 14));
    _ivSource->setFrame(QRectF(W - 23, placeTop, 13, 16));
    bottom = _ivSource->frame().bottom();

    const bool hasCircle = _detail->circle && !_detail->circle->circleid.isEmpty();
    // Without a circle the row has neither height nor margin, so bottom comes out unchanged.
    const double circleTop = hasCircle ? bottom + kMargin : bottom;
    const double circleHeight = hasCircle ? kCircleRowHeight : 0;
    _ivCircleBG->setFrame(QRectF(kMargin, circleTop, M, circleHeight));
    _btnCircle->setFrame(QRectF(kMargin, circleTop, M, circleHeight));
    const QString circleName = hasCircle ? _detail->circle->name : QString();
    _btnCircleName->setFrame(QRectF(
        15, circleTop,
        (circleName.isEmpty() ? 0 : pf::Font::widthOfText(circleName, _btnCircleName->labTitle()->font())) +
            40,
        circleHeight));
    _btnJoin->setFrame(QRectF(W - 50, circleTop, 40, 40));
    bottom = circleTop + circleHeight;

    const bool joinPost = _detail->typePost.toString() == QLatin1String("2");
    const bool hasJoined = !_detail->arrJoined.isEmpty();
    const double titleLine = pf::Font::lineHeight(_labParticipants->font());
    const double emptyLine = pf::Font::lineHeight(_labEmpty->font());
    // The strip has three forms. With nobody joined it is one line high, for the empty notice. A
    // join post with participants gets the title and a row of avatars. Another kind of post with
    // participants gets no height and no margin.
    double stripTop = bottom + kMargin;
    double stripHeight = emptyLine + kMargin;
    if (joinPost && hasJoined) {
        stripHeight = titleLine + kMargin + kParticipantSize;
    } else if (hasJoined) {
        stripTop = bottom;
        stripHeight = 0;
    }
    _vParticipants->setFrame(QRectF(0, stripTop, W, stripHeight));
    _labParticipants->setFrame(QRectF(kMargin, 0, M, titleLine));
    _vEmpty->setFrame(QRectF(0, 0, W, stripHeight));
    _labEmpty->setFrame(QRectF(kMargin, 5, W - 20, stripHeight - 10));
    for (int i = 0; i < _avatars.size(); ++i)
        _avatars[i]->setFrame(
            QRectF(kMargin + 45 * i, titleLine + kMargin, kParticipantSize, kParticipantSize));
    // The position is fixed and doesn't depend on how many avatars there are. They are placed in
    // steps of 45, so kMaxParticipants, the avatar size and this 190 have to fit together.
    _btnMoreJoin->setFrame(QRectF(190, titleLine + kMargin, kParticipantSize, kParticipantSize));
    bottom = stripTop + stripHeight;

    // The heading's height is kept free even when refresh has hidden it for a post without
    // comments.
    const double headerTop = bottom + kMargin;
    _labCmtHeader->setFrame(QRectF(kMargin, headerTop, 300, kCommentHeaderHeight));
    _cmtHeader->setFrame(QRectF(0, headerTop, 320, kCommentHeaderHeight));
    bottom = headerTop + kCommentHeaderHeight;
    for (int i = 0; i < _rows.size(); ++i) {
        CommentView* row = _rows[i];
        const double height = rowHeight(row);
        // The width of 320 must be the one rowHeight measures with, or the texts would wrap
        // differently from the height reserved for them.
        row->setFrame(QRectF(0, bottom, 320, height));
        row->setShowsSplit(i != _rows.size() - 1);
        bottom += height;
    }
    _scroll->setContentSize(QSizeF(W, bottom));
    // Has to come last, because it compares the rows' frames, set just above, with the part of the
    // page that is on screen.
    buildVisibleRows();
}

// Measures a comment once and keeps the result, since every layout pass asks for the height of
// every row. An entry must be removed when its comment's height changes, as didCommentViewGetImage
// does. A row without a comment gets height 0.
double DynamicDetailView::rowHeight(CommentView* row) {
    const GXComment* comment = row->comment().get();
    if (!comment) return 0;
    auto cached = _rowHeights.constFind(comment);
    if (cached != _rowHeights.constEnd()) return *cached;
    const double height = CommentView::heightForComment(*comment, 320);
    _rowHeights.insert(comment, height);
    return height;
}

// The rows within a screen above and below the shown part make their parts; the rest wait.
void DynamicDetailView::buildVisibleRows() {
    // The range is three screens high. With a height of 500 and an offset of 1000 it goes from 500
    // to 2000, and a row that merely touches it is built. Rows already built are skipped, so this
    // can run on every scroll event.
    const double height = _scroll->bounds().height();
    const double top = _scroll->contentOffset().y() - height;
    const double bottom = _scroll->contentOffset().y() + 2 * height;
    for (CommentView* row : std::as_const(_rows))
        if (!row->isBuilt() && row->frame().bottom() >= top && row->frame().top() <= bottom)
            row->ensureBuilt();
}

// ---- Requests of the body.

void DynamicDetailView::downloadDetail(bool afterVote) {
    if (!_detail) return;
    const std::shared_ptr<GXDynamicDetail> shown = _detail;
    PostDetailService::detail(
        this, shown->postid, PostDetailService::modeView(_isViewingLZ, _isDescending), {}, {},
        [this, shown, afterVote](PostDetailService::Detail fresh, const ServiceFailure& failure) {
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                return;
            }
            // A reply for a post that has since been replaced is dropped, as are failures other
            // than a lost connection, without a message.
            if (failure || !fresh || shown != _detail) return;
            // After a vote the options, votes and participants are taken over and the loaded
            // comments stay. Otherwise the comments and participants are replaced and the vote
            // part stays as it was.
            if (afterVote) {
                shown->arrJoined = fresh->arrJoined;
                shown->arrItemVoted = fresh->arrItemVoted;
                shown->arrVoteItem = fresh->arrVoteItem;
            } else {
                shown->arrComment = fresh->arrComment;
                shown->arrJoined = fresh->arrJoined;
            }
            shown->urlMoreCmt = fresh->urlMoreCmt;
            shown->everCommented = fresh->everCommented;
            shown->countComments = fresh->countComments;
            initRefresh();
            refresh();
            setNeedsLayout();
            layoutIfNeeded();
        });
}

void DynamicDetailView::didCheckVoteItem(const GXVoteItem& item) { checkVoteItem(voteIndexOf(item), true); }

void DynamicDetailView::didUnCheckVoteItem(const GXVoteItem& item) {
    checkVoteItem(voteIndexOf(item), false);
}

// Finds the option by id, because the item handed in may be another copy than the one in the list.
// It returns -1 if there is no match, which checkVoteItem ignores.
int DynamicDetailView::voteIndexOf(const GXVoteItem& item) const {
    if (!_detail) return -1;
    for (qsizetype i = 0; i < _detail->arrVoteItem.size(); ++i)
        if (_detail->arrVoteItem[i].voteItemid() == item.voteItemid()) return int(i);
    return -1;
}

void DynamicDetailView::checkVoteItem(int index, bool checked) {
    if (!_checks || !_detail || index < 0 || index >= _detail->arrVoteItem.size()) return;
    const QString id = _detail->arrVoteItem[index].voteItemid();
    if (checked)
        _checks->check(id);
    else
        _checks->uncheck(id);
    // The change goes to the model first, and then all the boxes are set from it. Checking one
    // option can clear another in a single choice, so updating just the tapped box would not be
    // enough.
    for (int i = 0; i < _voteChecks.size(); ++i)
        _voteChecks[i]->setSelected(_checks->isChecked(_detail->arrVoteItem[i].voteItemid()));
}

bool DynamicDetailView::isVoteItemChecked(int index) const {
    return _checks && _detail && index >= 0 && index < _detail->arrVoteItem.size() &&
           _checks->isChecked(_detail->arrVoteItem[index].voteItemid());
}

// Sends the checked options, at least one being required. On success the page isn't patched here;
// the post is fetched again.
void DynamicDetailView::vote() {
    if (!_detail || !_checks) return;
    const QStringList ids = _checks->checkedIds();
    if (ids.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请选择一项!"));
        return;
    }
    PostDetailService::vote(this, _detail->postid, ids,
                            [this](const PostDetailService::Outcome& outcome, const ServiceFailure& failure) {
                                if (failure.isTransport()) {
                                    GXTipView::tipNetworkFail();
                                } else if (!failure) {
                                    GXTipView::showWithTitle(QStringLiteral("投票成功"));
                                    // The fresh detail brings a non-empty arrItemVoted, and with
                                    // it the rebuild replaces the vote button with the voted text
                                    // and locks the options.
                                    downloadDetail(true);
                                } else if (!outcome.message.isEmpty()) {
                                    GXTipView::showWithTitle(outcome.message);
                                }
                            });
}

// detailJoinStep picks the step from the relation and the circle's range. A direct join is done
// here, while an application is handed to _detailDelegate. The remaining steps send nothing to the
// server.
void DynamicDetailView::joinButtonPressed() {
    if (!_detail || !_detail->circle) return;
    switch (detailJoinStep(_detail->isJoin, _detail->rangeCircle.toInt())) {
        case DetailJoinStep::Join: {
            GXActivity::show(true);
            const std::shared_ptr<GXDynamicDetail> shown = _detail;
            PostDetailService::joinCircle(
                this, shown->circle->circleid,
                [this, shown](const PostDetailService::Outcome& outcome, const ServiceFailure& failure) {
                    // Comes before the early return so that each show above is matched by a hide,
                    // whatever the reply was.
                    GXActivity::hide(true);
                    if (failure.isTransport()) {
                        GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                        return;
                    }
                    if (failure) {
                        GXTipView::showWithTitle(PostDetailService::joinRefusalText(outcome));
                    } else {
                        GXTipView::showWithTitle(QStringLiteral("加入%1成功").arg(QStringLiteral("圈子")));
                        // Written to the post the request was made for, even if another is on the
                        // page by now. configCircleRelated below then draws the button from
                        // _detail, whichever post that is.
                        shown->isJoin = detailRelationAfterJoin(shown->isJoin, shown->rangeCircle.toInt());
                        // Tells other screens about the new relation, with an empty value sent as
                        // "0". The circle's id is added so that a receiver can tell which circle
                        // is meant.
                        QVariantMap info{
                            {"relation", shown->isJoin.isEmpty() ? QStringLiteral("0") : shown->isJoin}};
                        if (shown->circle && !shown->circle->circleid.isEmpty())
                            info.insert(QStringLiteral("circleid"), shown->circle->circleid);
                        pf::NotificationCenter::defaultCenter().postNotificationName(
                            QStringLiteral("joinquitcircle"), nullptr, info);
                    }
                    configCircleRelated();
                });
            break;
        }
        case DetailJoinStep::Apply:
            if (_detailDelegate) _detailDelegate->dynamicDetailViewDidJoinCircleButtonClicked(this, _btnJoin);
            break;
        case DetailJoinStep::Blacklisted:
            GXTipView::showWithTitle(QStringLiteral("您已经被%1拉黑, 不能加入%2")
                                         .arg(QStringLiteral("圈主"), QStringLiteral("圈子")));
            break;
        case DetailJoinStep::Nothing:
            break;
    }
}

void DynamicDetailView::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (scrollView != _scroll) return;
    // Comes before the returns below, since rows have to be built while scrolling even when there
    // are no more comments to load.
    buildVisibleRows();
    if (_noMore || !_autoLoadMore || _loadingMore) return;
    const double height = _scroll->bounds().height();
    const double content = _scroll->contentSize().height();
    // Loads once the page is pulled past its end: with a content height of 1500 and a view height
    // of 500, that is at an offset above 1000. This relies on the bouncing switched on in the
    // constructor. Content no higher than the view doesn't start a load.
    if (content > height && _scroll->contentOffset().y() > content - height) reloadMore();
}

// Fetches the next page of comments and adds it below the present ones. _loadingMore is set first
// so that the scroll events arriving meanwhile don't start a second request; every way out must go
// through doneLoadingMore, or loading would stay blocked.
void DynamicDetailView::reloadMore() {
    if (!_detail) return;
    _loadingMore = true;
    if (_detail->urlMoreCmt.isEmpty()) {
        doneLoadingMore();
        return;
    }
    GXActivity::show(true);
    const std::shared_ptr<GXDynamicDetail> shown = _detail;
    PostDetailService::moreComments(this, shown->urlMoreCmt, shown->postid,
                                    [this, shown](const GXCommentPage& page, const ServiceFailure& failure) {
                                        GXActivity::hide(true);
                                        if (failure.isTransport()) {
                                            GXTipView::tipNetworkFail();
                                        } else if (failure) {
                                            if (!failure.message().isEmpty())
                                                GXTipView::showWithTitle(failure.message());
                                        } else if (page.hasList && shown == _detail) {
                                            for (const auto& comment : page.comments) {
                                                // The comment goes into the data and the page
                                                // together. Only the new rows are made, without
                                                // initRefresh, so the scroll position's surroundings
                                                // and the built rows stay as they are.
                                                shown->arrComment.append(comment);
                                                appendRow(comment);
                                            }
                                            shown->urlMoreCmt = page.urlMoreCmt;
                                            _noMore = shown->urlMoreCmt.isEmpty();
                                            refresh();
                                            setNeedsLayout();
                                            layoutIfNeeded();
                                        }
                                        doneLoadingMore();
                                    });
}

void DynamicDetailView::doneLoadingMore() {
    _loadingMore = false;
    _scroll->setContentInset({});
    _autoLoadMore = true;
}

// ---- Taps of the parts.

void DynamicDetailView::didClickUser(const GXUser& user) {
    if (_host) _host->didClickUser(user);
}

void DynamicDetailView::didClickLink(const QString& link) {
    if (_host) _host->didClickLink(link);
}

void DynamicDetailView::didClickComment(const std::shared_ptr<GXComment>& comment) {
    if (_detailDelegate) _detailDelegate->didClickComment(comment);
}

void DynamicDetailView::didClickCommentImage(const QVariantList& images, int index) {
    if (_detailDelegate) _detailDelegate->didClickCommentImage(images, index);
}

bool DynamicDetailView::didCommentViewGetImage(CommentView* row) {
    // The kept height was measured before the image was there. Without removing it the next layout
    // would reuse the old value and the row would be too small or too large for its new content.
    if (row && row->comment()) _rowHeights.remove(row->comment().get());
    setNeedsLayout();
    layoutIfNeeded();
    return true;
}

// Deletes the row's comment on the server and changes the page only after that has succeeded. The
// comment and the post are held by shared pointers, so both still exist when the reply arrives,
// even if the row is gone.
void DynamicDetailView::didSelectDeleteComment(CommentView* row) {
    if (!row || !row->comment() || !_detail) return;
    const std::shared_ptr<GXComment> comment = row->comment();
    const std::shared_ptr<GXDynamicDetail> shown = _detail;
    PostDetailService::deleteComment(
        this, comment->cmtid,
        [this, shown, comment](const PostDetailService::Outcome& outcome, const ServiceFailure& failure) {
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (failure) {
                if (!outcome.message.isEmpty()) GXTipView::showWithTitle(outcome.message);
                return;
            }
            if (GXUserCenterModel* me = GXUserCenterModel::current())
                me->numberComments = detailCountAfter(me->numberComments, -1);
            GXTipView::showWithTitle(QStringLiteral("评论已删除"));
            // The data is corrected before the check below, so the post's list and count are right
            // even if it is no longer the one shown. The match is by pointer, and the other
            // comments are not affected.
            shown->arrComment.removeAll(comment);
            shown->countComments = detailCountAfter(shown->countComments, -1);
            if (shown != _detail) return;
            // The rebuild takes every row, the deleted one included, off the
            // scroll view.
            initRefresh();
            refresh();
            setNeedsLayout();
            layoutIfNeeded();
        });
}

void DynamicDetailView::blimgDidTapped(GXImgView* view) {
    if (_host && view && view->object()) _host->didClickUser(*view->object());
}

void DynamicDetailView::emojiLabelDidClickButton(GXEmojiLabel*, GXEmojiButton* button) {
    // The type is checked because toInt gives 0 for a value that isn't a number, which would open
    // the first mentioned user by mistake. The index is the one stored by bodyMentions, and it is
    // tested against arrAT before use.
    if (!_host || !_detail || !button || button->object().typeId() != QMetaType::Int) return;
    const int index = button->object().toInt();
    if (index >= 0 && index < _detail->arrAT.size()) _host->didClickUser(_detail->arrAT[index]);
}

void DynamicDetailView::emojiLabelDidClickLink(GXEmojiLabel*, const QString& link) {
    if (_host) _host->didClickLink(link);
}

#include "moc_DynamicDetailView.cpp"
