// A private chat opened from the messages tab: each message's name-and-time capsule sits beside
// its avatar at the size its texts need, and its background covers the whole capsule.
#include "support/TourFixture.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatCell.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Window.h"

#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

TEST_F(TourTest, TheChatsNameCapsulesFitTheirTextsAndAreFilled) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXChatCell").isEmpty(); }))
        << driver().describe().toStdString();
    const QFont font = pf::Font::systemFont(chat::kCapsuleFontSize);
    const double lineHeight = pf::Font::lineHeight(font);
    const QImage shot = driver().window()->grab().toImage();
    const double ratio = shot.width() / driver().window()->width();
    int checked = 0;
    for (pf::View* view : driver().findAll("GXChatCell")) {
        auto* cell = qobject_cast<GXChatCell*>(view);
        if (!cell || !cell->ctnTimeName() || cell->ctnTimeName()->isHidden()) continue;
        SCOPED_TRACE(cell->labName()->text().toStdString());
        const double w = pf::Font::widthOfText(cell->labName()->text(), font) +
                         pf::Font::widthOfText(cell->labTime()->text(), font) + 10;
        const QRectF capsule = cell->ctnTimeName()->frame();
        const QRectF head = cell->ivHead()->frame();
        EXPECT_DOUBLE_EQ(capsule.width(), w + 10);
        EXPECT_DOUBLE_EQ(capsule.height(), lineHeight + 8);
        EXPECT_DOUBLE_EQ(capsule.top(), 3);
        EXPECT_DOUBLE_EQ(cell->ismine() ? head.left() - 10 - capsule.width() : head.right() + 10,
                         capsule.left());
        // Its left edge, on the middle row and just above it: the capsule's shade is there all the
        // way down, the list's background just outside.
        const QPointF inside =
            cell->ctnTimeName()->mapTo(driver().window(), QPointF(3, capsule.height() / 2));
        const QPointF outside = cell->ctnTimeName()->mapTo(driver().window(), QPointF(3, -2));
        if (!driver().window()->rect().contains(inside.toPoint()) ||
            !driver().window()->rect().contains(outside.toPoint()))
            continue;
        const QColor in = shot.pixelColor((inside * ratio).toPoint());
        const QColor out = shot.pixelColor((outside * ratio).toPoint());
        EXPECT_LT(in.lightness(), out.lightness() - 20)
            << in.name().toStdString() << " " << out.name().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
