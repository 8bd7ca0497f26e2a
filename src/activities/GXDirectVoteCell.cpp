/*
 * Fills and lays out one row of a vote list. heightForVoteCell and setModel both take the picture
 * through cachedPicture and trimmed, so the row height and the picture frame come from the same
 * proportions. setModel shows a cached picture at once; otherwise it shows a placeholder and may
 * start a load, whose end is reported to the delegate and not drawn here. layoutSubviews then
 * hangs the texts and the vote button below whatever stands above them. The delegate is a plain
 * pointer that the cell does not own, and it may be null.
 */
#include "activities/GXDirectVoteCell.h"

#include "kit/GXCell.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

namespace {

constexpr double kVotePictureWidth = 304;
constexpr double kPlaceholderHeight = 215;
constexpr double kTextHeight = 60;
constexpr double kNoPictureHeight = 80;
// Twice 304 x 215, so a cut picture shows exactly as tall as the placeholder: 430 / 608 * 304 =
// 215.
const QSize kTrimSize(608, 430);

bool voteIsWeb(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

GXDirectVoteCell::GXDirectVoteCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundView(GXCell::cellBGForType(4, false));
    setSelectedBackgroundView(GXCell::cellBGForType(4, true));
    _postImageView = new pf::ImageView(QRectF(8, 4, kVotePictureWidth, kPlaceholderHeight));
    _postImageView->setContentMode(pf::ContentMode::AspectFit);
    contentView()->addSubview(_postImageView);
    _rankView = new pf::Button(QRectF(8, 4, 20, 18));
    _rankView->titleLabel()->setFont(pf::Font::systemFont(16));
    contentView()->addSubview(_rankView);
    _numView = new pf::Button(QRectF(28, 4, 45, 18));
    _numView->setBackgroundColor(Qt::black);
    _numView->titleLabel()->setFont(pf::Font::systemFont(13));
    contentView()->addSubview(_numView);
    _nameLabel = new pf::Label(QRectF(15, 230, 200, 17));
    _nameLabel->setBackgroundColor(Qt::transparent);
    _nameLabel->setFont(pf::Font::systemFont(18));
    contentView()->addSubview(_nameLabel);
    _academyLabel = new pf::Label(QRectF(15, 247, 200, 20));
    _academyLabel->setBackgroundColor(Qt::transparent);
    _academyLabel->setFont(pf::Font::systemFont(14));
    _academyLabel->setTextColor(QColor(0x93, 0x9e, 0xa2));
    contentView()->addSubview(_academyLabel);
    _voteButton = new pf::Button(QRectF(234, 230, 66, 31));
    _voteButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_normal")));
    _voteButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_pressed")),
                                    pf::Control::Highlighted);
    _voteButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a3_normal")),
                                    pf::Control::Disabled);
    _voteButton->setTitle(QStringLiteral("投票"));
    _voteButton->setTitle(QStringLiteral("已投票"), pf::Control::Disabled);
    // The delegate is looked up at the moment of the tap, so it may be set or changed after the
    // cell is built.
    _voteButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->voteButtonClick(this);
    });
    contentView()->addSubview(_voteButton);
}

QImage GXDirectVoteCell::trimmed(const QImage& picture) {
    // Width alone decides: a 600 x 2000 picture stays whole and makes a tall row. A null picture
    // has width 0 and also returns here.
    if (picture.width() <= kTrimSize.width()) return picture;
    // Scales until both sides cover the target, then cuts the excess evenly. 1216 x 1000 becomes
    // 608 x 500 and loses 35 lines above and below; 1000 x 430 keeps its size and loses 196
    // columns on each side.
    const QImage covered =
        picture.scaled(kTrimSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return covered.copy((covered.width() - kTrimSize.width()) / 2,
                        (covered.height() - kTrimSize.height()) / 2, kTrimSize.width(), kTrimSize.height());
}

QImage GXDirectVoteCell::cachedPicture(const QString& url) {
    const QUrl address(url);
    return voteIsWeb(address) ? GXFileManager::imageWithURL(address) : QImage();
}

double GXDirectVoteCell::heightForVoteCell(const GXDirectVoteModel& model) {
    if (model.imageURL.isEmpty()) return kNoPictureHeight;
    const QImage picture = trimmed(cachedPicture(model.imageURL));
    if (picture.isNull() || picture.width() == 0) return kPlaceholderHeight + kTextHeight;
    // A 608 x 430 picture gives 215 + 60 = 275, the same as the placeholder row; an uncut 300 x
    // 600 one gives 608 + 60 = 668.
    return double(picture.height()) / picture.width() * kVotePictureWidth + kTextHeight;
}

void GXDirectVoteCell::setModel(const GXDirectVoteModel& model) {
    _model = model;
    delete _load;  // a late picture of the previous item never reaches this row
    _postImageView->setHidden(model.imageURL.isEmpty());
    if (!model.imageURL.isEmpty()) {
        const QImage picture = trimmed(cachedPicture(model.imageURL));
        if (!picture.isNull() && picture.width() > 0) {
            _postImageView->setFrame(QRectF(8, 4, kVotePictureWidth,
                                            double(picture.height()) / picture.width() * kVotePictureWidth));
            _postImageView->setImage(pf::Image(picture));
        } else {
            _postImageView->setImage(
                pf::Image::namedWithoutCache(QStringLiteral("choiceness_ic_defaultposetr_homepage")));
            const QUrl address(model.imageURL);
            if (voteIsWeb(address) && !GXFileManager::isFileExist(address)) {
                // A child of the cell, so the context goes with the cell as well as with the next
                // fill; the callback's use of this depends on that.
                _load = new QObject(this);
                GXFileManager::loadImage(address, GXFileManager::Folder::FileCache, _load,
                                         [this](const QImage& image) {
                                             if (image.isNull()) return;
                                             // The image view is left alone here: the row's height
                                             // may now differ from the placeholder's 275, so the
                                             // delegate has to ask for the height and fill the row
                                             // again.
                                             _model.image = trimmed(image);
                                             if (_delegate) _delegate->voteCellDidLoadImage(this);
                                         });
            }
        }
    }
    _rankView->setTitle(QString::number(model.index));
    _rankView->setBackgroundColor(model.index <= 3 ? QColor(0xff, 0, 0) : QColor(0x76, 0xb5, 0x2c));
    _numView->setTitle(QStringLiteral("%1票").arg(model.voteNum));
    _nameLabel->setText(model.name);
    _academyLabel->setText(model.academy);
    // 0 hides the button, 2 shows it disabled with the title "已投票", and other values leave it open
    // for a tap.
    _voteButton->setHidden(model.voteState == 0);
    _voteButton->setEnabled(model.voteState != 2);
    setNeedsLayout();
}

void GXDirectVoteCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The constructor makes _voteButton last, so once it is set the other views exist too. A
    // layout that comes earlier, while the backgrounds are being set, must stop here.
    if (!_voteButton) return;
    const QRectF inset = bounds().adjusted(4, 0, -4, 0);
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
    QRectF name = _nameLabel->frame();
    // Under a 215 tall picture the name starts at 4 + 215 + 10 = 229; without a picture it starts
    // below the rank badge, at 4 + 18 + 10 = 32.
    name.moveTop(
        (_postImageView->isHidden() ? _rankView->frame().bottom() : _postImageView->frame().bottom()) + 10);
    _nameLabel->setFrame(name);
    QRectF academy = _academyLabel->frame();
    academy.moveTop(name.bottom());
    _academyLabel->setFrame(academy);
    QRectF vote = _voteButton->frame();
    vote.moveTop(name.top());
    _voteButton->setFrame(vote);
}

#include "moc_GXDirectVoteCell.cpp"
