/*
 * Builds an edit row from a title label and a text field placed side by side in the content view.
 * The constructor creates both once, and layoutSubviews() gives them their frames on each layout
 * pass.
 */
#include "userrows/CellForUserCenterEdit.h"

#include "platform/Font.h"

CellForUserCenterEdit::CellForUserCenterEdit(const QString& reuseIdentifier)
    : CellForUserCenter(reuseIdentifier) {
    _lblTitle = new pf::Label();
    _lblTitle->setFont(pf::Font::systemFont(16));
    _lblTitle->setTextColor(Qt::black);
    _lblTitle->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_lblTitle);
    _txtfContent = new pf::TextField();
    _txtfContent->setAutocapitalization(false);
    _txtfContent->setAutocorrection(false);
    _txtfContent->setFont(pf::Font::systemFont(14));
    _txtfContent->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_txtfContent);
}

void CellForUserCenterEdit::layoutSubviews() {
    CellForUserCenter::layoutSubviews();
    if (!_txtfContent) return;
    const QRectF r = bounds().adjusted(4, 0, -4, 0);
    if (backgroundView()) backgroundView()->setFrame(r);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(r);
    _lblTitle->setFrame(QRectF(r.x() + 11, 0, 70, r.height()));
    // Fixed numbers, independent of the row's width: with bounds starting at 0 the title spans 15
    // to 85 and the field 93 to 285.
    _txtfContent->setFrame(QRectF(93, 0, 192, r.height()));
}

#include "moc_CellForUserCenterEdit.cpp"
