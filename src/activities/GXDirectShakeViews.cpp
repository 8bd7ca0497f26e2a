/*
 * Holds the views of the shake screen: the closing halves and the rows for the item, its
 * performers and the prompt. The animation view plays one run and reports its end to its delegate.
 * The row heights come from static methods that measure with the same fonts and widths as the
 * cells, so measuring and layout have to change together. The item row takes its picture from the
 * cache or loads it, and then asks its delegate for a reload instead of resizing itself.
 */
#include "activities/GXDirectShakeViews.h"

#include "activities/GXDirectVoteCell.h"
#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiLabel.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/SystemSound.h"
#include "services/GXFileManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Half of the 320-point screen, so the closed halves meet at x 160.
constexpr double kShakeHalf = 160;
// The row's 320 points less 8 on either side.
constexpr double kShakePictureWidth = 304;
constexpr QSizeF kRockSize(52, 85);
// The name and the school span the row from x 4.
constexpr double kTextX = 4;
constexpr double kTextWidth = 312;

// Addresses with another scheme are neither looked up in the cache nor downloaded, so their row
// stays with the default poster.
bool shakeIsWeb(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The cached picture of an address; a null picture when it is not cached or does not read (such a
// file is dropped, so that it is fetched again).
QImage shakeCachedPicture(const QString& url) {
    const QUrl address(url);
    return shakeIsWeb(address) ? GXFileManager::imageWithURL(address) : QImage();
}

}  // namespace

GXDirectShakeAnimationView::GXDirectShakeAnimationView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent) {
    const double h = frame.height();
    // Two white halves, each with its half of the rock: the pictures meet in the middle when the
    // halves close.
    const auto half = [this, h](double x, const QString& picture, double pictureX) {
        auto* view = new pf::View(QRectF(x, 0, kShakeHalf, h));
        view->setBackgroundColor(Qt::white);
        // Centred in height: in a view 485 high the picture starts at y 200.
        auto* rock = new pf::ImageView(
            QRectF(pictureX, (h - kRockSize.height()) / 2, kRockSize.width(), kRockSize.height()));
        rock->setImage(pf::Image::named(picture));
        view->addSubview(rock);
        addSubview(view);
        return view;
    };
    // The left picture starts at 160 - 52 = 108 and ends at its half's inner edge, while the right
    // one starts at 0. Both halves begin just outside the screen, at x -160 and 320.
    _left = half(-kShakeHalf, QStringLiteral("com_ic_rock_left"), kShakeHalf - kRockSize.width());
    _right = half(320, QStringLiteral("com_ic_rock_right"), 0);
}

void GXDirectShakeAnimationView::startAnimation() {
    pf::SystemSound::shared().playSound(QStringLiteral("shake"), QStringLiteral("wav"));
    const double h = bounds().height();
    // Puts the halves back outside first, so a run started during another begins open and not from
    // where the earlier one stood.
    _left->setFrame(QRectF(-kShakeHalf, 0, kShakeHalf, h));
    _right->setFrame(QRectF(320, 0, kShakeHalf, h));
    pf::Animation::animate(1.0, [this, h] {
        _left->setFrame(QRectF(0, 0, kShakeHalf, h));
        _right->setFrame(QRectF(kShakeHalf, 0, kShakeHalf, h));
    });
    // The way back: the halves return to the places they started from, ready for the next run.
    pf::Animation::animate(1.0, 1.5, pf::Animation::CurveLinear, [this, h] {
        _left->setFrame(QRectF(-kShakeHalf, 0, kShakeHalf, h));
        _right->setFrame(QRectF(320, 0, kShakeHalf, h));
    });
    // A run started again replaces the one before: only the latest one ends (and votes).
    if (_end) pf::Clock::shared().cancel(_end);
    _end = pf::Clock::shared().schedule(
        kRunMs,
        [this] {
            // Cleared before the delegate is called, so a run started from there or later does not
            // try to cancel an end that has already fired.
            _end = 0;
            if (_delegate) _delegate->shakeDidEnded();
            // Hides the view even when no delegate is set to do so.
            setHidden(true);
        },
        this);
}

GXDirectShakeInfoCell::GXDirectShakeInfoCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    _postImageView = new pf::ImageView(QRectF(8, 4, kShakePictureWidth, 215));
    _postImageView->setContentMode(pf::ContentMode::AspectFit);
    contentView()->addSubview(_postImageView);
    // Added after the picture at the same corner, so the vote count lies over it.
    _numView = new pf::Button(QRectF(8, 4, 45, 18));
    _numView->setBackgroundColor(Qt::black);
    _numView->titleLabel()->setFont(pf::Font::systemFont(13));
    contentView()->addSubview(_numView);
    // The tops of this label and the next are provisional; layoutSubviews moves both once the
    // picture's height is known.
    _nameLabel = new pf::Label(QRectF(kTextX, 230, kTextWidth, 17));
    _nameLabel->setFont(pf::Font::systemFont(18));
    _nameLabel->setTextAlignment(pf::TextAlignment::Center);
    _nameLabel->setNumberOfLines(0);
    _nameLabel->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_nameLabel);
    _academyLabel = new pf::Label(QRectF(kTextX, 247, kTextWidth, 20));
    _academyLabel->setFont(pf::Font::systemFont(14));
    _academyLabel->setTextAlignment(pf::TextAlignment::Center);
    _academyLabel->setTextColor(QColor(0x93, 0x9e, 0xa2));
    _academyLabel->setNumberOfLines(0);
    _academyLabel->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_academyLabel);
}

// Mirrors layoutSubviews without a cell. With a name 22 high and a source 17 high the texts give
// 22 + 24 + 17 + 4 = 67. A cached picture of 608 by 400 adds 400 / 608 * 304 = 200, so the row is
// 267. An item without a picture address gives 87.
double GXDirectShakeInfoCell::heightForShakeInfo(const GXDirectShakeModel& model) {
    auto textHeight = [](const QString& text, double size) {
        return pf::Font::sizeOfText(text, pf::Font::systemFont(size), QSizeF(312, pf::Font::kUnbounded))
            .height();
    };
    double height = model.nameLiveCell.isEmpty() ? 20 : textHeight(model.nameLiveCell, 18) + 4 + 20;
    if (!model.source.isEmpty()) height += textHeight(model.source, 14) + 4;
    if (model.imageURL.isEmpty()) return height + 20;
    const QImage picture = shakeCachedPicture(model.imageURL);
    // Until the picture is cached the row reserves the image view's initial 215 points. The width
    // test also keeps the division below from a zero divisor.
    if (picture.isNull() || picture.width() == 0) return height + 215;
    return height + double(picture.height()) / picture.width() * kShakePictureWidth;
}

void GXDirectShakeInfoCell::setModel(const GXDirectShakeModel& model) {
    _model = model;
    // The object stands for the load begun for the model before. It goes first, so that a late
    // picture is not taken for the new item.
    delete _load;
    _postImageView->setHidden(model.imageURL.isEmpty());
    if (!model.imageURL.isEmpty()) {
        const QImage picture = shakeCachedPicture(model.imageURL);
        if (!picture.isNull() && picture.width() > 0) {
            _model.image = picture;
            // The height follows from the fixed width and the picture's proportions, the same sum
            // as in heightForShakeInfo; the cast keeps it from being an integer division.
            _postImageView->setFrame(QRectF(8, 4, kShakePictureWidth,
                                            double(picture.height()) / picture.width() * kShakePictureWidth));
            _postImageView->setImage(pf::Image(picture));
        } else {
            _postImageView->setImage(
                pf::Image::namedWithoutCache(QStringLiteral("choiceness_ic_defaultposetr_homepage")));
            const QUrl address(model.imageURL);
            if (shakeIsWeb(address)) {
                _load = new QObject(this);
                GXFileManager::loadImage(address, GXFileManager::Folder::FileCache, _load,
                                         [this](const QImage& image) {
                                             // A failed load changes nothing, and the default
                                             // poster stays.
                                             if (image.isNull()) return;
                                             _model.image = image;
                                             // The picture is not put on screen here. The delegate
                                             // reloads the table, and setModel then looks in the
                                             // cache again and sets picture and frame together.
                                             if (_delegate) _delegate->voteCellDidLoadImage(this);
                                         });
            }
        }
    }
    _numView->setTitle(QStringLiteral("%1票").arg(model.numPull));
    _nameLabel->setText(model.nameLiveCell);
    _academyLabel->setText(model.source);
    setNeedsLayout();
}

void GXDirectShakeInfoCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The constructor makes this label last, so once it exists the other views used below exist
    // too. A layout pass before that stops here.
    if (!_academyLabel) return;
    const QRectF inset = bounds().adjusted(4, 0, -4, 0);
    if (backgroundView()) backgroundView()->setFrame(inset);
    QRectF name = _nameLabel->frame();
    // The name sits 5 points under the picture, or under the vote count when there is no picture.
    // A picture 200 high ends at y 204 and puts the name at 209; without one the count ends at 22
    // and the name starts at 27.
    name.moveTop(
        (_postImageView->isHidden() ? _numView->frame().bottom() : _postImageView->frame().bottom()) + 5);
    if (!_model.nameLiveCell.isEmpty())
        name.setHeight(
            pf::Font::sizeOfText(_model.nameLiveCell, _nameLabel->font(), QSizeF(312, pf::Font::kUnbounded))
                .height());
    _nameLabel->setFrame(name);
    QRectF academy = _academyLabel->frame();
    // Has to follow the name's frame, since a name that wraps to more lines pushes the school
    // down.
    academy.moveTop(name.bottom() + 4);
    if (!_model.source.isEmpty())
        academy.setHeight(
            pf::Font::sizeOfText(_model.source, _academyLabel->font(), QSizeF(312, pf::Font::kUnbounded))
                .height());
    _academyLabel->setFrame(academy);
}

GXDirectShakePeopleCell::GXDirectShakePeopleCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    _label = new GXEmojiLabel(QRectF(10, 10, 300, 20));
    _label->setFont(pf::Font::systemFont(16));
    _label->setTextColor(QColor(0xaf, 0xaf, 0xaf));
    _label->setAtColor(QColor(0x01, 0x91, 0xd8));
    _label->setLineSpace(2);
    _label->setIsATClickable(true);
    _label->setDelegate(this);
    contentView()->addSubview(_label);
}

// Each name is followed by a space, the last one too: "@Li @Wang ". Height and label both use this
// string, so they measure and draw the same text.
QString GXDirectShakePeopleCell::actorText(const QList<GXUser>& actors) {
    QString text;
    for (const GXUser& actor : actors) text += QStringLiteral("%1 ").arg(actor.name());
    return text;
}

// The font, the width of 300 and the line space of 2 repeat the label's settings from the
// constructor; a change there belongs here as well.
double GXDirectShakePeopleCell::heightForActorArray(const QList<GXUser>& actors) {
    return GXEmojiLabel::heightWithString(actorText(actors), pf::Font::systemFont(16), 300, 0, 2);
}

void GXDirectShakePeopleCell::setActorArray(const QList<GXUser>& actors) {
    _actors = actors;
    QList<GXEmojiLabel::Mention> mentions;
    for (const GXUser& actor : actors)
        if (!actor.code().isEmpty()) mentions.append({actor.name(), actor.code()});
    QRectF frame = _label->frame();
    frame.setHeight(heightForActorArray(actors));
    _label->setFrame(frame);
    _label->setText(actorText(actors));
    _label->setArrOjbects(mentions);
}

void GXDirectShakePeopleCell::emojiLabelDidClickButton(GXEmojiLabel*, GXEmojiButton* button) {
    if (!button || !_delegate) return;
    // The button carries the code of the mention, and the performer is looked up in the list last
    // set. An empty or unknown code calls nobody; if a code occurs twice, the first performer is
    // taken.
    const QString code = button->object().toString();
    for (const GXUser& actor : _actors)
        if (actor.code() == code && !code.isEmpty()) return _delegate->didClickOnActor(actor);
}

QString GXDirectShakeImageCell::promptText(const QString& maxNum) {
    // The reply's limit is put in as it came, so "5" promises five votes; without one the prompt
    // says 3.
    return QStringLiteral("摇一摇，为你喜欢的节目投票吧！\n每个用户限投%1票")
        .arg(maxNum.isEmpty() ? QStringLiteral("3") : maxNum);
}

GXDirectShakeImageCell::GXDirectShakeImageCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    // Centred across the row: (320 - 51) / 2 = 134.5.
    _shakeView = new pf::ImageView(QRectF(134.5, 20, 51, 42));
    _shakeView->setImage(pf::Image::named(QStringLiteral("com_ic_rock")));
    contentView()->addSubview(_shakeView);
    _shakeLabel = new pf::Label(QRectF(0, 70, 320, 40));
    _shakeLabel->setFont(pf::Font::systemFont(16));
    _shakeLabel->setTextColor(QColor(0x94, 0x94, 0x94));
    _shakeLabel->setTextAlignment(pf::TextAlignment::Center);
    _shakeLabel->setNumberOfLines(0);
    _shakeLabel->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_shakeLabel);
    setPrompt(promptText(QString()));
    // Takes the place of the picture and the prompt after a vote. It is disabled because it serves
    // as a badge and has no action.
    _votedView = new pf::Button(QRectF(105, 30, 110, 40));
    _votedView->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_already")));
    _votedView->setTitle(QStringLiteral("已投票"));
    _votedView->setEnabled(false);
    _votedView->setHidden(true);
    contentView()->addSubview(_votedView);
}

void GXDirectShakeImageCell::setPrompt(const QString& text) {
    _shakeLabel->setText(text);
    // Every line of the prompt shows: the label grows about the middle of its 40-point row when
    // the font's lines need more.
    const double needed = _shakeLabel->sizeThatFits(QSizeF(320, pf::Font::kUnbounded)).height();
    // Text needing 38.4 keeps the 40 points from y 70. Text needing 46.2 gets 47 and starts at
    // 66.5, so the middle stays at y 90.
    const double height = std::max(40.0, std::ceil(needed));
    _shakeLabel->setFrame(QRectF(0, 90 - height / 2, 320, height));
}

// Sets all three views in both directions, because a reused cell may come from the other state.
void GXDirectShakeImageCell::setIsVoted(bool voted) {
    _shakeView->setHidden(voted);
    _shakeLabel->setHidden(voted);
    _votedView->setHidden(!voted);
}

#include "moc_GXDirectShakeViews.cpp"
