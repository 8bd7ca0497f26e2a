/*
 * Shows one picture full screen under its own bar, which replaces the hidden navigation bar.
 * loadView() builds the views and puts _image into them. The delete button runs the completion
 * block and then leaves through back(), as the back button does, so acting on the deletion is up
 * to the block.
 */
#include "posts/PicController.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"

#include <QPointer>

PicController::PicController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("查看图片"));
    setHaveTextView(true);
}

void PicController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::black);
    navbar()->setHidden(true);
    const double top = vStatusBarBG() ? vStatusBarBG()->frame().bottom() : 0;
    const double width = view()->bounds().width();
    auto* bar = new pf::View(QRectF(0, top, width, 44));
    QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
    bar->setBackgroundColor(grey);
    // The button handlers hold a guarded pointer, which turns null if the controller is destroyed
    // before its views.
    QPointer<PicController> self(this);
    auto* backButton = new pf::Button(QRectF(8, 0, 44, 44));
    backButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_back_normal")));
    backButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_back_pressed")),
                                   pf::Control::Highlighted);
    backButton->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->back();
    });
    bar->addSubview(backButton);
    auto* title = new pf::Label(QRectF(44, 0, 232, 44));
    title->setText(QStringLiteral("查看原图"));
    title->setTextColor(Qt::white);
    title->setTextAlignment(pf::TextAlignment::Center);
    title->setFont(pf::Font::systemFont(20));
    bar->addSubview(title);
    // The bar is laid out for a width of 320: the title ends at 276 and this button fills 276 to
    // 320.
    auto* deleteButton = new pf::Button(QRectF(276, 0, 44, 44));
    deleteButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_close_normal")));
    deleteButton->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_close_pressed")),
                                     pf::Control::Highlighted);
    deleteButton->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->deleteimg();
    });
    bar->addSubview(deleteButton);
    view()->addSubview(bar);
    // The picture takes what the bar leaves: with the status bar ending at 20, the bar ends at 64
    // and a 480-high view leaves 416.
    _imageView = new pf::ImageView(
        QRectF(0, bar->frame().bottom(), width, view()->bounds().height() - bar->frame().bottom()));
    _imageView->setBackgroundColor(Qt::black);
    _imageView->setContentMode(pf::ContentMode::AspectFit);
    _imageView->setImage(_image);
    view()->addSubview(_imageView);
}

void PicController::deleteimg() {
    if (_completionBlock) {
        // Calling a copy keeps the function alive even if the block replaces or clears
        // _completionBlock while it runs.
        auto block = _completionBlock;
        block(true);
    }
    back();
}

void PicController::back(pf::Control*) {
    if (auto* nav = navigationController())
        nav->popViewController(true);
    else
        dismissViewController(true);
}

#include "moc_PicController.cpp"
