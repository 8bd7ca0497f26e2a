#pragma once

#include "feeditems/DCDelegate.h"
#include "feeditems/GXDynamicPost.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "usercenter/UserCenterService.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// The posts a user wrote, newest first, in the feed's post rows: the current user's ("我的帖子",
// without userCode, 20 a page) or another user's ("Ta的帖子", older pages
// of 10 only). A row opens the post; a pull-down reads the first page again, and a post taken away
// on its page leaves the list at once.
class GXMyPostController final : public GXController, public DCDelegate {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    using Posts = QList<std::shared_ptr<GXDynamicPost>>;
    static constexpr int kOwnPageSize = 20;
    static constexpr int kOtherPageSize = 10;
    // The feed type of one's own post (shown as written by "我").
    static constexpr int kOwnPostType = 207;

    explicit GXMyPostController(QObject* parent = nullptr);
    ~GXMyPostController() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }

    using List = GXPagedList<std::shared_ptr<GXDynamicPost>>;
    // Time-stamped pages, a post per section.
    List* list() const { return _list; }

    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didClickMore(const QUrl& url) override;
    void didGetImage(const GXDynamic& dynamic) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isOther() const { return !_userCode.isEmpty(); }
    // The page's posts as this list shows them; a reply without a list is an empty page.
    Posts postsOf(UserCenterService::PostPage page) const;
    // The post's row leaves the list (a post taken away on its page).
    void dropPost(const QString& postId);
    void showBlankWhenEmpty();
    pf::TableViewCell* makeCell(pf::TableView* table, const std::shared_ptr<GXDynamicPost>& post);
    void showProgress();
    void hideProgress();

    QString _userCode;
    QPointer<List> _list;
    int _progressShown = 0;
};
