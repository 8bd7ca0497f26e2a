/*
 * Shows a curated subject as one scrolling column of poster, title, authors, HTML body, past
 * reviews and comments. The whole column is a single view set as the header of the comment list's
 * table, so the list supplies scrolling and paging while this class draws the comments itself. A
 * new subject fills the upper parts and loads the first comment page; the list's loaded callback
 * stores the rows in the subject and calls refresh(), which rebuilds the comment views. The body's
 * height is known only after the web view has loaded, so layout runs again then.
 */
#include "home/CullingSubjectView.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/WebView.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "router/ObjectLink.h"
#include "services/GXFileManager.h"

#include <QPointer>

namespace {

constexpr double kSubjectMargin = 10;
// The text column of a 320 wide page with a margin of 10 on each side.
constexpr double kTextWidth = 300;
constexpr double kPosterHeight = 110;
constexpr double kReviewRowHeight = 40;

}  // namespace

CullingSubjectView::CullingSubjectView(const QRectF& frame)
    : pf::View(frame),
      _comments(new Comments(QRectF(QPointF(), frame.size()), GXPageCursor::Shape::Path)),
      _content(new pf::View(QRectF(0, 0, frame.width(), 0))),
      _ivPoster(new pf::ImageView()),
      _labTitle(new pf::Label()),
      _labAuthor(new pf::Label()),
      _ivLine(new pf::View()),
      _webview(new pf::WebView(QRectF(2, 60, 316, 8))),
      _btnShowMore(new pf::Button()),
      _labWonderful(new pf::Label()),
      _labCmtTitle(new pf::Label()) {
    _comments->tableView()->setPullDownEnabled(false);
    _comments->table()->setBounces(true);
    _comments->tableView()->setBackgroundColor(Qt::transparent);
    _comments->table()->setBackgroundColor(Qt::transparent);
    _content->setBackgroundColor(Qt::transparent);
    _comments->table()->setTableHeaderView(_content);
    _comments->setTableLayout(this);
    _comments->setPageSize(kCommentPageSize);
    // The page shows the progress of a next page itself.
    _comments->setShowsProgress(false);
    _comments->setStamp([](const std::shared_ptr<GXComment>& comment) {
        return comment ? GXCullingSubject::stampOf(*comment) : QString();
    });
    // First pages need only a subject, since it brings them along; later ones also need the page
    // to have set moreCommentsWanted.
    _comments->setCanLoad(
        [this](const GXPageCursor& at) { return _subject && (at.isNewer() || moreCommentsWanted); });
    _comments->setLoader([this](const GXPageCursor& at, Comments::Done done) {
        // The first page came with the subject.
        if (at.isNewer()) return done(_subject->arrComment, ServiceFailure(), _subject->nextPageComment);
        // "0" stands in when the list has no stamp to continue from.
        moreCommentsWanted(at.path, at.stamp.isEmpty() ? QStringLiteral("0") : at.stamp, std::move(done));
    });
    _comments->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (failure || !_subject) return;
        // Must happen before refresh(), which copies the subject's comments back over the list's
        // rows; otherwise the page just loaded would be lost. The subject is shared, so its other
        // holders see the new rows too.
        _subject->arrComment = _comments->rows();
        _subject->nextPageComment = _comments->nextPath();
        refresh();
    });
    addSubview(_comments);
    _ivPoster->setContentMode(pf::ContentMode::AspectFit);
    _labTitle->setFont(pf::Font::boldSystemFont(18));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setNumberOfLines(0);
    _labAuthor->setFont(pf::Font::systemFont(10));
    _labAuthor->setTextColor(UIColorHex::hexChangeFloat("545b5e"));
    _labAuthor->setNumberOfLines(0);
    _ivLine->setBackgroundColor(UIColorHex::hexChangeFloat("e3e1e1"));
    _webview->setDelegate(this);
    // The body's pictures come through the file cache; each one that arrives makes the body taller.
    _webview->setPictureLoader(
        [this](const QUrl& url, const QObject* context, std::function<void(const QImage&)> done) {
            GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, context,
                                     [this, done = std::move(done)](const QImage& picture) {
                                         // Handed to the body first, so that the height measured
                                         // next includes the picture. A failed one changes nothing
                                         // and needs no new measurement.
                                         done(picture);
                                         if (!picture.isNull()) didFinishLoad(_webview);
                                     });
        });
    _btnShowMore->setTitle(QStringLiteral("点击查看全部"));
    _btnShowMore->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnShowMore->setTitleColor(UIColorHex::hexChangeFloat("7c847d"));
    // The 12 pt edges keep their size while the middle stretches to the button's width.
    _btnShowMore->setBackgroundImage(
        pf::Image::named("choiceness_bt_subject_normal").resizable(pf::EdgeInsets{12, 12, 12, 12}));
    _btnShowMore->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { showMore(); });
    _labWonderful->setText(QStringLiteral("精彩专题回顾"));
    _labWonderful->setFont(pf::Font::systemFont(16));
    _labCmtTitle->setFont(pf::Font::systemFont(14));
    _labCmtTitle->setText(QStringLiteral("评论"));
    _labCmtTitle->setBackgroundColor(UIColorHex::hexChangeFloat("86cc2a"));
    _labCmtTitle->setTextColor(Qt::white);
    for (pf::View* v : {static_cast<pf::View*>(_ivPoster), static_cast<pf::View*>(_labTitle),
                        static_cast<pf::View*>(_labAuthor), _ivLine, static_cast<pf::View*>(_webview),
                        static_cast<pf::View*>(_btnShowMore), static_cast<pf::View*>(_labWonderful),
                        static_cast<pf::View*>(_labCmtTitle)})
        _content->addSubview(v);
}

// The rows, the web view and the list are destroyed after this body and hold plain pointers, so
// the links are cut before anything can call back.
CullingSubjectView::~CullingSubjectView() {
    for (CommentView* row : std::as_const(_arrCommentView)) row->setDelegate(nullptr);
    _webview->setDelegate(nullptr);
    _comments->setTableLayout(nullptr);
}

pf::ScrollView* CullingSubjectView::scroll() const { return _comments->table(); }

void CullingSubjectView::setSubject(std::shared_ptr<GXCullingSubject> subject) {
    // Compared by pointer: a different object counts as a new subject even if its contents are
    // equal, while the same object means its comments are to be shown afresh.
    if (subject != _subject) {
        _subject = std::move(subject);
        firstRefresh();
    } else {
        // A reload of its comments: their first page again.
        _comments->loadFirstPage();
    }
}

void CullingSubjectView::firstRefresh() {
    if (!_subject) return;
    // With nothing held back there is nothing for the button to reveal, so the body counts as
    // complete from the start.
    if (_subject->arrMoreContent.isEmpty()) _isShowingMore = true;
    loadPoster();
    _labTitle->setText(_subject->title);
    QString authors;
    for (const QString& name : std::as_const(_subject->authorNames))
        if (!name.isEmpty()) authors += QStringLiteral("@%1; ").arg(name);
    _labAuthor->setText(_subject->authorNames.isEmpty() ? QString() : QStringLiteral("作者: ") + authors);
    // Loading goes on after this returns; the body keeps its old height until didFinishLoad()
    // measures it.
    _webview->loadHTMLString(_subject->joinedHTMLString(_isShowingMore, ObjectLink::linkPrefix()));
    loadRest();
}

void CullingSubjectView::loadPoster() {
    const QUrl url(_subject->posterURLString);
    if (_subject->posterURLString.isEmpty()) return;
    QPointer<pf::ImageView> poster(_ivPoster);
    // The answer may come later, hence the guarded pointer. A null image leaves the present
    // picture in place.
    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, this, [poster](const QImage& image) {
        if (poster && !image.isNull()) poster->setImage(pf::Image(image));
    });
}

void CullingSubjectView::loadRest() {
    // Review rows show whenever the whole body does, also after "点击查看全部".
    loadWonderful();
    // The comments that came with the subject are the first page: a short one, or one that names
    // no next page, ends paging. Placing it shows it.
    _comments->loadFirstPage();
}

void CullingSubjectView::loadWonderful() {
    for (pf::Button* row : _arrWondefulView) {
        row->removeFromSuperview();
        row->deleteLater();
    }
    _arrWondefulView.clear();
    // Checked after the old rows are gone, so a shortened body has no review rows.
    if (!_isShowingMore) return;
    for (const GXCulling& entry : _subject->arrWonderful) {
        auto* row = new pf::Button();
        row->setTitle(entry.imageURLString());
        row->setTitleColor(Qt::darkGray);
        // The entry is captured by value, so a tap does not depend on the subject's list still
        // being there. The handler is looked up at the tap and may be set after the rows are made.
        row->addAction(pf::Control::TouchUpInside, [this, entry](pf::Control*) {
            if (reviewSelected) reviewSelected(entry);
        });
        _content->addSubview(row);
        _arrWondefulView.append(row);
    }
}

void CullingSubjectView::setCommentDelegate(CommentViewDelegate* delegate) {
    _commentDelegate = delegate;
    // Rows made later get the stored delegate in loadComments().
    for (CommentView* row : std::as_const(_arrCommentView)) row->setDelegate(delegate);
}

// Rebuilds every row rather than matching old ones to new, which covers added and deleted comments
// alike.
void CullingSubjectView::loadComments() {
    for (CommentView* row : std::as_const(_arrCommentView)) {
        // The row lives on until the event loop runs again, so its delegate and its request are
        // dropped now.
        row->setDelegate(nullptr);
        row->clearRequest();
        row->removeFromSuperview();
        row->deleteLater();
    }
    _arrCommentView.clear();
    for (const std::shared_ptr<GXComment>& comment : std::as_const(_subject->arrComment)) {
        auto* row = new CommentView();
        row->setComment(comment);
        row->setDelegate(_commentDelegate);
        row->setType(CommentView::SubjectComments);
        _content->addSubview(row);
        _arrCommentView.append(row);
    }
    // The split separates a comment from the next one, and the last has none after it.
    if (!_arrCommentView.isEmpty()) _arrCommentView.last()->setShowsSplit(false);
}

// Brings the list, the comment rows and the headings in line with the subject; call it after
// changing the subject's comments from outside.
void CullingSubjectView::refresh() {
    if (!_subject) return;
    // The page may have changed the comments (one deleted): the list pages on from them.
    _comments->mutableRows() = _subject->arrComment;
    loadComments();
    _btnShowMore->setHidden(_isShowingMore);
    _labCmtTitle->setHidden(_subject->arrComment.isEmpty());
    // The number is the subject's own total, which can be larger than the rows loaded so far. A
    // total of 12 gives "评论(12)", and 0 the bare word.
    _labCmtTitle->setText(_subject->numOfComment > 0 ? QStringLiteral("评论(%1)").arg(_subject->numOfComment)
                                                     : QStringLiteral("评论"));
    setNeedsLayout();
    layoutIfNeeded();
}

void CullingSubjectView::showMore() {
    // Set before firstRefresh(), which reads it to choose the longer HTML and to build the review
    // rows.
    _isShowingMore = true;
    firstRefresh();
}

// Stacks the parts from top to bottom, each starting from the bottom of the one before. Missing
// parts get zero height and drop their gap, so the order of these steps matters.
void CullingSubjectView::layoutSubviews() {
    const double w = bounds().width();
    _comments->setFrame(bounds());
    _comments->layoutIfNeeded();
    const bool hasPoster = _subject && !_subject->posterURLString.isEmpty();
    _ivPoster->setFrame(QRectF(0, 0, w, hasPoster ? kPosterHeight : 0));
    double y = _ivPoster->frame().bottom();
    const QString title = _labTitle->text();
    // With a poster of 110 the title starts at 117; if it is 22 high it ends at 139 and the
    // authors start at 152.
    if (!title.isEmpty()) y += 7;
    const double titleHeight = title.isEmpty()
                                   ? 0
                                   : pf::Font::sizeOfText(title, _labTitle->font(), QSizeF(kTextWidth, 200),
                                                          pf::LineBreakMode::CharWrap)
                                         .height();
    _labTitle->setFrame(QRectF(kSubjectMargin, y, kTextWidth, titleHeight));
    const QString author = _labAuthor->text();
    const double authorTop =
        author.isEmpty() ? _labTitle->frame().bottom() : _labTitle->frame().bottom() + 13;
    const double authorHeight =
        author.isEmpty()
            ? 0
            : pf::Font::sizeOfText(author, _labAuthor->font(), QSizeF(kTextWidth, 2000)).height();
    _labAuthor->setFrame(QRectF(kSubjectMargin, authorTop, kTextWidth, authorHeight));
    // The line and the gap above it appear only when there is a title or an author to set off from
    // the body.
    const bool header = !title.isEmpty() || !author.isEmpty();
    _ivLine->setFrame(
        QRectF(10, _labAuthor->frame().bottom() + (header ? 10 : 0), kTextWidth, header ? 1 : 0));
    QRectF web = _webview->frame();
    // Only the top moves here; the height is whatever didFinishLoad() last measured.
    web.moveTop(_ivLine->frame().bottom());
    _webview->setFrame(web);
    double bottom = web.bottom();
    if (_isShowingMore) {
        const bool reviews = _subject && !_subject->arrWonderful.isEmpty();
        _labWonderful->setHidden(!reviews);
        const double line = pf::Font::lineHeight(_labWonderful->font());
        _labWonderful->setFrame(QRectF(10, bottom + 5, w - 40, line));
        for (int i = 0; i < _arrWondefulView.size(); ++i)
            _arrWondefulView[i]->setFrame(QRectF(
                10, _labWonderful->frame().bottom() + 10 + kReviewRowHeight * i, w - 40, kReviewRowHeight));
        // The heading below adds 20 again. With a body ending at 400 and no reviews this gives 395
        // and a heading at 415, 15 under the body; with reviews the heading sits 20 under the last
        // row.
        bottom = _arrWondefulView.isEmpty() ? bottom + 15 - 20 : _arrWondefulView.last()->frame().bottom();
        _labCmtTitle->setFrame(QRectF(10, bottom + 20, w - 20, 31));
    } else {
        _labWonderful->setHidden(true);
        // With a body ending at 400 the button runs from 405 to 436 and the comment heading starts
        // at 451.
        _btnShowMore->setFrame(QRectF(10, bottom + 5, w - 20, 31));
        _labCmtTitle->setFrame(QRectF(10, _btnShowMore->frame().bottom() + 15, w - 20, 26));
    }
    double rowTop = _labCmtTitle->frame().bottom();
    for (CommentView* row : std::as_const(_arrCommentView)) {
        // Measured at the same width the row is given, so the text wraps as it was counted.
        row->setFrame(QRectF(0, rowTop, w, CommentView::heightForComment(*row->comment(), w)));
        rowTop = row->frame().bottom();
    }
    // The table's content is its header: the table follows its height.
    _content->setFrame(QRectF(0, 0, w, rowTop));
    pf::TableView* table = _comments->table();
    // The table's own frame may be unchanged, so it has to be told to lay out again and take up
    // the header's new height.
    table->setNeedsLayout();
    table->layoutIfNeeded();
}

// Only tapped links are held back and passed to linkTapped; other loads, such as that of the
// body's own HTML, must be let through or nothing would show.
bool CullingSubjectView::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) {
    if (type != pf::WebNavigationType::LinkClicked) return true;
    if (linkTapped) linkTapped(url);
    return false;
}

// Asks the document for its height and grows the web view to it, then lays out everything below.
// It also runs for each body picture that arrives, so it has to work when called repeatedly.
void CullingSubjectView::didFinishLoad(pf::WebView* view) {
    QRectF web = view->frame();
    web.setHeight(
        view->stringByEvaluatingJavaScript(QStringLiteral("document.body.offsetHeight")).toDouble());
    // The frame must be set before the layout pass, which reads the body's height from it.
    view->setFrame(web);
    setNeedsLayout();
    layoutIfNeeded();
}

// The body keeps its last height, and the parts below are placed from that.
void CullingSubjectView::didFailLoad(pf::WebView*, const pf::WebError&) { setNeedsLayout(); }

#include "moc_CullingSubjectView.cpp"
