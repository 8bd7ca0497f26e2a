/*
 * Builds a picker row with one label over a stretchable background picture, plus a second picture
 * for the selected state. Both public constructors end in the same set-up, and layoutSubviews()
 * then fits pictures and label to the current bounds.
 */
#include "userrows/CellForUserCenterSchool.h"

#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"

namespace {
constexpr double kSchoolTitleInset = 10;
constexpr double kSchoolTitleFont = 16;
constexpr double kSchoolCapV = 12;

pf::ImageView* schoolBackground(const char* name) {
    auto* view = new pf::ImageView(QRectF());
    // The caps keep 12 units at the top and bottom unstretched, so the picture's edges stay sharp
    // at any row height.
    view->setImage(pf::Image::namedWithoutCache(QString::fromLatin1(name))
                       .resizable(pf::EdgeInsets(kSchoolCapV, 0, kSchoolCapV, 0)));
    return view;
}
}  // namespace

CellForUserCenterSchool::CellForUserCenterSchool(QWidget* parent)
    : CellForUserCenterSchool(QString::fromLatin1(kReuseIdentifier), parent) {}

CellForUserCenterSchool::CellForUserCenterSchool(const QString& reuseIdentifier, QWidget* parent)
    : CellForUserCenter(reuseIdentifier, parent), _lblTitle(new pf::Label({}, contentView())) {
    _lblTitle->setFont(pf::Font::systemFont(kSchoolTitleFont));
    _lblTitle->setTextColor(Qt::black);
    _lblTitle->setBackgroundColor(Qt::transparent);
    setBackgroundView(schoolBackground("com_list_normal"));
    setSelectedBackgroundView(schoolBackground("com_list_select"));
}

void CellForUserCenterSchool::layoutSubviews() {
    CellForUserCenter::layoutSubviews();
    if (backgroundView()) backgroundView()->setFrame(bounds());
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(bounds());
    // In a row 320 wide the label starts at 10 and is 300 wide.
    _lblTitle->setFrame(bounds().adjusted(kSchoolTitleInset, 0, -kSchoolTitleInset, 0));
}

#include "moc_CellForUserCenterSchool.cpp"
