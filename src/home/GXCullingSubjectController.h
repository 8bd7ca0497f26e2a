#pragma once

struct CredentialObj;

#include "home/CullingSubjectView.h"
#include "home/HomeService.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "postmodels/CommentView.h"
#include "router/GXObjectJumpController.h"
#include "sharing/ShareHandler.h"

#include <QPointer>

#include <memory>

namespace pf {
class Button;
}

// A curated subject: the content view and a bottom bar to comment, switch the comment order, add
// or remove the favourite and share. Opens with the comments in reverse order; switching the order
// reloads only the comments. Body links open their object: in-app object links by id and type,
// web addresses (http or https) as web pages, anything else nothing.
class GXCullingSubjectController : public GXObjectJumpController,
                                   public pf::AlertViewDelegate,
                                   public CommentViewDelegate,
                                   public ShareHandlerListener {
    Q_OBJECT
    Q_PROPERTY(QString subjectid READ subjectid WRITE setSubjectid)
public:
    explicit GXCullingSubjectController(QObject* parent = nullptr);
    ~GXCullingSubjectController() override;

    QString subjectid() const { return _subjectid; }
    void setSubjectid(const QString& subjectid) { _subjectid = subjectid; }
    const std::shared_ptr<GXCullingSubject>& subject() const { return _subject; }
    bool isDescending() const { return _isDescending; }
    bool hasChange() const { return _hasChange; }

    void downloadSubject();
    void refreshButtons();
    void didSortedButtonClicked();
    void didCollectButtonClicked();
    void didShareButtonClicked();
    void deleteComment(int index);
    // The composer, for a new comment or a reply; a finished comment reloads the comments.
    void openComposer(const std::shared_ptr<GXComment>& replyTo);

    // The comment rows, as on a post.
    void didClickUser(const GXUser& user) override;
    void didClickLink(const QString& link) override;
    void didClickComment(const std::shared_ptr<GXComment>& comment) override;
    void didSelectDeleteComment(CommentView* row) override;
    void didClickCommentImage(const QVariantList& images, int index) override;
    bool didCommentViewGetImage(CommentView* row) override;
    // A link tapped in the body.
    void openLink(const QUrl& url);
    // The social platforms the account is bound to ("sina", "renren" of the bound-platform list).
    void getBingList();
    bool isSinaBinded() const { return _isSinaBinded; }
    bool isRenRenBinded() const { return _isRenRenBinded; }
    // An authorisation result of the share module, heard while the page exists: a cancellation is
    // told, a credential is bound to the account (platform "03" Renren for type 0, "07" QQ for 3
    // and 4, "01" Sina for 5).
    void shareManagerAuthorizeResp(const CredentialObj& credential) override;
    // The object a body link names: prefix + id + "/" + type, an http or https address (type 9),
    // else an empty link.
    static ObjectLink objectLinkForURL(const QString& url);

    CullingSubjectView* subjectView() const { return _csubjectView; }
    pf::View* bottomBar() const { return _viewBottomBar; }
    pf::Button* btnComment() const { return _btnComment; }
    pf::Button* btnSorted() const { return _btnSorted; }
    pf::Button* btnCollect() const { return _btnCollect; }
    pf::Button* btnShare() const { return _btnShare; }

    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    void reloadButtonClicked(pf::Button* button) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::Button* barButton(double x, const QString& title, const char* normal, const char* highlighted,
                          const char* selected);
    void showDetail();
    void updateCollection(bool add);
    // A next comment page for the content view's list.
    void downloadMoreComments(const QString& path, const QString& timestamp,
                              CullingSubjectView::Comments::Done done);
    void deleteCommentWithId(const QString& commentid);
    static void toastFailure(const ServiceFailure& failure);

    QString _subjectid;
    std::shared_ptr<GXCullingSubject> _subject;
    QPointer<CullingSubjectView> _csubjectView;
    QPointer<pf::View> _viewBottomBar;
    pf::Button* _btnComment = nullptr;
    pf::Button* _btnSorted = nullptr;
    pf::Button* _btnCollect = nullptr;
    pf::Button* _btnShare = nullptr;
    bool _isDescending = false;
    bool _isSinaBinded = false;
    bool _isRenRenBinded = false;
    bool _hasChange = false;
    QPointer<pf::AlertView> _alert;
};
