/*
 * Shows one comment as a row and turns the touches on it into delegate calls, a menu or a report.
 * ensureBuilt() makes the subviews once, setComment() stores the comment and fill() copies it into
 * them; either may come first. Pictures come from the file cache or from downloads kept in
 * _requests, which clearRequest() cancels before the row takes another comment. layoutSubviews()
 * stacks the parts downwards, and heightForComment() adds up the same distances without a row, so
 * the two have to change together.
 */
#include "postmodels/CommentView.h"

#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiLabel.h"
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXDCell.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Pasteboard.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "postmodels/GXNetImage.h"
#include "postmodels/PostActionService.h"
#include "services/GXFileManager.h"

#include <algorithm>

namespace {

const QString kRowGrey = QStringLiteral("545b5e");
const QString kRowLight = QStringLiteral("b4b4b4");
const QString kRowMention = QStringLiteral("689f8b");
const QString kRowPressed = QStringLiteral("fdfff5");
// The text's font size and line spacing are used both for drawing and for measuring; a separate
// value in one place would make rows too high or too low.
constexpr double kRowTextFont = 13;
constexpr double kRowSmallFont = 10;
constexpr double kRowLineSpace = 2;
constexpr double kAuthIconSize = 13;
constexpr double kAuthInset = 8;
constexpr double kGradeWidth = 40;
constexpr double kDepartmentWidth = 180;

QList<GXEmojiLabel::Mention> mentionsOf(const QList<GXUser>& users) {
    QList<GXEmojiLabel::Mention> mentions;
    // Each mention carries its position in the user list, and emojiLabelDidClickButton() uses that
    // number to find the user again.
    for (qsizetype i = 0; i < users.size(); ++i) mentions.append({users[i].name(), QVariant(int(i))});
    return mentions;
}

// The picture's size on screen: pixels over the screen scale, at most 70 high; 70 x 70 unread.
QSizeF rowPictureSize(const QImage& picture) {
    if (picture.isNull()) return {CommentView::kPictureMaxHeight, CommentView::kPictureMaxHeight};
    const QSizeF size = QSizeF(picture.size()) / GXDCell::screenScale();
    if (size.height() <= CommentView::kPictureMaxHeight) return size;
    // Width shrinks by the same factor as height: at screen scale 2, a picture of 400 x 280 pixels
    // is 200 x 140 on screen and becomes 100 x 70.
    return {size.width() * CommentView::kPictureMaxHeight / size.height(), CommentView::kPictureMaxHeight};
}

}  // namespace

CommentView::CommentView(const QRectF& frame, QWidget* parent, bool deferred) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    // A deferred row has no subviews yet. It can already hold a comment, but setComment() and
    // layoutSubviews() return early until ensureBuilt() has run.
    if (!deferred) ensureBuilt();
}

void CommentView::ensureBuilt() {
    if (_built) return;
    _built = true;
    // Added first, so it lies behind the other subviews: the avatar, the reply button and the
    // picture take their own touches, and the rest of the row opens the menu.
    _btnTouch = new pf::Button(bounds());
    _btnTouch->addAction(pf::Control::TouchDown, [this](pf::Control*) {
        setBackgroundColor(UIColorHex::hexChangeFloat(kRowPressed));
    });
    _btnTouch->addAction(pf::Control::TouchUpOutside | pf::Control::TouchCancel,
                         [this](pf::Control*) { setBackgroundColor(Qt::transparent); });
    _btnTouch->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        setBackgroundColor(Qt::transparent);
        showMenu();
    });
    addSubview(_btnTouch);

    _ivAvatar = new pf::ImageView(QRectF());
    _ivAvatar->setCornerRadius(5);
    _ivAvatar->setClipsToBounds(true);
    _ivAvatar->setUserInteractionEnabled(true);
    _ivAvatar->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        // The comment is looked up at the time of the tap, so a row that has been given another
        // comment answers for the one it shows now.
        if (_delegate && _comment) _delegate->didClickUser(_comment->replier);
    }));
    addSubview(_ivAvatar);
    _ivAuth = new pf::ImageView(QRectF());
    _ivAuth->setHidden(true);
    addSubview(_ivAuth);

    const auto label = [this](double size, const QString& color) {
        auto* l = new pf::Label(QRectF());
        l->setFont(pf::Font::systemFont(size));
        l->setTextColor(UIColorHex::hexChangeFloat(color));
        addSubview(l);
        return l;
    };
    _labName = label(16, QStringLiteral("000000"));
    _labDepartment = label(kRowSmallFont, kRowGrey);
    _labGrade = label(kRowSmallFont, kRowGrey);
    _labGrade->setNumberOfLines(1);
    _labFloor = label(kRowSmallFont, kRowLight);
    _labFloor->setTextAlignment(pf::TextAlignment::Right);
    _labTime = label(kRowSmallFont, kRowLight);
    _labTime->setTextAlignment(pf::TextAlignment::Right);

    _btnReply = new pf::Button(QRectF());
    _btnReply->setImage(pf::Image::named(QStringLiteral("com_ic_notice_normal")));
    _btnReply->setImage(pf::Image::named(QStringLiteral("com_ic_notice_pressed")), pf::Control::Highlighted);
    _btnReply->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate && _comment) _delegate->didClickComment(_comment);
    });
    addSubview(_btnReply);

    _labText = new GXEmojiLabel(QRectF());
    _labText->setFont(pf::Font::systemFont(kRowTextFont));
    _labText->setTextColor(UIColorHex::hexChangeFloat(kRowGrey));
    _labText->setLineSpace(kRowLineSpace);
    _labText->setIsATClickable(true);
    _labText->setAtColor(UIColorHex::hexChangeFloat(kRowMention));
    _labText->setDetectLink(true);
    _labText->setDelegate(this);
    addSubview(_labText);

    _btnVoice = new GXAudioButton(QRectF());
    _btnVoice->setImgNormal(pf::Image::named(QStringLiteral("com_bt_horn_2_3")));
    _btnVoice->setImgHighlighted(pf::Image::named(QStringLiteral("com_bt_horn_2_3")));
    addSubview(_btnVoice);

    _ivPicture = new pf::ImageView(QRectF());
    _ivPicture->setContentMode(pf::ContentMode::AspectFit);
    _ivPicture->setUserInteractionEnabled(true);
    _ivPicture->setImage(pf::Image::named(GXNetImage::defaultImage()));
    _ivPicture->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { pictureTapped(); }));
    addSubview(_ivPicture);

    _ivSplit = new pf::ImageView(QRectF());
    _ivSplit->setImage(pf::Image::named(QStringLiteral("com_splitline_short")));
    // setShowsSplit() may have been called before the line existed; the stored choice is applied
    // here.
    _ivSplit->setHidden(!_showsSplit);
    addSubview(_ivSplit);
    // Catches up on a comment that was set while the row was still deferred.
    if (_comment) fill();
    setNeedsLayout();
    layoutIfNeeded();
}

void CommentView::setShowsSplit(bool shows) {
    _showsSplit = shows;
    if (_ivSplit) _ivSplit->setHidden(!shows);
}

CommentView::~CommentView() {
    // Stops the voice player too, which has to happen while the button still exists.
    clearRequest();
    // An open menu would answer a row that is gone.
    delete _sheet.data();
    // The alert is only cut off, not deleted, so a later answer to it no longer reaches this row.
    if (_alert) _alert->setDelegate(nullptr);
}

QString CommentView::textForComment(const GXComment& comment) {
    // Passing both values in one arg() call replaces the markers in a single pass, so a name that
    // contains "%2" is not itself filled with the content.
    if (comment.userReplied)
        return QStringLiteral("回复%1: %2").arg(comment.userReplied->name(), comment.content);
    return comment.content;
}

// The order matters: a reason's position, counted from 1, is the number sent with the report. The
// texts must differ from each other, as the choice is found by its title.
QStringList CommentView::reportReasons() {
    return {QStringLiteral("色情、政治等违法内容"), QStringLiteral("广告和恶意炒作"),
            QStringLiteral("低俗图片或头像"), QStringLiteral("其他")};
}

// For a row with text the sum follows layoutSubviews(): a text 32 high without voice or picture
// gives kTop + 32 + kMargin, then two small lines, kMargin and 1 for the split line. The text
// width, width - 63, must also be the one used there.
double CommentView::heightForComment(const GXComment& comment, double width) {
    const QString text = textForComment(comment);
    double height = kTop;
    if (!text.isEmpty())
        height += GXEmojiLabel::heightWithString(text, pf::Font::systemFont(kRowTextFont), width - 63, 0,
                                                 kRowLineSpace) +
                  kMargin;
    if (!comment.urlAudio.isEmpty()) height += kVoiceHeight + kMargin;
    if (!comment.urlPosterMin.isEmpty()) {
        const QImage cached = GXFileManager::imageWithURL(comment.urlPosterMin);
        // A picture that is not cached yet counts with the full height, so the result can shrink
        // once it has loaded. At screen scale 2, 100 pixels give 50, and 280 pixels give 140,
        // which is cut to 70.
        height += cached.isNull() ? kPictureMaxHeight
                                  : std::min(kPictureMaxHeight, cached.height() / GXDCell::screenScale());
        height += kMargin;
    }
    // The floor and the time each take one line of the small font.
    const double line = pf::Font::lineHeight(pf::Font::systemFont(kRowSmallFont));
    return height + 2 * line + kMargin + 1;
}

void CommentView::clearRequest() {
    for (PendingCall& request : _requests) request.cancel();
    _requests.clear();
    // The button is missing in a deferred row.
    if (_btnVoice) _btnVoice->stopPlayer();
}

void CommentView::setComment(std::shared_ptr<GXComment> comment) {
    // The download callbacks know only the row and the address, not the comment. One left running
    // would put the old comment's picture into the new one.
    clearRequest();
    _comment = std::move(comment);
    // With a null comment the subviews keep their last content, but the menu, the reply button and
    // the avatar do nothing, since they test _comment.
    if (!_comment || !_built) return;
    fill();
}

// Needs a comment and built subviews; both callers check this first.
void CommentView::fill() {
    const GXUserSocial& replier = _comment->replier;
    fillAvatar();
    _labName->setText(replier.name());
    _labFloor->setText(QStringLiteral("%1L").arg(_comment->floor));
    _labTime->setText(_comment->strDatetime());
    if (!replier.grade().isEmpty()) _labGrade->setText(replier.grade());
    _labDepartment->setText(replier.nameDepartment());
    fillCertification();
    _labText->setArrOjbects(mentionsOf(_comment->arrAT));
    _labText->setText(textForComment(*_comment));
    if (_comment->urlAudio.isEmpty()) {
        _btnVoice->setHidden(true);
    } else {
        _btnVoice->setHidden(false);
        _btnVoice->setLocalPath(GXFileManager::filePathForURL(_comment->urlAudio));
        _btnVoice->setUrl(_comment->urlAudio);
        _btnVoice->setAudioDuraton(_comment->audioDuration.toString());
    }
    fillPicture();
    setNeedsLayout();
}

// Tries the sources from nearest to farthest: the image the replier already holds, the cached
// file, then a download with the default head shown meanwhile. If the download fails, the default
// head stays.
void CommentView::fillAvatar() {
    const GXUserSocial& replier = _comment->replier;
    if (!replier.head().isNull()) {
        _ivAvatar->setImage(pf::Image(replier.head()));
        return;
    }
    const QUrl url = replier.urlHead();
    // A cached file that cannot be read as an image falls through to the download below.
    if (!url.isEmpty() && GXFileManager::isHeadExist(url)) {
        const QImage cached = GXFileManager::headWithURL(url);
        if (!cached.isNull()) {
            _ivAvatar->setImage(pf::Image(cached));
            return;
        }
    }
    _ivAvatar->setImage(pf::Image::named(replier.defaultHead()));
    if (url.isEmpty()) return;
    // Kept in _requests so that clearRequest() can cancel it when the row changes its comment or
    // is destroyed.
    _requests.append(GXFileManager::download(url, GXFileManager::headFilePathForURL(url),
                                             GXFileManager::timeoutSeconds(), this,
                                             [this, url](const ServiceFailure& failure) {
                                                 if (failure) return;
                                                 // The answer carries only success or failure; the
                                                 // image itself is read back from the file the
                                                 // download wrote.
                                                 const QImage head = GXFileManager::headWithURL(url);
                                                 if (!head.isNull()) _ivAvatar->setImage(pf::Image(head));
                                             }));
}

void CommentView::fillCertification() {
    const QString address = _comment->replier.urlAuthIcon();
    _ivAuth->setHidden(address.isEmpty());
    // Emptied before anything is loaded, so the icon of the previous comment does not stay visible
    // while the new one is on its way.
    _ivAuth->setImage({});
    if (address.isEmpty()) return;
    const QUrl url(address);
    const QByteArray cached = GXFileManager::fileWithURL(url);
    if (!cached.isNull()) {
        _ivAuth->setImage(pf::Image::fromData(cached));
        return;
    }
    _requests.append(GXFileManager::download(
        url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(), this,
        [this, url](const ServiceFailure& failure) {
            if (!failure) _ivAuth->setImage(pf::Image::fromData(GXFileManager::fileWithURL(url)));
        }));
}

void CommentView::fillPicture() {
    const QUrl url = _comment->urlPosterMin;
    _ivPicture->setHidden(url.isEmpty());
    // Replaces the previous comment's picture at once; it also remains when the download fails or
    // the file is unreadable.
    _ivPicture->setImage(pf::Image::named(GXNetImage::defaultImage()));
    if (url.isEmpty()) return;
    const QImage cached = GXFileManager::imageWithURL(url);
    if (!cached.isNull()) {
        _ivPicture->setImage(pf::Image(cached));
        return;
    }
    _requests.append(GXFileManager::download(url, GXFileManager::filePathForURL(url),
                                             GXFileManager::timeoutSeconds(), this,
                                             [this, url](const ServiceFailure& failure) {
                                                 if (failure) return;
                                                 const QImage picture = GXFileManager::imageWithURL(url);
                                                 if (picture.isNull()) return;
                                                 _ivPicture->setImage(pf::Image(picture));
                                                 // The real picture may be smaller or wider than the
                                                 // 70 x 70 reserved for it, so the layout is out of
                                                 // date. A delegate that returns true takes this
                                                 // over; without one, or on false, the row lays
                                                 // itself out again.
                                                 if (!_delegate || !_delegate->didCommentViewGetImage(this)) {
                                                     setNeedsLayout();
                                                     layoutIfNeeded();
                                                 }
                                             }));
}

QSizeF CommentView::pictureSize() const {
    // An empty size means there is no picture to place. With an address but no cached file the
    // placeholder size comes back.
    if (!_comment || _comment->urlPosterMin.isEmpty()) return {};
    return rowPictureSize(GXFileManager::imageWithURL(_comment->urlPosterMin));
}

void CommentView::pictureTapped() {
    if (!_delegate || !_comment) return;
    QVariantMap picture;
    // An address that is empty is left out of the map, so the receiver has to expect either key to
    // be missing.
    if (const QString small = _comment->urlPosterMin.toString(); !small.isEmpty()) picture["small"] = small;
    if (const QString big = _comment->urlPosterBig.toString(); !big.isEmpty()) picture["big"] = big;
    // The receiver takes a list of pictures and a start index; a comment has one picture, hence
    // index 0.
    _delegate->didClickCommentImage(QVariantList{picture}, 0);
}

void CommentView::showMenu() {
    ensureBuilt();
    if (!_comment) return;
    // Cancelling the reasons sheet returns before the flag is read and leaves it set. Without this
    // reset the next menu choice would be looked up among the report reasons.
    _showsReasons = false;
    const QStringList buttons{QStringLiteral("回复评论"), QStringLiteral("复制文本"),
                              _comment->isMine() ? QStringLiteral("删除评论") : QStringLiteral("举报")};
    auto* sheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(), buttons);
    // Remembered so that the destructor can remove a sheet that is still open.
    _sheet = sheet;
    pf::Application* app = pf::Application::shared();
    // Without an application or a key window the sheet is shown in the row itself.
    sheet->showInView(app && app->keyWindow() ? app->keyWindow() : static_cast<pf::View*>(this));
}

void CommentView::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (!_comment || index == sheet->cancelButtonIndex()) return;
    const QString choice = sheet->buttonTitleAtIndex(index);
    // The main menu and the reasons sheet both answer here, and the flag tells them apart.
    // exchange() reads and clears it in one step, so it holds for one answer.
    if (std::exchange(_showsReasons, false)) {
        // The third reason has index 2 and is sent as 3. A title that is not in the list gives -1
        // + 1 = 0 and sends nothing.
        const int reason = int(reportReasons().indexOf(choice)) + 1;
        if (reason > 0) report(reason);
        return;
    }
    if (choice == QStringLiteral("回复评论")) {
        if (_delegate) _delegate->didClickComment(_comment);
    } else if (choice == QStringLiteral("复制文本")) {
        // Copies the bare content, without the reply prefix that textForComment() puts in front on
        // screen.
        pf::Pasteboard::general().setString(_comment->content);
    } else if (choice == QStringLiteral("删除评论")) {
        // Nothing is deleted yet; the alert's answer arrives in the other clickedButtonAtIndex().
        auto* alert =
            new pf::AlertView(QStringLiteral("删除评论"), QStringLiteral("您确定要删除该条评论吗？"), this,
                              QStringLiteral("确定"), {QStringLiteral("取消")});
        _alert = alert;
        alert->show();
    } else if (choice == QStringLiteral("举报")) {
        // Marks the next sheet answer as a reason and not as a menu choice.
        _showsReasons = true;
        auto* reasons =
            new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(), reportReasons());
        _sheet = reasons;
        pf::Application* app = pf::Application::shared();
        reasons->showInView(app && app->keyWindow() ? app->keyWindow() : static_cast<pf::View*>(this));
    }
}

void CommentView::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // The confirming button is recognised by its title, so the alert's button order does not
    // matter. The row only passes the wish on; the delegate does the deleting.
    if (alert->buttonTitleAtIndex(index) == QStringLiteral("确定") && _delegate)
        _delegate->didSelectDeleteComment(this);
}

// Needs a comment, which clickedButtonAtIndex() has checked, and a reason counted from 1. The
// callback captures nothing from the row: its result appears as a tip, so it does not depend on
// the comment shown by then.
void CommentView::report(int reason) {
    PostActionService::accuse(this, _type, reason, _comment->cmtid,
                              [](const PostActionService::Outcome& outcome, const ServiceFailure& failure) {
                                  if (failure.isTransport()) {
                                      GXTipView::tipNetworkFail();
                                      return;
                                  }
                                  const QString text = PostActionService::accuseResultText(outcome, failure);
                                  if (!text.isEmpty()) GXTipView::showWithTitle(text);
                              });
}

void CommentView::emojiLabelDidClickButton(GXEmojiLabel*, GXEmojiButton* button) {
    if (!_delegate || !_comment || !button) return;
    const int index = button->object().toInt();
    // The type is tested because toInt() gives 0 for a value that is not a number, which would
    // pass for the first mentioned user. The range test guards against an index that does not fit
    // the current comment's list.
    if (button->object().typeId() == QMetaType::Int && index >= 0 && index < _comment->arrAT.size())
        _delegate->didClickUser(_comment->arrAT[index]);
}

void CommentView::emojiLabelDidClickLink(GXEmojiLabel*, const QString& link) {
    if (_delegate) _delegate->didClickLink(link);
}

void CommentView::layoutSubviews() {
    if (!_built) return;
    const double W = bounds().width();
    _btnTouch->setFrame(bounds());
    _ivAvatar->setFrame(QRectF(kMargin, kMargin, kAvatarSize, kAvatarSize));
    const QRectF avatar = _ivAvatar->frame();
    // The badge covers the avatar's lower right corner: it starts 8 inside both edges and, being
    // 13 wide, sticks out by 5.
    _ivAuth->setFrame(
        QRectF(avatar.right() - kAuthInset, avatar.bottom() - kAuthInset, kAuthIconSize, kAuthIconSize));
    const double nameLine = pf::Font::lineHeight(_labName->font());
    const double smallLine = pf::Font::lineHeight(pf::Font::systemFont(kRowSmallFont));
    // The name is as wide as its text, because the grade is placed directly after it.
    _labName->setFrame(
        QRectF(kTextX, kMargin, pf::Font::widthOfText(_labName->text(), _labName->font()), nameLine));
    const QRectF name = _labName->frame();
    _labGrade->setFrame(
        QRectF(name.right() + kMargin, name.bottom() - 2 - smallLine, kGradeWidth, smallLine));
    _labDepartment->setFrame(QRectF(kTextX, avatar.bottom() - smallLine, kDepartmentWidth, smallLine));
    _btnReply->setFrame(QRectF(W - kReplyButtonSize, 0, kReplyButtonSize, kReplyButtonSize));

    // bottom is the lower edge of the last part placed. It starts at the avatar, moves to the end
    // of the text if there is any, and hidden parts leave it unchanged, so they take no space.
    double bottom = avatar.bottom();
    const double textWidth = W - 63;
    _labText->setConstrainWidth(textWidth);
    if (_comment && !_labText->text().isEmpty()) {
        const double height =
            GXEmojiLabel::heightWithString(_labText->text(), _labText->font(), textWidth, 0, kRowLineSpace);
        _labText->setFrame(QRectF(kTextX, kTop, textWidth, height));
        bottom = _labText->frame().bottom();
    } else {
        // Without text the label gets no height, and the next part follows the avatar.
        _labText->setFrame(QRectF(kTextX, bottom, textWidth, 0));
    }
    if (!_ivPicture->isHidden()) {
        _ivPicture->setFrame(QRectF(QPointF(kTextX, bottom + kMargin), pictureSize()));
        bottom = _ivPicture->frame().bottom();
    }
    if (!_btnVoice->isHidden()) {
        _btnVoice->setFrame(QRectF(kTextX, bottom + kMargin, kVoiceWidth, kVoiceHeight));
        bottom = _btnVoice->frame().bottom();
    }
    // Floor and time span the whole text width and stand at its right edge through their text
    // alignment.
    _labFloor->setFrame(QRectF(kTextX, bottom + kMargin, textWidth, smallLine));
    _labTime->setFrame(QRectF(kTextX, _labFloor->frame().bottom(), textWidth, smallLine));
    _ivSplit->setFrame(QRectF(kMargin, _labTime->frame().bottom() + kMargin, W - 20, 1));
}

#include "moc_CommentView.cpp"
