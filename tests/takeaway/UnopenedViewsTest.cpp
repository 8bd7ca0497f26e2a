// The takeaway views and screens that no other screen opens: the star row, the goods card, the
// orders menu, the free-text sheet and the contact row, each as it draws and answers.
#include "TakeawayOrderFixture.h"

#include "kit/GXMarkupLabel.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "takeaway/ZuzOraAlertInputView.h"
#include "takeaway/goods/GoodsChatCell.h"
#include "takeaway/order/OrderManageController.h"
#include "takeaway/order/OrderRootCell.h"
#include "takeaway/order/OrderRootController.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"
#include "takeaway/shop/ShopInfoCells.h"
#include "takeaway/shop/ShopStarView.h"

namespace {
namespace CAMPUS_TEST_FILE {

// Each of red, green and blue must differ by less than 40, which lets softened edges of drawn text
// count. Against 243, 74, 47 a pixel of 205, 110, 80 is near (38, 36 and 33 apart), while a red of
// 203 is exactly 40 away and fails. Alpha is not compared.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// Pixels of a picture near a colour.
int inkOf(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += near(image.pixelColor(x, y), color) ? 1 : 0;
    return n;
}

class UnopenedViewsTest : public TakeawayOrderTest {};

TEST_F(UnopenedViewsTest, StarRowPlacesWholeStarsByItsAlignment) {
    // Three stars 12 wide fill 36 of the row's 100 and leave 64: alignment 1 starts at 0, 2 at
    // half the rest, 32, and 3 at 64. An alignment outside these, such as 7, is expected to start
    // at 0 too. A firstX of -1 is never read, since a count of zero or less yields no stars.
    const struct {
        int alignment;
        int stars;
        double firstX;
    } cases[] = {{1, 3, 0}, {2, 3, 32}, {3, 3, 64}, {7, 2, 0}, {2, 0, -1}, {1, -2, -1}};
    for (const auto& c : cases) {
        // One number names the case in a failure message: 23 is alignment 2 with 3 stars.
        SCOPED_TRACE(c.alignment * 10 + c.stars);
        ShopStarView row(QRectF(0, 0, 100, 20));
        EXPECT_EQ(row.alignment(), 1);
        row.setAlignment(c.alignment);
        // Five stars go in first so that the second call has views to remove; a row that only
        // appended would hold eight in the three-star cases.
        row.setStarCount(5);
        row.setStarCount(c.stars);  // replaces the five
        const QList<pf::View*> stars = row.subviews();
        ASSERT_EQ(stars.size(), qMax(0, c.stars));
        for (int i = 0; i < stars.size(); ++i) {
            // Stars stand edge to edge, 12 apart, and a height of 14 in a row of 20 leaves 3 above
            // and 3 below.
            EXPECT_EQ(stars[i]->frame(), QRectF(c.firstX + 12 * i, 3, 12, 14));
            EXPECT_TRUE(qobject_cast<pf::ImageView*>(stars[i]));
        }
    }
}

TEST_F(UnopenedViewsTest, GoodsCardShowsTheSampleGoodsWithTheFormerPriceStruck) {
    GoodsChatCell cell(QStringLiteral("chat"));
    cell.setFrame(QRectF(0, 0, 320, GoodsChatCell::kHeight));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.selectionStyle(), pf::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(cell.imageView()->frame(), QRectF(12, 6, 59, 59));
    EXPECT_TRUE(cell.imageView()->isUserInteractionEnabled());
    EXPECT_EQ(cell.nameLabel()->numberOfLines(), 2);
    EXPECT_FALSE(cell.nameLabel()->text().isEmpty());
    const pf::Label::Drawn price = cell.priceLabel()->drawn();
    const QStringList prices = price.text.split(QStringLiteral("  "));
    ASSERT_EQ(prices.size(), 2);
    EXPECT_TRUE(prices[0].startsWith(QStringLiteral("¥")));
    ASSERT_EQ(price.runs.size(), 2);
    EXPECT_EQ(price.runs[0].color, QColor(0xf3, 0x4a, 0x2f));
    EXPECT_TRUE(price.runs[1].strikeThrough);
    // The struck run has to cover the second price exactly, without the two spaces before it or
    // any part of the first price.
    EXPECT_EQ(price.text.mid(price.runs[1].start, price.runs[1].length), prices[1]);
    // The runs only state the colour; rendering the cell shows that red really reaches the
    // picture, in more than 20 pixels.
    EXPECT_GT(inkOf(pf::Render::toImage(&cell), QColor(0xf3, 0x4a, 0x2f)), 20);
}

TEST_F(UnopenedViewsTest, OrdersMenuListsFiveRowsAndOpensTheirScreens) {
    auto* menu = new OrderRootController();
    push(menu);
    EXPECT_EQ(menu->navbar()->title(), QStringLiteral("我的外卖"));
    auto* table = menu->dataTable()->table();
    ASSERT_EQ(menu->numberOfRows(table, 0), 5);
    const QStringList shown{"未完成订单 ( 3 )", "已完成订单 ( 15 )", "配送卷 ( 5 )", "收货人", "收货地址"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(menu->heightForRow(table, pf::IndexPath::forRow(row, 0)), 48);
        auto* cell = qobject_cast<OrderRootCell*>(table->cellForRow(pf::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), shown[row]);
        if (row < 3) {
            ASSERT_EQ(cell->textLabel()->runs().size(), 1);
            const auto red = cell->textLabel()->runs().first();
            // Only the number is coloured, not its brackets. In the first row five characters, a
            // space, a bracket and a space put the digit at index 8, so the run must start there
            // with length 1; in the second row 15 needs length 2.
            EXPECT_EQ(cell->textLabel()->text().mid(red.start, red.length), QString::number(cell->num()));
            EXPECT_EQ(red.color, QColor(0xf4, 0x49, 0x2f));
        }
    }
    EXPECT_TRUE(nonBlank(menu));

    // A null screen means the tap must leave the menu on top. The openIndex counts only for
    // OrderManageController, which the first two rows open at different indexes.
    const struct {
        int row;
        const char* screen;
        int openIndex;
    } taps[] = {{0, "OrderManageController", 0},
                {1, "OrderManageController", 1},
                {2, nullptr, 0},
                {3, "OrderContactController", 0},
                {4, "OrderAddressController", 0}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.row);
        menu->didSelectRow(table, pf::IndexPath::forRow(tap.row, 0));
        settle();
        pf::ViewController* top = nav->topViewController();
        if (!tap.screen) {
            EXPECT_EQ(top, menu);
            // Nothing was pushed, so the pop below must be skipped: it would act on the menu
            // itself.
            continue;
        }
        // inherits() goes by the class name in the Qt meta-object, so a subclass of the named
        // screen passes as well.
        ASSERT_TRUE(top->inherits(tap.screen));
        if (auto* orders = qobject_cast<OrderManageController*>(top)) {
            EXPECT_EQ(orders->openIndex(), tap.openIndex);
        }
        // Back to the menu before the next tap, or the row that opens nothing would find an older
        // screen on top.
        nav->popViewController(false);
        settle();
    }
}

TEST_F(UnopenedViewsTest, FreeTextSheetHandsTheTextOnAndCloses) {
    // One listener serves both rounds, so its list shows the total: one text from the confirmed
    // round and none from the closed one.
    struct Heard : ZuzOraAlertInputViewDelegate {
        QStringList texts;
        void didClickOK(const QString& text) override { texts << text; }
    } heard;
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        auto* sheet = new ZuzOraAlertInputView(QStringLiteral("退单原因"));
        sheet->setDelegate(&heard);
        root->view()->addSubview(sheet);
        EXPECT_EQ(sheet->title(), QStringLiteral("退单原因"));
        EXPECT_EQ(sheet->bgView()->frame().size(), QSizeF(250, 210));
        // "确认" hangs below the white area and the panel: the window draws it whole over them.
        const pf::View* white = sheet->okButton()->superview();
        EXPECT_GT(sheet->okButton()->frame().bottom(), white->frame().height());
        EXPECT_EQ(testing_support::pixelsCutFromView(sheet->okButton()), 0);
        EXPECT_TRUE(sheet->textView()->isFirstResponder());
        EXPECT_FALSE(sheet->placeholderLabel()->isHidden());
        sheet->textView()->typeForTesting(QStringLiteral("不想要了"));
        EXPECT_TRUE(sheet->placeholderLabel()->isHidden());
        if (confirm)
            sheet->okButton()->sendActions(pf::Control::TouchUpInside);
        else
            sheet->closeButton()->sendActions(pf::Control::TouchUpInside);
        // This is read before flush(), so either button must have detached the sheet by the time
        // sendActions() returns. The pointer is not used after that.
        EXPECT_EQ(sheet->superview(), nullptr);
        flush();
    }
    EXPECT_EQ(heard.texts, QStringList{"不想要了"});  // the cross sends nothing
}

TEST_F(UnopenedViewsTest, ContactRowShowsTwoSampleLinksAndKeepsWhatItIsGiven) {
    ShopInfoContactCell cell(QStringLiteral("contact"));
    EXPECT_EQ(cell.linkLabel()->links().size(), 2);
    EXPECT_EQ(cell.linkLabel()->frame(), QRectF(50, 7, 240, 31));  // clear of its title
    cell.setContactArray({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(cell.contactArray().size(), 3);
    EXPECT_EQ(cell.linkLabel()->links().size(), 2);  // never shown
    // The delegate method is called directly with one of the label's own links, in place of a tap.
    cell.markupLabelDidSelectLink(cell.linkLabel(), cell.linkLabel()->links().first());
    flush();
    EXPECT_EQ(nav->topViewController(), root);  // only logged
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
