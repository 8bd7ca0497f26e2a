// Receiving persons and delivery addresses against the local commerce peer: the lists and their
// swipe rows, choosing for an order, deleting, the person form with its code countdown and checks,
// and the address form with the schools the shop delivers to.
#include "TakeawayCartFixture.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/receiving/OrderAddAddressController.h"
#include "takeaway/receiving/OrderAddContactController.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"

#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// Tests the screens on which a user keeps and picks receiving persons and delivery addresses, with
// a local peer as the server. The chooser records what a list hands back together with the order
// item it was given. The fixture adds helpers that tap, swipe and fetch rows and let the resulting
// work finish, so that the tests can read the outcome at once. Each test looks at both ends: the
// rows, fields and toasts on screen, and the arguments that reached the peer. Time moves only by
// hand, which makes swipes and the code countdown exact.
class Chooser final : public OrderContactControllerDelegate, public OrderAddressControllerDelegate {
public:
    void didSelectContact(const commerce::Person& p, const QVariant& order) override {
        person = p;
        // The parameter hides the field of the same name, so the field has to be reached through
        // this.
        this->order = order;
    }
    void didSelectAddress(const commerce::Address& a, const QVariant& order) override {
        address = a;
        this->order = order;
    }
    // Both stay unset until a callback comes, so a test can tell "nothing chosen" from a chosen
    // record with default values.
    std::optional<commerce::Person> person;
    std::optional<commerce::Address> address;
    QVariant order;
};

class OrderReceivingTest : public TakeawayCartTest {
protected:
    // Flushes on both sides of settle(), so that the work queued by the tap and the work queued by
    // the server's answer are both done when it returns.
    void tap(pf::Button* button) {
        button->sendActions(pf::Control::TouchUpInside);
        flush();
        settle();
        flush();
    }
    // Drags a row's strip to x and lets it go.
    void swipe(OrderSwipeCell* cell, double x) {
        cell->container()->beginDragForTesting();
        cell->container()->dragToForTesting(QPointF(x, 0));
        cell->container()->endDragForTesting(false);
        // Gives the strip a full second to come to rest, since the tests read its offset and open
        // state straight afterwards.
        clock.advance(1000);
        flush();
    }
    // Scrolls the row to the middle before asking for its cell, so that it is on screen. The
    // result is null if the row has no cell or one of another type.
    template <class Cell>
    Cell* cellAt(pf::TableView* table, int row) {
        table->scrollToRow(pf::IndexPath{0, row}, pf::TableView::ScrollPosition::Middle, false);
        flush();
        return qobject_cast<Cell*>(table->cellForRow(pf::IndexPath{0, row}));
    }
    // Gives one argument of the latest call of the method as text, or an empty text if there was
    // none. An index beyond the arguments throws and fails the test.
    std::string lastArguments(const char* method, size_t index) const {
        const auto calls = peer.calls("oReceivingService", method);
        return calls.empty() ? std::string() : calls.back().arguments.at(index);
    }
};

TEST_F(OrderReceivingTest, PersonsComeFifteenAtATimeAndOverlappingLoadsNeverDoubleThem) {
    auto* screen = push(new OrderContactController());
    EXPECT_EQ(screen->navbar()->title(), "收货人");
    // The peer has 16 persons and a page holds 15, so one is left over for a second page.
    EXPECT_EQ(screen->list()->rowCount(), 15);
    EXPECT_EQ(screen->totalCount(), 16);
    EXPECT_TRUE(screen->list()->hasMore());
    EXPECT_TRUE(screen->list()->labBlank()->isHidden());
    EXPECT_TRUE(drawn(screen->view()));
    // False fetches the next page and adds it, 15 + 1 = 16 rows; true starts again from the first
    // page.
    screen->loadData(false);
    settle();
    flush();
    EXPECT_EQ(screen->list()->rowCount(), 16);
    EXPECT_FALSE(screen->list()->hasMore());

    // A pull-down while the next page is on its way: that page's answer is dropped, no row twice.
    screen->loadData(true);
    settle();
    flush();
    ASSERT_EQ(screen->list()->rowCount(), 15);
    // There is no settle() between this call and the reload, so both are under way together. If
    // the older page were still accepted, the list would show 16 rows instead of 15.
    ASSERT_TRUE(screen->list()->loadOlder());
    screen->loadData(true);
    settle();
    flush();
    EXPECT_EQ(screen->list()->rowCount(), 15);
    // A set keeps each id once, so 15 ids for 15 rows prove that none is shown twice; the row
    // count alone would not.
    QSet<qint64> shownIds;
    for (int row = 0; row < screen->list()->rowCount(); ++row)
        shownIds.insert(screen->list()->rows().at(row).id);
    EXPECT_EQ(shownIds.size(), 15);

    // No persons: the blank label.
    peer.edit([](peers::BusinessData& d) { d.persons.clear(); });
    screen->loadData(true);
    settle();
    flush();
    EXPECT_EQ(screen->list()->rowCount(), 0);
    EXPECT_FALSE(screen->list()->labBlank()->isHidden());
    EXPECT_EQ(screen->list()->labBlank()->text(), "点击右上角添加收货人");
}

TEST_F(OrderReceivingTest, OneRowOpensAtATimeAndClosedRowsIgnoreTheirButtons) {
    auto* screen = push(new OrderContactController());
    auto* first = cellAt<OrderPersonCell>(screen->list()->table(), 0);
    auto* second = cellAt<OrderPersonCell>(screen->list()->table(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->nameLabel()->text(), "小明");
    // A drag of 40 is too short and the row falls back. One of 90 is enough, and the row then
    // opens to its full 140 and does not stay where it was let go.
    swipe(first, 40);
    EXPECT_FALSE(first->isShowingEdit());
    swipe(first, 90);
    EXPECT_EQ(first->container()->contentOffset().x(), 140);
    // Opening the second row has to close the first, so that the buttons of two rows are never on
    // offer together.
    swipe(second, 120);
    EXPECT_TRUE(second->isShowingEdit());
    EXPECT_FALSE(first->isShowingEdit());

    // On a closed row "编辑" and "删除" do nothing.
    const int screens = int(nav->viewControllers().size());
    first->editButton()->sendActions(pf::Control::TouchUpInside);
    first->deleteButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_EQ(int(nav->viewControllers().size()), screens);
    EXPECT_EQ(alert(), nullptr);

    // Managing: a tap closes the row and stays.
    second->delegate()->addressCellTapped(1);
    clock.advance(1000);
    EXPECT_FALSE(second->isShowingEdit());
    EXPECT_EQ(int(nav->viewControllers().size()), screens);

    // "删除" on an open row asks, then deletes on the server and here.
    swipe(second, 120);
    second->deleteButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "你确定要删除吗");
    // Button 1 confirms and button 0 cancels, here and in the address test.
    alert()->tapButtonForTesting(1);
    settle();
    flush();
    // Row 1 holds person 5102. The id shows that the swiped row was deleted and not its neighbour,
    // and the list drops from 15 rows to 14 without a reload by the test.
    EXPECT_EQ(lastArguments("deletePerson", 0), "5102");
    EXPECT_EQ(screen->list()->rowCount(), 14);
    EXPECT_TRUE(toasts().contains("删除成功"));
}

TEST_F(OrderReceivingTest, ChoosingForAnOrderHandsBackThePersonOrTheAddressAndLeaves) {
    Chooser chooser;
    {
        auto* screen = new OrderContactController();
        screen->setDelegate(&chooser);
        // The list does not interpret this value but hands it back with the choice. The address
        // part below uses another number, 7, so a value left from here would be noticed.
        screen->setOrderItem(QVariant(2001));
        push(screen);
        // Rows count from 0, so row 2 is the third person, 5103.
        screen->addressCellTapped(2);
        flush();
        ASSERT_TRUE(chooser.person);
        EXPECT_EQ(chooser.person->id, 5103);
        EXPECT_EQ(chooser.order, QVariant(2001));
        // Only the root is left: with a chooser set, a choice also closes the list.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    {
        auto* screen = new OrderAddressController();
        screen->setDelegate(&chooser);
        // The shop has to be known before the push, because the first load already sends it, as
        // the check on the request below shows.
        screen->setShopId(2001);
        screen->setOrderItem(QVariant(7));
        push(screen);
        EXPECT_EQ(screen->navbar()->title(), "收货地址");
        EXPECT_EQ(screen->list()->rowCount(), 15);
        EXPECT_NE(lastArguments("getAddressByUser", 0).find("shopId=2001"), std::string::npos);
        auto* row = cellAt<OrderAddressCell>(screen->list()->table(), 0);
        EXPECT_EQ(row->addressLabel()->text(), "江屿大学 南湖校区 梅园3栋502");
        EXPECT_TRUE(drawn(screen->view()));
        screen->addressCellTapped(0);
        flush();
        ASSERT_TRUE(chooser.address);
        EXPECT_EQ(chooser.address->id, 5201);
        EXPECT_EQ(chooser.order, QVariant(7));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

TEST_F(OrderReceivingTest, AnAddressRowStaysOpenBehindItsQuestionAndLeavesOnConfirmation) {
    auto* screen = push(new OrderAddressController());
    auto* row = cellAt<OrderAddressCell>(screen->list()->table(), 0);
    ASSERT_NE(row, nullptr);
    // The row has not been swiped yet, so its button must not even ask.
    row->deleteButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_EQ(alert(), nullptr);
    swipe(row, 100);
    row->deleteButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    ASSERT_NE(alert(), nullptr);
    // The row stays open while the question is shown, so after "取消" the button can be tapped again
    // below without another swipe.
    EXPECT_TRUE(row->isShowingEdit());
    // "取消" keeps everything.
    alert()->tapButtonForTesting(0);
    settle();
    EXPECT_EQ(peer.calls("oReceivingService", "deleteAddress").size(), 0u);
    row->deleteButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    alert()->tapButtonForTesting(1);
    settle();
    flush();
    EXPECT_EQ(lastArguments("deleteAddress", 0), "5201");
    EXPECT_EQ(screen->list()->rowCount(), 14);
    // The peer began with 16 addresses and keeps 15, while the screen goes from its page of 15 to
    // 14.
    EXPECT_EQ(peer.data().addresses.size(), 15u);
    // A refilled row is closed.
    EXPECT_FALSE(cellAt<OrderAddressCell>(screen->list()->table(), 0)->isShowingEdit());
}

TEST_F(OrderReceivingTest, SavingAPersonSendsItsIdsAndACodeOnlyWhereTheNumberIsNew) {
    const commerce::Person edited{5101, 10001, "小明", "13812345678"};
    // A null code marks the case in which no code may be asked for: the number equals the stored
    // one, and an empty code is sent. A new person goes out with -1 for both ids, an edited one
    // with the ids it came with.
    const struct {
        const char* name;
        bool add;
        const char* phone;
        const char* code;
        const char* ids;
        const char* sentCode;
    } cases[] = {
        {"a new person", true, "13900001234", "432100", "id=-1, userId=-1", "432100"},
        {"the same number", false, "13812345678", nullptr, "id=5101, userId=10001", ""},
        {"a new number", false, "13900001234", "432100", "id=5101, userId=10001", "432100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        auto* form = new OrderAddContactController();
        form->setIsAdd(c.add);
        if (!c.add) form->setPersonItem(edited);
        push(form);
        EXPECT_EQ(form->navbar()->title(), c.add ? "添加收货人" : "编辑收货人");
        // Before anything is typed, only a new person needs a code; an edited one still has its
        // known number.
        EXPECT_EQ(form->showVerifyCode(), c.add);
        // The space inside the name is allowed, so this also covers a name that the check must let
        // through.
        form->nameField()->setText(QStringLiteral("李 雷"));
        form->phoneField()->becomeFirstResponder();
        // The number is cleared and typed like real input, because the form decides on the code
        // row while the number changes. In the second case the same digits typed again must leave
        // the row hidden.
        form->phoneField()->clearForTesting();
        form->phoneField()->typeForTesting(QString::fromLatin1(c.phone));
        clock.advance(300);
        EXPECT_EQ(form->showVerifyCode(), c.code != nullptr);
        if (c.code) {
            // Without the code the form asks for it.
            tap(form->okButton());
            EXPECT_TRUE(toasts().contains("请输入验证码"));
            tap(form->cellCode()->button());
            EXPECT_EQ(lastArguments("sendVerificationCode", 0), c.phone);
            form->cellCode()->txd()->setText(QString::fromLatin1(c.code));
        }
        tap(form->okButton());
        EXPECT_NE(lastArguments("savePerson", 0).find(c.ids), std::string::npos)
            << lastArguments("savePerson", 0);
        EXPECT_EQ(lastArguments("savePerson", 1), c.sentCode);
        EXPECT_TRUE(toasts().contains(c.add ? "添加收货人成功" : "编辑收货人成功"));
        // The form closes itself after a successful save, which also leaves the stack clean for
        // the next case.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    // A refusal shows the server's words and keeps the form.
    auto* form = push(new OrderAddContactController());
    form->setIsAdd(true);
    form->nameField()->setText(QStringLiteral("韩梅梅"));
    form->phoneField()->setText(QStringLiteral("13900005678"));
    // A complete form passes the local checks, so this refusal comes from the peer. The stack
    // stays at two screens, and the user can correct the code.
    form->cellCode()->txd()->setText(QStringLiteral("000000"));
    tap(form->okButton());
    EXPECT_TRUE(toasts().contains("验证码错误"));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(OrderReceivingTest, TheFormChecksNameAndNumberBeforeAnyCall) {
    auto* form = new OrderAddContactController();
    form->setIsAdd(true);
    push(form);
    // Each entry breaks one rule. The hyphen is not among the allowed characters, three blanks
    // count as an empty name, and the long name has 16 characters where 15 are allowed. The
    // numbers have 10 digits, 12 digits, and a letter in the last of 11 places.
    const struct {
        const char* name;
        const char* phone;
        const char* toast;
    } cases[] = {
        {"Mary-Ann", "13900001234", "姓名仅支持中文、字母、数字以及\"_\"，\".\",空格及其混搭形式"},
        {"   ", "13900001234", "姓名长度不能为空"},
        {"一二三四五六七八九十一二三四五六", "13900001234", "姓名长度为15个字以内"},
        {"李雷", "1390000123", "您输入的手机号不正确"},
        {"李雷", "139000012345", "您输入的手机号不正确"},
        {"李雷", "1390000123a", "您输入的手机号不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        clearMessages();
        form->nameField()->setText(QString::fromUtf8(c.name));
        form->phoneField()->setText(QString::fromUtf8(c.phone));
        tap(form->okButton());
        // Compares the whole list, so a second toast for the same tap would fail as well.
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(c.toast)});
    }
    // A wrong number asks for no code either.
    clearMessages();
    tap(form->cellCode()->button());
    EXPECT_EQ(toasts(), QStringList{"您输入的手机号不正确"});
    // The two counts are added over the whole test: no case may have reached the server, neither
    // to save nor to ask for a code.
    EXPECT_EQ(peer.calls("oReceivingService", "savePerson").size() +
                  peer.calls("oReceivingService", "sendVerificationCode").size(),
              0u);
}

TEST_F(OrderReceivingTest, TheCodeButtonWaitsThirtyTicksAfterEveryRequest) {
    auto* form = new OrderAddContactController();
    form->setIsAdd(true);
    push(form);
    form->phoneField()->setText(QStringLiteral("13900001234"));
    // A refused request waits all the same.
    thrift.setFault("oReceivingService", "sendVerificationCode", peers::ThriftTestServer::Fault::status(500),
                    1);
    tap(form->cellCode()->button());
    EXPECT_TRUE(toasts().contains("验证码发送失败"));
    auto* button = form->cellCode()->button();
    EXPECT_EQ(button->title(), "重新发送验证码(30)");
    EXPECT_FALSE(button->isEnabled());
    // After tick n the title shows 30 - n, so the loop ends at tick 29 with 1 still on the button.
    // The thirtieth tick, further down, gives the button back.
    for (int tick = 1; tick < 30; ++tick) {
        clock.advance(1000);
        ASSERT_EQ(button->title(), QStringLiteral("重新发送验证码(%1)").arg(30 - tick));
        ASSERT_FALSE(button->isEnabled());
    }
    // A tap meanwhile asks nothing.
    form->sendCodeClick();
    settle();
    // The failed request never reached the peer's records, so the count is still 0 here, and the
    // one call counted at the end is the retry.
    EXPECT_EQ(peer.calls("oReceivingService", "sendVerificationCode").size(), 0u);
    clock.advance(1000);
    EXPECT_EQ(button->title(), "发送验证码");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(form->leftSeconds(), 0);
    clearMessages();
    tap(button);
    EXPECT_TRUE(toasts().contains("验证码发送成功"));
    EXPECT_EQ(peer.calls("oReceivingService", "sendVerificationCode").size(), 1u);
    EXPECT_TRUE(drawn(form->view()));
}

TEST_F(OrderReceivingTest, TheAddressFormOffersTheShopsSchoolsAndStoresSchoolCampusAndPlace) {
    // Adding: the first school and campus are taken; a place is all that is needed.
    auto* form = new OrderAddAddressController();
    form->setIsAdd(true);
    form->setShopId(2001);
    push(form);
    EXPECT_EQ(form->navbar()->title(), "添加收货地址");
    // The schools are asked for by shop, so the form can only offer places this shop delivers to.
    EXPECT_NE(peer.calls("oDomainService", "querySchool").back().arguments.at(0).find("shopId=2001"),
              std::string::npos);
    EXPECT_EQ(form->schoolField()->text(), "江屿大学");
    EXPECT_EQ(form->areaField()->text(), "南湖校区");
    tap(form->okButton());
    EXPECT_TRUE(toasts().contains("请输入地址"));
    // Another school clears the campus.
    form->openSchoolChooser();
    ASSERT_TRUE(form->chooser());
    // Clearing the campus matters because a campus belongs to one school; one kept from before
    // could be stored under the wrong school.
    form->didClickAlertButton(0);
    EXPECT_EQ(form->areaField()->text(), "");
    clearMessages();
    tap(form->okButton());
    EXPECT_TRUE(toasts().contains("请选择校区"));
    form->openCampusChooser();
    EXPECT_EQ(form->currentAlertTag(), OrderAddAddressController::kCampusChooser);
    // The number is the position in the campus list, so 1 takes the second campus, 1012, and not
    // the first one that was preset.
    form->didClickAlertButton(1);
    EXPECT_EQ(form->currentCampus()->id, 1012);
    form->addressField()->setText(QStringLiteral("图书馆"));
    EXPECT_TRUE(drawn(form->view()));
    tap(form->okButton());
    // The stored address is one text made of school, campus and place with single spaces between
    // them. The ids of school and campus travel beside it, and -1 marks a new record.
    EXPECT_NE(lastArguments("saveAddress", 0)
                  .find("id=-1, userId=-1, schoolId=101, campusId=1012, "
                        "address=江屿大学 东湖校区 图书馆"),
              std::string::npos)
        << lastArguments("saveAddress", 0);
    EXPECT_TRUE(toasts().contains("新增地址成功"));

    // A shop delivering to one school more than a page (the supermarket's fifteen and one): the
    // chooser offers the first fifteen.
    peer.edit([](peers::BusinessData& d) {
        // A copy of the last school with the next id and another name, so that it is valid and
        // distinct. It is the sixteenth: the total says 16, while the page holds 15.
        Domain::TSchool extra = d.shopSchools[2004].back();
        extra.schoolId += 1;
        extra.name = "江城海事学院";
        d.shopSchools[2004].push_back(extra);
    });
    auto* many = new OrderAddAddressController();
    many->setIsAdd(true);
    many->setShopId(2004);
    push(many);
    ASSERT_TRUE(many->schoolPage());
    EXPECT_EQ(many->schoolPage()->items.size(), 15);
    EXPECT_EQ(many->schoolPage()->total, 16);
}

TEST_F(OrderReceivingTest, EditingShowsThePlaceAfterTheLeadingSchoolAndCampusOnly) {
    // The place is found by taking the school and campus names off the front of the stored text.
    // "江屿大学 南湖校区 梅园3栋502" leaves "梅园3栋502". If the campus id is no longer offered, campus and
    // place stay empty; if the school is not offered, all three do.
    const struct {
        const char* name;
        int64_t school;
        int64_t campus;
        const char* stored;
        const char* school_;
        const char* campus_;
        const char* place;
    } cases[] = {
        {"plain", 101, 1011, "江屿大学 南湖校区 梅园3栋502", "江屿大学", "南湖校区", "梅园3栋502"},
        // The names again inside the place stay where they are.
        {"names in the place", 101, 1012, "江屿大学 东湖校区 江屿大学东湖校区正门", "江屿大学", "东湖校区",
         "江屿大学东湖校区正门"},
        {"campus gone", 101, 1099, "江屿大学 西区 3栋", "江屿大学", "", ""},
        {"school not offered", 999, 9991, "别的大学 主校区 1栋", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        const commerce::Address address{5201, 10001, c.school, c.campus, QString::fromUtf8(c.stored)};
        auto* form = new OrderAddAddressController();
        form->setIsAdd(false);
        form->setShopId(2001);
        form->setAddressItem(address);
        push(form);
        EXPECT_EQ(form->schoolField()->text(), QString::fromUtf8(c.school_));
        EXPECT_EQ(form->areaField()->text(), QString::fromUtf8(c.campus_));
        EXPECT_EQ(form->addressField()->text(), QString::fromUtf8(c.place));
        tap(form->okButton());
        // With a school or campus missing, the save is refused and the form stays open. It is
        // popped by hand so that the next case does not start on top of it.
        if (c.school == 999) {
            EXPECT_TRUE(toasts().contains("请选择学校"));
            nav->popViewController(false);
            flush();
        } else if (c.campus == 1099) {
            EXPECT_TRUE(toasts().contains("请选择校区"));
            nav->popViewController(false);
            flush();
        } else {
            // Saved unchanged, the same text goes back.
            EXPECT_NE(lastArguments("saveAddress", 0)
                          .find(std::string("id=5201, userId=10001, schoolId=101, campusId=") +
                                std::to_string(c.campus) + ", address=" + c.stored),
                      std::string::npos)
                << lastArguments("saveAddress", 0);
            EXPECT_TRUE(toasts().contains("编辑地址成功"));
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
