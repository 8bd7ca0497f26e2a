#pragma once

#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "usercenter/UserCenterService.h"
#include "usercomments/GXMyCmt.h"

#include <QList>
#include <QPointer>

#include <memory>

// The comments a user wrote on posts, activities and subjects, newest first: the current user's
// ("我的评论", 20 a page) or another user's ("Ta的评论", 10 a page). A row opens what was commented.
class GXMyCmtController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString usercode READ usercode WRITE setUsercode)
public:
    static constexpr int kOwnPageSize = 20;
    static constexpr int kOtherPageSize = 10;

    explicit GXMyCmtController(QObject* parent = nullptr);
    ~GXMyCmtController() override;

    QString usercode() const { return _usercode; }
    void setUsercode(const QString& code) { _usercode = code; }
    using Comment = std::shared_ptr<GXMyCmt>;
    using List = GXPagedList<Comment>;
    // Time-stamped pages, a comment per section.
    List* list() const { return _list; }

    // Deletes one of the current user's post comments without asking.
    void didSelectDeleteMyComment(const std::shared_ptr<GXMyCmt>& comment);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isOther() const { return !_usercode.isEmpty(); }
    pf::TableViewCell* makeCell(pf::TableView* table, const Comment& comment);
    void open(const GXMyCmt& comment);
    void showProgress();
    void hideProgress();

    QString _usercode;
    QPointer<List> _list;
    int _progressShown = 0;
};
