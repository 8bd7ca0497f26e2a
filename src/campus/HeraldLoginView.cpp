/*
 * Arranges a two-row login box at the top and a login button at the bottom, all from the frame
 * given to the constructor. The parts come from InputBox, so their look is set there; the owner
 * reads the fields and handles the button through the accessors.
 */
#include "campus/HeraldLoginView.h"

#include "campus/CampusMetrics.h"
#include "campus/InputBox.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextField.h"

namespace M = CampusMetrics;

HeraldLoginView::HeraldLoginView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    const double w = frame.width();
    const double h = frame.height();
    _viewInput = InputBox::box(QRectF(10, 10, w - 20, 2 * M::kInputRow), this);
    // The lines, titles and fields are children of the box, so their positions count from its
    // corner and not from this view's.
    _viewLineH = InputBox::line(QRectF(0, M::kInputRow, w - 20, 0.5), _viewInput);
    _viewLineV = InputBox::line(QRectF(M::kInputTitleW, 0, 0.5, 2 * M::kInputRow), _viewInput);
    _viewLineV->setHidden(true);
    _labNameTitle = InputBox::title(QStringLiteral("一卡通"), 0, _viewInput);
    _txdName = InputBox::field(0, w - 94, _viewInput);
    _labPwdTitle = InputBox::title(QStringLiteral("密码"), M::kInputRow, _viewInput);
    _txdPwd = InputBox::field(M::kInputRow, w - 94, _viewInput);
    _txdPwd->setSecureTextEntry(true);
    _txdPwd->setPlaceholder(QStringLiteral("初始密码为一卡通号"));
    _btnLogin = InputBox::loginButton(QRectF(10, h - 60, w - 20, 40), 11, 10, this);
}

#include "moc_HeraldLoginView.cpp"
