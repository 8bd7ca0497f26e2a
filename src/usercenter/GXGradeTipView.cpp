/*
 * Draws a popup that runs its own life. The setters pass through refresh(), which rebuilds the
 * text and the link run. show() adds the view to a window, and that move starts the fade-in and
 * the closing timer in didMoveToSuperview(). The timer or a caller then reaches hide(), which
 * fades the view out and deletes it, so the tip belongs on the heap and its creator must not
 * delete it.
 */
#include "usercenter/GXGradeTipView.h"

#include "kit/GXAlertBackgroundView.h"
#include "kit/KitWindows.h"
#include "kit/UIColorHex.h"
#include "kit/ViewFading.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"
#include "usercenter/UserCenterMetrics.h"

using namespace UserCenterMetrics;

namespace {

using UserCenterMetrics::rectOf;

pf::Label* tipLabel(pf::View* parent, const QString& text, double fontSize) {
    auto* label = new pf::Label();
    label->setText(text);
    label->setTextColor(Qt::black);
    label->setFont(pf::Font::systemFont(fontSize));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

}  // namespace

GXGradeTipView::GXGradeTipView() : GXGradeTipView(rectOf(kGradeTipDefaultFrame)) {}

GXGradeTipView::GXGradeTipView(const QRectF& frame) : pf::View(frame) {
    setBackgroundColor(QColor::fromRgbF(kGradeTipShade, kGradeTipShade, kGradeTipShade, kGradeTipShadeAlpha));
    _container = new pf::View();
    _container->setBackgroundColor(Qt::white);
    _container->setCornerRadius(kGradeTipBoxRadius);
    _container->setClipsToBounds(true);
    addSubview(_container);
    // Added before the labels, so it lies under them.
    _bgview = new GXAlertBackgroundView();
    _container->addSubview(_bgview);
    _labTitle = tipLabel(_container, QStringLiteral("温馨提示"), kGradeTipTitleFont);
    _labContent = tipLabel(_container, QString(), kGradeTipTextFont);
    _labContent->setNumberOfLines(kGradeTipContentLines);
    _labContent->setLineBreakMode(pf::LineBreakMode::CharWrap);
    _labContent->setUserInteractionEnabled(false);
    _labComeon = tipLabel(_container, QStringLiteral("继续努力吧!"), kGradeTipTextFont);
}

GXGradeTipView::~GXGradeTipView() {
    // The timer's callback uses this view, so a timer still pending must not outlive it.
    if (_hideTimer) pf::Clock::shared().cancel(_hideTimer);
}

void GXGradeTipView::setContent(const QString& content) {
    // QString treats null and empty as equal, hence the second test.
    if (content == _content && content.isNull() == _content.isNull()) return;
    _content = content;
    refresh();
}

void GXGradeTipView::setGrade(const QString& grade) {
    // A null grade keeps the "@" while an empty one removes it, so a change between the two must
    // reach refresh().
    if (grade == _grade && grade.isNull() == _grade.isNull()) return;
    _grade = grade;
    refresh();
}

// Replaces the first "@" only. "You got @ points" with grade "15" gives "You got 15 points" and a
// gradeStart of 8; without an "@", or with grade "0", the text comes back unchanged and gradeStart
// is -1.
QString GXGradeTipView::textFor(const QString& content, const QString& grade, int* gradeStart) {
    if (gradeStart) *gradeStart = -1;
    if (content.isNull()) return {};
    if (grade.isNull() || grade == QLatin1String("0")) return content;
    const qsizetype at = content.indexOf(QLatin1Char('@'));
    if (at < 0) return content;
    if (gradeStart) *gradeStart = static_cast<int>(at);
    return content.left(at) + grade + content.mid(at + 1);
}

void GXGradeTipView::refresh() {
    int start = -1;
    _labContent->setText(textFor(_content, _grade, &start));
    QList<pf::Label::Run> runs;
    // An empty grade has a start but no length, so it gets no run.
    if (start >= 0 && !_grade.isEmpty()) {
        // The points drawn as a link without a target.
        pf::Label::Run link;
        link.start = start;
        link.length = static_cast<int>(_grade.size());
        link.color = UIColorHex::hexChangeFloat(kGradeTipLinkColor);
        link.font = pf::Font::systemFont(kGradeTipTextFont);
        link.font.setUnderline(true);
        link.hasFont = true;
        runs.append(link);
    }
    // Set even when the list is empty, so that the link of an earlier text does not stay.
    _labContent->setRuns(runs);
    setNeedsLayout();
}

// Without a key window the first window serves. With no window at all the tip deletes itself, so
// callers must not use it after this call.
void GXGradeTipView::show() {
    pf::Window* window = KitWindows::keyWindow();
    if (!window) window = KitWindows::firstWindow();
    if (!window) {
        // Nowhere to show it: a tip that is never seen is never hidden either.
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXGradeTipView::didMoveToSuperview() {
    if (superview()) {
        ViewFading::fadeIn(this, kGradeTipAppearFromAlpha, kGradeTipAppearSeconds);
        setNeedsLayout();
        layoutIfNeeded();
    }
    // Entering or leaving a window: the tip closes 3 s later.
    if (_hideTimer) pf::Clock::shared().cancel(_hideTimer);
    // The id is cleared before hide(), so hide() does not cancel the timer that is just running.
    _hideTimer = pf::Clock::shared().schedule(
        static_cast<qint64>(kGradeTipVisibleSeconds * 1000),
        [this] {
            _hideTimer = 0;
            hide();
        },
        this);
}

void GXGradeTipView::hide() {
    if (_hideTimer) pf::Clock::shared().cancel(_hideTimer);
    _hideTimer = 0;
    // A second call, such as the timer's after a caller's, must not start another fade and
    // deletion.
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kGradeTipFadeSeconds, 0);
}

void GXGradeTipView::layoutSubviews() {
    // Covers the whole parent; the comparison keeps an unchanged frame from being set again at
    // each layout.
    if (pf::View* sv = superview(); sv && frame() != sv->bounds()) setFrame(sv->bounds());
    const QSizeF size = bounds().size();
    // Centres the box: in a window 100 wider than the box, its left edge lies at 50. The label
    // frames below are relative to the box.
    _container->setFrame(QRectF((size.width() - kGradeTipBoxWidth) / 2,
                                (size.height() - kGradeTipBoxHeight) / 2, kGradeTipBoxWidth,
                                kGradeTipBoxHeight));
    _bgview->setFrame(_container->bounds());
    _labTitle->setFrame(rectOf(kGradeTipTitle));
    _labContent->setFrame(rectOf(kGradeTipContent));
    _labComeon->setFrame(rectOf(kGradeTipComeon));
}

#include "moc_GXGradeTipView.cpp"
