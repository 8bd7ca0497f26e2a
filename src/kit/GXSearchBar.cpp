/*
 * Puts a background, a box image, a text field and a button on one strip and passes what happens
 * in them to a single delegate. Typed text arrives through the notification center, a tap through
 * the button's action, and the field's questions through the private text field methods, which
 * answer yes without a delegate. setSearchButtonHidden() places the box, the field and the button
 * from the background's frame, so the background needs its size first. layoutSubviews() sizes the
 * background alone; the other three keep their frames until the next setSearchButtonHidden().
 */
#include "kit/GXSearchBar.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"

#include <QPointer>

using namespace kit;

GXSearchBar::GXSearchBar(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor());
    const QRectF b(QPointF(0, 0), frame.size());
    _ivBackground = new pf::ImageView(b);
    _ivBackground->setBackgroundColor(UIColorHex::hexChangeFloat(kSearchBarBackgroundColor));
    addSubview(_ivBackground);

    _ivTxdBackground = new pf::ImageView();
    _ivTxdBackground->setImage(
        pf::Image::named(QStringLiteral("com_searchbox_1"))
            .resizable(pf::EdgeInsets(kSearchBoxCapVertical, kSearchBoxCapHorizontal, kSearchBoxCapVertical,
                                      kSearchBoxCapHorizontal)));
    addSubview(_ivTxdBackground);

    _txfield = new pf::TextField();
    _txfield->setBackgroundColor(QColor());
    _txfield->setAutocapitalization(false);
    _txfield->setAutocorrection(false);
    _txfield->setFont(pf::Font::systemFont(kSearchFontSize));
    _txfield->setDelegate(this);
    addSubview(_txfield);

    _btnSearch = new pf::Button();
    _btnSearch->setImage(pf::Image::named(QStringLiteral("com_searchbox_bt_normal")));
    _btnSearch->setImage(pf::Image::named(QStringLiteral("com_searchbox_bt_pressed")),
                         pf::Control::Highlighted);
    _btnSearch->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { searchButtonClicked(); });
    addSubview(_btnSearch);

    // The box, the field and the button get their first frames here, so all four views must exist
    // by now.
    setSearchButtonHidden(true, false);

    // The handler reads _delegate when the text changes, not now, so a delegate set after
    // construction is told too.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(pf::TextField::kTextDidChangeNotification),
        static_cast<const void*>(_txfield), [this](const pf::Notification& n) {
            if (n.object == static_cast<const void*>(_txfield) && _delegate)
                _delegate->searchBarTextDidChange(this);
        });
}

GXSearchBar::~GXSearchBar() {
    // The handler captures this, so it must be gone before the bar is; the field likewise must not
    // call back into a bar that is being destroyed.
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(this));
    _txfield->setDelegate(nullptr);
}

GXSearchBar* GXSearchBar::searchBarWithFrame(const QRectF& frame) { return new GXSearchBar(frame); }

void GXSearchBar::layoutSubviews() { _ivBackground->setFrame(QRectF(QPointF(0, 0), frame().size())); }

void GXSearchBar::setSearchButtonHidden(bool hidden, bool animated) {
    auto apply = [this, hidden] {
        const QRectF b = _ivBackground->frame();
        if (hidden) {
            _btnSearch->setAlpha(kSearchHiddenAlpha);
            // The button's left edge sits on the strip's right edge, just outside it. Its height
            // and top are the same in both states, so showing it is a sideways move with a fade.
            _btnSearch->setFrame(QRectF(b.right(), kSearchButtonInset, kSearchButtonWidth,
                                        b.height() - 2 * kSearchButtonInset));
            _ivTxdBackground->setFrame(
                b.adjusted(kSearchBoxInsetX, kSearchBoxInsetY, -kSearchBoxInsetX, -kSearchBoxInsetY));
        } else {
            _btnSearch->setAlpha(1);
            _btnSearch->setFrame(QRectF(b.right() - kSearchButtonRightMargin, kSearchButtonInset,
                                        kSearchButtonWidth, b.height() - 2 * kSearchButtonInset));
            // Only the width changes; the left edge, top and height stay from the hidden layout,
            // which the constructor applied first. The button must already be placed, as the box
            // ends one inset before it: a box at 10, a button at 250 and an inset of 5 give a
            // width of 235.
            QRectF box = _ivTxdBackground->frame();
            box.setWidth(_btnSearch->frame().x() - box.x() - kSearchButtonInset);
            _ivTxdBackground->setFrame(box);
        }
        // The field is cut from the box's frame, so this comes after either branch has placed the
        // box.
        _txfield->setFrame(_ivTxdBackground->frame().adjusted(kSearchFieldInsetX, 0, -kSearchFieldInsetX, 0));
    };
    if (animated) {
        pf::View::animate(kSearchAnimation, 0, pf::Animation::BeginFromCurrentState, apply);
    } else {
        apply();
    }
}

void GXSearchBar::searchButtonClicked() {
    if (_delegate) _delegate->searchBarSearchButtonClicked(this);
}

bool GXSearchBar::textFieldShouldBeginEditing(pf::TextField* f) {
    return _delegate ? _delegate->textFieldShouldBeginEditing(f) : true;
}

void GXSearchBar::textFieldDidBeginEditing(pf::TextField* f) {
    if (_delegate) _delegate->textFieldDidBeginEditing(f);
}

bool GXSearchBar::textFieldShouldEndEditing(pf::TextField* f) {
    return _delegate ? _delegate->textFieldShouldEndEditing(f) : true;
}

void GXSearchBar::textFieldDidEndEditing(pf::TextField* f) {
    if (_delegate) _delegate->textFieldDidEndEditing(f);
}

bool GXSearchBar::textFieldShouldChangeCharacters(pf::TextField* f, pf::TextRange range,
                                                  const QString& replacement) {
    return _delegate ? _delegate->textFieldShouldChangeCharacters(f, range, replacement) : true;
}

bool GXSearchBar::textFieldShouldClear(pf::TextField* f) {
    return _delegate ? _delegate->textFieldShouldClear(f) : true;
}

bool GXSearchBar::textFieldShouldReturn(pf::TextField* f) {
    // The keyboard's search key searches as the search button does, unless the screen keeps Return
    // for itself by answering no.
    QPointer<GXSearchBar> self(this);
    // The delegate may delete the bar while it answers, so self is checked before the click uses
    // the bar. The answer is kept in a local and can be returned even then.
    const bool searches = _delegate ? _delegate->textFieldShouldReturn(f) : true;
    if (self && searches) searchButtonClicked();
    return searches;
}

#include "moc_GXSearchBar.cpp"
