/*
 * Builds the rows of a shop's information page on one shared row base, from fixed frames and
 * colours. Most rows simply take a text and show it, and taps on links go out through a delegate.
 * The introduction works in a round trip: its HTML is loaded into a web view, the finished page is
 * measured, the height is reported to the delegate, and the owner then hands that height back
 * through setIntroHeight. The cell does not resize itself in between, so the owner has to store
 * the reported height and lay the row out again.
 */
#include "takeaway/shop/ShopInfoCells.h"

#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/WebView.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

#include <QLoggingCategory>

namespace M = ShopPageMetrics;

// Carries the taps on customer-service links, the one thing logged here.
Q_LOGGING_CATEGORY(lcShopInfo, "campus.takeaway.shopinfo")

namespace {

// Gives the rows a common look for their labels. The label is returned without a superview, so the
// caller has to add it to its content view.
pf::Label* rowLabel(const QRectF& frame, const QString& text, const char* colour) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(pf::Font::systemFont(M::kRowLabelFont));
    label->setTextColor(shoptext::colour(colour));
    label->setText(text);
    return label;
}

pf::ImageView* lineRule(const QRectF& frame) {
    auto* rule = new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_line.png")));
    rule->setFrame(frame);
    return rule;
}

}  // namespace

// The pressed picture sits one level down, inside a clear holder, so that it can have its own x
// and width whatever frame the holder is given. layoutSubviews finds it as the holder's first
// subview, so nothing may be put in front of it.
ShopInfoRowCell::ShopInfoRowCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(new pf::ImageView(shoptext::rowBackground("com_bg_list_2_normal.png")));
    auto* holder = new pf::View();
    holder->setBackgroundColor(Qt::transparent);
    holder->addSubview(new pf::ImageView(shoptext::rowBackground("com_bg_list_2_pressed.png")));
    setSelectedBackgroundView(holder);
}

// Runs after the base layout and again on each later one, because the row height is not fixed: the
// introduction row changes once it is measured. The check lets a row whose selected background was
// removed or left empty pass through untouched.
void ShopInfoRowCell::layoutSubviews() {
    GXCell::layoutSubviews();
    if (auto* holder = selectedBackgroundView(); holder && !holder->subviews().isEmpty())
        holder->subviews().first()->setFrame(QRectF(M::kPressedX, 0, M::kPressedWidth, frame().height()));
}

// The introduction -------------------------------------------------------------------------------

ShopInfoIntroduceCell::ShopInfoIntroduceCell(const QString& reuseIdentifier, QWidget* parent)
    : ShopInfoRowCell(reuseIdentifier, parent), _webView(new pf::WebView(M::kIntroWeb)) {
    setSelectionStyle(SelectionStyle::None);
    auto* title = new pf::Label(M::kIntroTitle);
    title->setBackgroundColor(Qt::transparent);
    title->setFont(pf::Font::systemFont(M::kIntroTitleFont));
    title->setTextColor(shoptext::colour(M::kInfoRed));
    title->setText(QStringLiteral("商户介绍 :"));
    contentView()->addSubview(title);
    auto* rule = new pf::View(M::kIntroRule);
    rule->setBackgroundColor(shoptext::colour(M::kInfoRed));
    contentView()->addSubview(rule);
    _webView->setBackgroundColor(Qt::transparent);
    _webView->setDelegate(this);
    contentView()->addSubview(_webView);
    // Kept as a member, unlike the other rows' rules, because setIntroHeight moves it to the new
    // bottom edge.
    _bottomRule = lineRule(M::kIntroBottomRule);
    contentView()->addSubview(_bottomRule);
}

// The web view holds a plain pointer to this cell as its delegate. Clearing it here keeps the web
// view from calling into a destroyed cell if it outlives this body.
ShopInfoIntroduceCell::~ShopInfoIntroduceCell() { _webView->setDelegate(nullptr); }

void ShopInfoIntroduceCell::setIntroduceStr(const QString& html, const QString& baseAddress) {
    _introduceStr = html;
    // Records that an introduction was handed over, not that it has text. An empty one counts too,
    // so the owner does not offer it again; nothing is loaded for it, and the row keeps the height
    // it had.
    _hasIntroduce = true;
    // The shop's HTML stays in the web view, which runs no scripts.
    if (!html.isEmpty()) _webView->loadHTMLString(html, QUrl(baseAddress));
}

// Takes the height of the whole row, not of the text. The web view gets what remains after
// kIntroWebBelow, and the rule takes the last unit: for a height of 200 it lies at y 199. The
// delegate is not told, so a height handed back by the owner does not start another round.
void ShopInfoIntroduceCell::setIntroHeight(double height) {
    _introHeight = height;
    _webView->setFrame(
        QRectF(M::kIntroWeb.x(), M::kIntroWebTop, M::kIntroWeb.width(), height - M::kIntroWebBelow));
    _bottomRule->setFrame(QRectF(0, height - 1, M::kIntroBottomRule.width(), 1));
}

// Lets through whatever is not a tapped link, which includes the cell's own loadHTMLString;
// refusing that would leave the introduction blank.
bool ShopInfoIntroduceCell::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) {
    if (type != pf::WebNavigationType::LinkClicked) return true;
    // A tapped link opens the web page screen, and only for web addresses: other schemes of the
    // shop's text (scripts, files, other applications) go nowhere.
    const QUrl absolute = _webView->url().resolved(url);
    // The scheme is read after resolving against the page's address. A relative link such as
    // "menu.html" has no scheme of its own and would otherwise fail the test below.
    const QString scheme = absolute.scheme().toLower();
    if (_delegate && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        _delegate->navigateToWeb(absolute.toString());
    // Refused even when the delegate opens the link, so the introduction stays in its row and is
    // not replaced by the linked page.
    return false;
}

// Measures the body only now, as its height is not known before the content is laid out. A result
// that is not a number reads as 0, which leaves just kIntroHeightExtra; a body of 180 gives 180
// plus that extra.
void ShopInfoIntroduceCell::didFinishLoad(pf::WebView* view) {
    const int body = view->stringByEvaluatingJavaScript(QStringLiteral("document.body.offsetHeight")).toInt();
    if (_delegate) _delegate->introCellDidChange(body + M::kIntroHeightExtra);
}

// The address -------------------------------------------------------------------------------------

ShopInfoLocationCell::ShopInfoLocationCell(const QString& reuseIdentifier, QWidget* parent)
    : ShopInfoRowCell(reuseIdentifier, parent), _linkLabel(new GXMarkupLabel(M::kAddressLink)) {
    contentView()->addSubview(rowLabel(M::kRowLabel, QStringLiteral("地址 :"), M::kRowLabelColour));
    _linkLabel->setBackgroundColor(Qt::transparent);
    _linkLabel->setFont(pf::Font::systemFont(M::kRowLabelFont));
    _linkLabel->setDelegate(this);
    contentView()->addSubview(_linkLabel);
    contentView()->addSubview(lineRule(M::kRowRule));
}

// The address fills both the link target and the visible text. Passing both to one arg call
// replaces the two places in a single pass, so a "%2" inside an address is not taken for a
// placeholder.
void ShopInfoLocationCell::setLocationStr(const QString& address) {
    _locationStr = address;
    _linkLabel->setMarkup(
        QStringLiteral("<img src='com_ic_map.png'></img>  <a href=%1><u color='#f34a2f'><font size=13 "
                       "color='#f34a2f'>%2</font></u></a>")
            .arg(address, address));
}

// The link text is ignored: the label holds a single link, and the screen that opens the map
// already has the shop.
void ShopInfoLocationCell::markupLabelDidSelectLink(GXMarkupLabel*, const QString&) {
    if (_delegate) _delegate->navigateToMap();
}

// The customer-service contacts ------------------------------------------------------------------

ShopInfoContactCell::ShopInfoContactCell(const QString& reuseIdentifier, QWidget* parent)
    : ShopInfoRowCell(reuseIdentifier, parent), _linkLabel(new GXMarkupLabel(M::kAddressLink)) {
    contentView()->addSubview(rowLabel(M::kRowLabel, QStringLiteral("客服 :"), M::kRowLabelColour));
    _linkLabel->setBackgroundColor(Qt::transparent);
    _linkLabel->setFont(pf::Font::systemFont(M::kRowLabelFont));
    _linkLabel->setDelegate(this);
    QString markup;
    // Each piece uses the contact's name twice, as link target and as text, so the name is what
    // markupLabelDidSelectLink receives. The two spaces that end a piece separate it from the
    // next, and trimmed() drops the last pair.
    for (const char* contact : {"小吃客服", "外卖客服"}) {
        const QString name = QString::fromUtf8(contact);
        markup += QStringLiteral(
                      "<img src='com_ic_orange.png'></img><a href=%1><u color='#f34a2f'><font size=13 "
                      "color='#f34a2f'>%1</font></u></a>  ")
                      .arg(name);
    }
    _linkLabel->setMarkup(markup.trimmed());
    contentView()->addSubview(_linkLabel);
    contentView()->addSubview(lineRule(M::kRowRule));
}

void ShopInfoContactCell::markupLabelDidSelectLink(GXMarkupLabel*, const QString& link) {
    qCInfo(lcShopInfo, "url:%s", qUtf8Printable(link));
}

// The telephone -----------------------------------------------------------------------------------

ShopInfoPhoneCell::ShopInfoPhoneCell(const QString& reuseIdentifier, QWidget* parent)
    : ShopInfoRowCell(reuseIdentifier, parent), _phoneLabel(new pf::Label(M::kPhoneNumber)) {
    setSelectionStyle(SelectionStyle::None);
    contentView()->addSubview(rowLabel(M::kRowLabel, QStringLiteral("电话 :"), M::kRowLabelColour));
    auto* picture = new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_phone.png")));
    picture->setFrame(M::kPhonePicture);
    contentView()->addSubview(picture);
    _phoneLabel->setBackgroundColor(Qt::transparent);
    _phoneLabel->setFont(pf::Font::systemFont(M::kRowLabelFont));
    _phoneLabel->setTextColor(shoptext::colour(M::kInfoRed));
    contentView()->addSubview(_phoneLabel);
    contentView()->addSubview(lineRule(M::kRowRule));
}

// Underlines the number with one run over the whole text, so a number of seven characters gives
// start 0 and length 7. The run's font is a copy of the label's own, which keeps the size. An
// empty number gets an empty list instead of a run of length 0.
void ShopInfoPhoneCell::setPhoneStr(const QString& telephone) {
    _phoneStr = telephone;
    _phoneLabel->setText(telephone);
    pf::Label::Run underline;
    underline.start = 0;
    underline.length = int(telephone.size());
    underline.font = _phoneLabel->font();
    underline.font.setUnderline(true);
    underline.hasFont = true;
    _phoneLabel->setRuns(telephone.isEmpty() ? QList<pf::Label::Run>{} : QList<pf::Label::Run>{underline});
}

// The opening hours -------------------------------------------------------------------------------

ShopInfoTimeCell::ShopInfoTimeCell(const QString& reuseIdentifier, QWidget* parent)
    : ShopInfoRowCell(reuseIdentifier, parent),
      _titleLabel(rowLabel(M::kTimeTitle, QStringLiteral("营业时间 :"), M::kRowLabelColour)),
      _valueLabel(rowLabel(M::kTimeValue, QString(), M::kTimeValueColour)) {
    // Both labels are created in the initialiser list but only become part of the row here. The
    // value starts empty, and the owner writes the hours through valueLabel().
    contentView()->addSubview(_titleLabel);
    contentView()->addSubview(_valueLabel);
    contentView()->addSubview(lineRule(M::kTimeRule));
}

#include "moc_ShopInfoCells.cpp"
