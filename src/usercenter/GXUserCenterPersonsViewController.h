#pragma once

#include "kit/GXAlertView.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "usercenter/CellForUserCenterPersons.h"
#include "userrows/GXFollowChanged.h"
#include "userrows/GXUserCenterPersonModel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

// The fans or the follows of a user (the current user when codeUser is empty), newest first, a
// page of 20 at a time: pull down for newer people, scroll to the end for older ones. Each row
// follows or unfollows its person.
//
// Which people count as followed: "isAttention" "1", and in the current user's own follows list
// also a person whose reply did not say; the row's button and its tap follow the same rule. A
// follow begun or ended on another screen shows in the rows at once.
class GXUserCenterPersonsViewController final : public GXController,
                                                public GXAlertViewDelegate,
                                                public PersonCellDelegate {
    Q_OBJECT
    Q_PROPERTY(int personType READ personType WRITE setPersonType)
    Q_PROPERTY(QString codeUser READ codeUser WRITE setCodeUser)
    Q_PROPERTY(bool fromFriend READ fromFriend WRITE setFromFriend)
public:
    using Person = std::shared_ptr<GXUserCenterPersonModel>;
    using Persons = QList<Person>;
    using List = GXPagedList<Person>;

    explicit GXUserCenterPersonsViewController(QObject* parent = nullptr);
    ~GXUserCenterPersonsViewController() override;

    // 0 fans, anything else follows.
    int personType() const { return _personType; }
    void setPersonType(int type) { _personType = type; }
    // The user whose list this is; empty for the current user.
    QString codeUser() const { return _codeUser; }
    void setCodeUser(const QString& code) { _codeUser = code; }
    // Rows offer a private message instead of the follow button.
    bool fromFriend() const { return _fromFriend; }
    void setFromFriend(bool fromFriend) { _fromFriend = fromFriend; }

    // The list: time-stamped pages of UserCenterService::kPageSize, newest first.
    List* list() const { return _list; }
    // The navigation bar's title for the list's kind and owner.
    QString titleForList() const;
    // The text of the empty list for its kind and owner.
    QString blankText() const;
    // Whether the row's person counts as followed (see the class comment).
    bool isFollowed(const GXUserCenterPersonModel& person) const;

    void addAttentionWithUser(const std::shared_ptr<GXUserCenterPersonModel>& person, bool recommend);
    void removeAttentionWithUser(const std::shared_ptr<GXUserCenterPersonModel>& person);
    // The confirmation that asks whether to recommend a follow to one's fans, while it is up.
    GXAlertView* recommendAlert() const { return _alert; }

    // Rows and the recommendation question.
    void personCellDidOperationButtonClicked(CellForUserCenterPersons* cell) override;
    void personCellDidChatButtonClicked(CellForUserCenterPersons* cell) override;
    void didClickDoneButton(GXAlertView* alert) override;
    void didClickCancelButton(GXAlertView* alert) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isOwnFollows() const;
    bool isOwnFans() const;
    pf::TableViewCell* makeCell(pf::TableView* table, const Person& person, int row);
    // The person of a row's cell.
    Person personOfCell(CellForUserCenterPersons* cell) const;
    // The progress indicator of the follow actions, counted per running request; a screen that
    // goes first takes its shows down with it (the list counts its own loads).
    void showProgress();
    void hideProgress();
    void changeFollowCount(int by);
    // A follow begun or ended anywhere: the rows of the person show it; in the student's own
    // follows a person no longer followed leaves and a new one is loaded on top.
    void followChanged(const GXFollowChanged& change);
    void actionRefused(const ServiceFailure& failure);
    void followAsked(bool recommend);

    int _personType = 0;
    QString _codeUser;
    bool _fromFriend = false;
    QPointer<List> _list;
    int _progressShown = 0;
    QPointer<GXAlertView> _alert;
    std::shared_ptr<GXUserCenterPersonModel> _askedPerson;
};
