#include "usercenter/GXZuzOraOrderCell.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "usercenter/UserCenterMetrics.h"

namespace M = UserCenterMetrics;

GXZuzOraOrderCell::GXZuzOraOrderCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    textLabel()->setFont(pf::Font::systemFont(M::kOrderFont));
    textLabel()->setTextColor(UIColorHex::hexChangeFloat(QLatin1String(M::kOrderColor)));
    textLabel()->setBackgroundColor(Qt::transparent);
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void GXZuzOraOrderCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    for (pf::View* v : {backgroundView(), selectedBackgroundView()}) {
        if (!v) continue;
        QRectF f = v->frame();
        f.setX(M::kOrderRowX);
        f.setWidth(M::kOrderRowWidth);
        v->setFrame(f);
    }
}

#include "moc_GXZuzOraOrderCell.cpp"
