#pragma once

#include "commerce/GoodsComment.h"
#include "platform/TextViewDelegate.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

#include <memory>

class ZuzOraCommentStarView;

namespace pf {
class Button;
class Label;
class ScrollView;
class TextView;
}  // namespace pf

class GoodsCommentControllerDelegate {
public:
    virtual ~GoodsCommentControllerDelegate() = default;
    virtual void commentSuccess(const commerce::GoodsComment& assessing) {}
};

// Rates a goods item: one to five stars, a comment, and where the rating is copied (the dynamics
// feed, Sina Weibo, Renren). A platform the community account is not bound to is authorised
// through the share module and bound on the community server first.
class GoodsCommentController final : public ZuzOraCommenController, public pf::TextViewDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 productId READ productId WRITE setProductId)
    Q_PROPERTY(GXScreenBlock successBlock READ successBlock WRITE setSuccessBlock)
public:
    static constexpr char kSinaSelectedKey[] = "sinaSelected";
    static constexpr char kRenrenSelectedKey[] = "renrenSelected";
    static constexpr int kRenrenType = 0;
    static constexpr int kSinaType = 5;

    explicit GoodsCommentController(QObject* parent = nullptr);
    ~GoodsCommentController() override;

    qint64 productId() const { return _productId; }
    void setProductId(qint64 productId) { _productId = productId; }
    void setDelegate(GoodsCommentControllerDelegate* delegate) {
        _delegate = delegate;
        _delegateObject = dynamic_cast<QObject*>(delegate);
    }
    // Run after a saved rating (openers that go by name).
    GXScreenBlock successBlock() const { return _successBlock; }
    void setSuccessBlock(GXScreenBlock block) { _successBlock = std::move(block); }

    bool isSinaBinded() const { return _isSinaBinded; }
    void setIsSinaBinded(bool bound);
    bool isRenRenBinded() const { return _isRenRenBinded; }
    void setIsRenRenBinded(bool bound);

    ZuzOraCommentStarView* starView() const { return _starView; }
    pf::TextView* textView() const { return _textView; }
    pf::Label* placeHolderLabel() const { return _placeHolderLabel; }
    pf::Button* dynamicButton() const { return _dynamicButton; }
    pf::Button* sinaButton() const { return _sinaButton; }
    pf::Button* renrenButton() const { return _renrenButton; }
    pf::Label* sinaLabel() const { return _sinaLabel; }
    pf::Label* renrenLabel() const { return _renrenLabel; }
    pf::Button* publishButton() const { return _publishButton; }

    void publishButtonClick();
    void checkButtonClick(pf::Button* button);
    void showRenrenAuth();
    void showSinaAuth();
    // Asks the platform for an authorisation and binds it; says why when there is none.
    void showAuth(int type, const QString& cancelled, const QString& failed);
    // Binds the account of an authorised platform credential (Renren or Sina Weibo).
    void addBound(int type, const QString& userId, const QString& accessToken, const QDateTime& expiration);
    void getBingList();

    void textViewDidChange(pf::TextView* textView) override;
    void textViewDidBeginEditing(pf::TextView* textView) override;
    void textViewDidEndEditing(pf::TextView* textView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::Button* makeSwitch(double y, bool on);
    void setCaption(pf::Label* label, const QString& platform, bool bound);
    void moveView(pf::TextView* view, bool leave);
    void showProgress();
    void hideProgress();

    qint64 _productId = 0;
    GoodsCommentControllerDelegate* _delegate = nullptr;
    QPointer<QObject> _delegateObject;
    GXScreenBlock _successBlock;
    bool _isSinaBinded = false;
    bool _isRenRenBinded = false;
    int _progressShown = 0;
    ZuzOraCommentStarView* _starView = nullptr;
    pf::TextView* _textView = nullptr;
    pf::Label* _placeHolderLabel = nullptr;
    pf::Button* _dynamicButton = nullptr;
    pf::Button* _sinaButton = nullptr;
    pf::Button* _renrenButton = nullptr;
    pf::Label* _sinaLabel = nullptr;
    pf::Label* _renrenLabel = nullptr;
    pf::Button* _publishButton = nullptr;
    pf::ScrollView* _scrollView = nullptr;
};
