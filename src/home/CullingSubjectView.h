#pragma once

#include "home/GXCullingSubject.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"
#include "platform/WebViewDelegate.h"

#include <QList>

#include <functional>
#include <memory>

class CommentView;
class CommentViewDelegate;
class GXComment;

namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
class WebView;
}  // namespace pf

// The content of the subject page in one vertical scroller: poster, title, authors, the body
// page, "点击查看全部" or the review rows, and the comments, paged when the user scrolls past the
// end. Taps go to the handlers; body links are never followed in place.
//
// The scroller is the table of the comments' paged list: everything, the comment rows included,
// lies in the table's header, and the table shows no rows of its own. The list holds the comments
// (the subject's first page came with the subject, the next ones by the server's next-page path)
// and pages them when the table is scrolled past its end.
class CullingSubjectView final : public pf::View,
                                 public GXPullRefreshTableViewDelegate,
                                 public pf::WebViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCommentPageSize = 10;
    using Comments = GXPagedList<std::shared_ptr<GXComment>>;

    explicit CullingSubjectView(const QRectF& frame = {});
    ~CullingSubjectView() override;

    // The first subject lays out everything; the same subject again (a reload of its comments)
    // only the comments.
    void setSubject(std::shared_ptr<GXCullingSubject> subject);
    const std::shared_ptr<GXCullingSubject>& subject() const { return _subject; }
    // Rebuilds the comment part from the subject's comments.
    void refresh();
    void showMore();

    bool isShowingMore() const { return _isShowingMore; }
    bool reachedLastCommentPage() const { return !_comments->hasMore(); }
    bool isLoadingMore() const { return _comments->isLoading(GXPageDirection::Older); }
    Comments* comments() const { return _comments; }

    std::function<void(const QUrl&)> linkTapped;
    std::function<void(const GXCulling&)> reviewSelected;
    // Asks for the next comment page: the page at path (the subject's nextPageComment), after the
    // last comment's timestamp; the page (or the failure) goes to done, once.
    std::function<void(const QString& path, const QString& timestamp, Comments::Done done)>
        moreCommentsWanted;
    // The comment rows' delegate (the page; not owned): reply, delete, report, users, pictures
    // and links, as on a post.
    void setCommentDelegate(CommentViewDelegate* delegate);

    pf::ScrollView* scroll() const;
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labAuthor() const { return _labAuthor; }
    pf::WebView* webview() const { return _webview; }
    pf::Button* btnShowMore() const { return _btnShowMore; }
    pf::Label* labWonderful() const { return _labWonderful; }
    pf::Label* labCmtTitle() const { return _labCmtTitle; }
    const QList<pf::Button*>& reviewRows() const { return _arrWondefulView; }
    const QList<CommentView*>& commentRows() const { return _arrCommentView; }

    void layoutSubviews() override;

    // pf::WebViewDelegate
    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;
    void didFailLoad(pf::WebView* view, const pf::WebError& error) override;

private:
    void firstRefresh();
    void loadPoster();
    void loadRest();
    void loadWonderful();
    void loadComments();

    Comments* _comments;
    // What scrolls: the table's header.
    pf::View* _content;
    pf::ImageView* _ivPoster;
    pf::Label* _labTitle;
    pf::Label* _labAuthor;
    pf::View* _ivLine;
    pf::WebView* _webview;
    pf::Button* _btnShowMore;
    pf::Label* _labWonderful;
    pf::Label* _labCmtTitle;
    QList<pf::Button*> _arrWondefulView;
    QList<CommentView*> _arrCommentView;
    CommentViewDelegate* _commentDelegate = nullptr;
    std::shared_ptr<GXCullingSubject> _subject;
    bool _isShowingMore = false;
};
