// Every row that names a person draws them as their page does: the head picture (their photo), the
// sex and the department, on the recent posts, a person page's posts, a circle's posts, the member
// management and its blacklist, a post's comments, and the student's own posts and favourites.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "circles/CellForCircleMemberList.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "demo/FeedRows.h"
#include "feeditems/GXDCellPost.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "router/GXScreenRegistry.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"
#include "users/GXUser.h"

#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// A person as one row draws them.
struct RowHead {
    QString code;
    QImage head;         // the head picture drawn
    int sex = 0;         // the sex drawn (the row's mark; where it draws none, the row's own)
    QString department;  // the department drawn
};

// The colour of a head picture's upper part (the demo's photos are flat colours with a lighter band
// across the middle).
QColor headColour(const QImage& picture) {
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 5);
}

// The sex a drawn mark tells: 2 or 1 for the marks of a woman or a man among these names, else 0.
int sexOfMark(const pf::ImageView* mark, const char* girl, const char* boy) {
    const QImage shown = mark->image().pixels();
    if (shown.isNull()) return 0;
    if (shown == pf::Image::named(QString::fromLatin1(girl)).pixels()) return 2;
    if (shown == pf::Image::named(QString::fromLatin1(boy)).pixels()) return 1;
    return 0;
}

}  // namespace

class RowHeadsTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }
    // The head picture once its download had its time: the photo, or what the row fell back to.
    QImage settledHead(pf::ImageView* view, int fallbackSex) {
        const QImage fallback = pf::Image::named(GXUser::defaultHeadForSex(fallbackSex)).pixels();
        driver().waitFor([&] { return !view->image().isNull() && view->image().pixels() != fallback; }, 3000);
        return view->image().pixels();
    }

    // The first post rows on show (any list of posts).
    QList<RowHead> postRows(int count) {
        QList<RowHead> heads;
        for (pf::View* view : driver().findAll("GXDCellPost")) {
            auto* row = qobject_cast<GXDCellPost*>(view);
            if (!row || !row->dynamicPost() || heads.size() == count) continue;
            const GXUser& sponsor = row->dynamicPost()->sponsor;
            heads << RowHead{sponsor.code(), settledHead(row->ivUserHead(), sponsor.sex()), sponsor.sex(),
                             row->labSchool()->text()};
        }
        return heads;
    }
    // The first member rows on show (the member management's lists).
    QList<RowHead> memberRows(int count) {
        QList<RowHead> heads;
        for (pf::View* view : driver().findAll("CellForCircleMemberList")) {
            auto* row = qobject_cast<CellForCircleMemberList*>(view);
            if (!row || !row->member() || heads.size() == count) continue;
            int sex = sexOfMark(row->imgvGender(), "circle_ic_girl", "circle_ic_boy");
            if (!sex) sex = sexOfMark(row->imgvGender(), "user_ic_girl.png", "user_ic_boy.png");
            heads << RowHead{row->member()->mdlCode, settledHead(row->imgvIcon(), row->member()->gender()),
                             sex, row->lblNameSchool()->text()};
        }
        return heads;
    }
    // The first comment rows on show (under a post).
    QList<RowHead> commentRows(int count) {
        QList<RowHead> heads;
        for (pf::View* view : driver().findAll("CommentView")) {
            auto* row = qobject_cast<CommentView*>(view);
            if (!row || !row->comment() || !row->avatarView() || heads.size() == count) continue;
            const GXUserSocial& author = row->comment()->replier;
            heads << RowHead{author.code(), settledHead(row->avatarView(), author.sex()), author.sex(),
                             row->departmentLabel()->text()};
        }
        return heads;
    }

    // Each row's person as their page shows them: the page pushed on the shown stack, compared,
    // left again.
    void expectPagesShow(const QList<RowHead>& rows, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_FALSE(rows.isEmpty()) << describe();
        for (const RowHead& row : rows) {
            SCOPED_TRACE(row.code.toStdString());
            ASSERT_FALSE(row.code.isEmpty());
            auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
            ASSERT_TRUE(nav) << describe();
            const QString before = driver().screenClass();
            GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"),
                                         {{QStringLiteral("userCode"), row.code}});
            ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
            auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
            CellUserHome* header = nullptr;
            ASSERT_TRUE(driver().waitFor([&] {
                header = page->headerCell();
                return header && !header->labName()->text().isEmpty();
            })) << describe();
            const int pageSex = sexOfMark(header->ivGender(), "friend_ic_girl", "friend_ic_boy");
            const QImage pageHead = settledHead(header->ivHead(), pageSex);
            EXPECT_EQ(headColour(row.head).name().toStdString(), headColour(pageHead).name().toStdString());
            EXPECT_EQ(row.sex, pageSex);
            EXPECT_FALSE(row.department.isEmpty());
            EXPECT_TRUE(header->labSchool()->text().startsWith(row.department))
                << row.department.toStdString() << " / " << header->labSchool()->text().toStdString();
            ASSERT_TRUE(driver().back());
            ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == before; })) << describe();
        }
    }
};

TEST_F(RowHeadsTour, EveryRowThatNamesAPersonDrawsThemAsTheirPageDoes) {
    // 刚刚发生, and a person page's own posts.
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleRoot2Controller")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("刚刚发生"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCellPost").isEmpty(); })) << describe();
    const QList<RowHead> recent = postRows(3);
    expectPagesShow(recent, "刚刚发生");
    if (HasFatalFailure()) return;
    {
        auto* nav = driver().screen()->navigationController();
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), recent.first().code}});
        ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
        driver().settle(1500);
        // Its posts lie below the header: the person's first post row ("up<code>-0", titled as the
        // demo titles a person's first post).
        driver().scrollTo(peers::demo::personPostTitle(recent.first().code, 0));
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCellPost").isEmpty(); }))
            << describe();
        const QList<RowHead> own = postRows(1);
        driver().scrollToTop();
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(waitForScreen("GXCircleRoot2Controller")) << describe();
        expectPagesShow(own, "a person page's posts");
        if (HasFatalFailure()) return;
    }

    // A circle's posts, its member management and its blacklist.
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
    auto* circle = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] {
        return circle->viewDetails() && !driver().findAll("GXDCellPost").isEmpty();
    })) << describe();
    expectPagesShow(postRows(3), "a circle's posts");
    if (HasFatalFailure()) return;
    pf::Button* more = circle->viewDetails()->btnMore();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); })) << describe();
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("成员管理"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleMemberManageController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CellForCircleMemberList").isEmpty(); }))
        << describe();
    expectPagesShow(memberRows(3), "成员管理");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("黑名单"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CellForCircleMemberList").isEmpty(); }))
        << describe();
    driver().settle(1000);
    expectPagesShow(memberRows(3), "黑名单");
    if (HasFatalFailure()) return;
    while (driver().back()) driver().settle();

    // A post's comments.
    ASSERT_NO_FATAL_FAILURE(tour_steps::openFriendsFeedPost(driver()));
    // The comments lie below the post.
    driver().scrollToEnd();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CommentView").isEmpty(); })) << describe();
    expectPagesShow(commentRows(3), "a post's comments");
    if (HasFatalFailure()) return;
    while (driver().back()) driver().settle();

    // The student's own posts and favourites.
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
    ASSERT_TRUE(waitForScreen("GXUserCenterRootViewController")) << describe();
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << describe();
    driver().tap(home->btnPost()->button());
    ASSERT_TRUE(waitForScreen("GXMyPostController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCellPost").isEmpty(); })) << describe();
    expectPagesShow(postRows(2), "我的帖子");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXUserCenterRootViewController")) << describe();
    home = driver().find<CellUserHome>();
    ASSERT_TRUE(home) << describe();
    driver().tap(home->btnFavorite()->button());
    ASSERT_TRUE(waitForScreen("GXMyCollectController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCellPost").isEmpty(); })) << describe();
    expectPagesShow(postRows(3), "我的收藏");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
