#include "usercenter/SubjectCell.h"

#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QPointer>

namespace {

constexpr char kSubjectDefaultPoster[] = "user_ic_subject_defaultavatar_list_100";
constexpr double kSubjectPosterWidth = 50;

}  // namespace

SubjectCell::SubjectCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    _ivPoster = new pf::ImageView();
    _ivPoster->setCornerRadius(5);
    _ivPoster->setClipsToBounds(true);
    contentView()->addSubview(_ivPoster);
    _labTitle = new pf::Label();
    _labTitle->setTextColor(Qt::black);
    _labTitle->setHighlightedTextColor(Qt::black);
    _labTitle->setFont(pf::Font::systemFont(16));
    _labTitle->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_labTitle);
    _labDesc = new pf::Label();
    _labDesc->setFont(pf::Font::systemFont(14));
    _labDesc->setTextColor(QColor(0x4d, 0x57, 0x5b));
    _labDesc->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_labDesc);
    _labCmtNumber = new pf::Label();
    _labCmtNumber->setFont(pf::Font::systemFont(10));
    _labCmtNumber->setTextColor(QColor(0xb4, 0xb4, 0xb4));
    _labCmtNumber->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_labCmtNumber);
}

void SubjectCell::setSubject(const std::shared_ptr<UCSujbect>& subject) {
    _subject = subject;
    refresh();
}

void SubjectCell::refresh() {
    // A download for the previous subject no longer reaches this row.
    delete _downloadContext;
    _downloadContext = nullptr;
    if (!_subject) return;
    _labTitle->setText(_subject->title);
    _labDesc->setText(_subject->desc);
    _labCmtNumber->setText(QStringLiteral("评论数: %1").arg(_subject->numOfComment));
    if (!_subject->poster.isNull()) {
        _ivPoster->setImage(pf::Image(_subject->poster));
        return;
    }
    _ivPoster->setImage(pf::Image::named(QString::fromLatin1(kSubjectDefaultPoster)));
    const QUrl url(_subject->urlPoster);
    if (_subject->urlPoster.isEmpty() || !url.isValid()) return;
    const QImage cached = GXFileManager::imageWithURL(url);
    if (!cached.isNull()) {
        _subject->poster = cached;
        _ivPoster->setImage(pf::Image(cached));
        return;
    }
    _downloadContext = new QObject(this);
    std::weak_ptr<UCSujbect> wanted = _subject;
    QPointer<SubjectCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, _downloadContext,
                                   [self, wanted](const QString& path) {
                                       const QImage image(path);
                                       auto subject = wanted.lock();
                                       if (image.isNull() || !subject) return;
                                       subject->poster = image;
                                       if (self && self->_subject == subject)
                                           self->_ivPoster->setImage(pf::Image(image));
                                   });
}

void SubjectCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF b = bounds();
    const QRectF inner = b.adjusted(15, 10, -15, -10);
    _ivPoster->setFrame(QRectF(inner.left(), inner.top(), kSubjectPosterWidth, inner.height()));
    const QRectF text = QRectF(inner.left() + kSubjectPosterWidth, inner.top(),
                               inner.width() - kSubjectPosterWidth, inner.height())
                            .adjusted(10, 0, -10, 0);
    const double line = pf::Font::lineHeight(_labTitle->font());
    _labTitle->setFrame(QRectF(text.left(), text.top(), text.width(), line));
    _labDesc->setFrame(QRectF(text.left(), text.top() + line, text.width(), line));
    _labCmtNumber->setFrame(QRectF(text.left(), text.top() + 2 * line, text.width(), line));
    if (backgroundView()) backgroundView()->setFrame(QRectF(4, 0, b.width() - 8, b.height()));
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(QRectF(4, 0, b.width() - 8, b.height()));
}

#include "moc_SubjectCell.cpp"
