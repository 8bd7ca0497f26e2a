/*
 * Shows the state of a voice note and passes the user's taps on to it. The two buttons call tap()
 * and remove() on the note, the note answers with changed(), and refresh() then reads every title,
 * text and visibility flag again. The panel keeps no recording state of its own; only the rule
 * texts are set apart, by applyRules().
 */
#include "posts/GXVoicePanel.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "posts/GXVoiceNote.h"

namespace {

struct VoiceLook {
    const char* background;
    QColor color;
};

VoiceLook lookFor(int state) {
    switch (state) {
        case GXVoiceNote::Recording:
            return {"com_bt_recording", Qt::white};
        case GXVoiceNote::Ready:
            return {"com_bt_play", UIColorHex::hexChangeFloat("32ac16")};
        case GXVoiceNote::Playing:
            return {"com_bt_stop", Qt::white};
        default:
            return {"com_bt_record", UIColorHex::hexChangeFloat("01a3d8")};
    }
}

const QColor kRuleColor(77, 87, 91);

}  // namespace

GXVoicePanel::GXVoicePanel(const QRectF& frame, GXVoiceNote* note) : pf::View(frame), _note(note) {
    _btnRecord = new pf::Button(QRectF(69, 39, 182, 48));
    _btnRecord->titleLabel()->setFont(pf::Font::boldSystemFont(22));
    _btnRecord->setTitleEdgeInsets(pf::EdgeInsets{0, 33, 0, 0});
    // The note is held as a plain pointer and used without a check, so it must live as long as the
    // panel can be tapped or refreshed.
    _btnRecord->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { _note->tap(); });
    addSubview(_btnRecord);

    _lblIntro = new pf::Label(QRectF(20, 120, 280, 80));
    _lblIntro->setTextColor(kRuleColor);
    _lblIntro->setFont(pf::Font::systemFont(12));
    _lblIntro->setNumberOfLines(0);
    addSubview(_lblIntro);

    // This label and the tip below share the same strip at y 101, and the delete button lies over
    // the rule text. The note's flags keep them apart: seconds and tip are not shown together, nor
    // are the intro and the delete button. A change to those flags has to keep this.
    _lblSeconds = new pf::Label(QRectF(30, 101, 240, 16));
    _lblSeconds->setTextColor(Qt::red);
    _lblSeconds->setFont(pf::Font::systemFont(12));
    _lblSeconds->setTextAlignment(pf::TextAlignment::Center);
    addSubview(_lblSeconds);

    _labTip = new pf::Label(QRectF(60, 101, 200, 16));
    _labTip->setTextColor(kRuleColor);
    _labTip->setFont(pf::Font::systemFont(12));
    _labTip->setTextAlignment(pf::TextAlignment::Center);
    addSubview(_labTip);

    _btnDel = new pf::Button(QRectF(135, 131, 51, 21));
    _btnDel->setTitle(QStringLiteral("移除"));
    _btnDel->setTitleColor(Qt::white);
    _btnDel->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnDel->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_move_normal")).stretchable(24, 9));
    _btnDel->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_move_pressed")).stretchable(24, 9),
                                pf::Control::Highlighted);
    _btnDel->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { _note->remove(); });
    addSubview(_btnDel);

    // The built-in texts stand until applyRules(true) is called. refresh() comes last because it
    // touches all five controls.
    applyRules(false);
    connect(note, &GXVoiceNote::changed, this, &GXVoicePanel::refresh);
    refresh();
}

void GXVoicePanel::applyRules(bool stored) {
    if (stored) {
        _lblSeconds->setText(_note->alertText());
        _lblIntro->setText(_note->introText());
    } else {
        _lblSeconds->setText(QStringLiteral("您当前等级为4级，可以录制30秒"));
        _lblIntro->setText(
            QStringLiteral("说明:\n等级6录音时长40秒;\n等级9录音时长50秒;\n等级12or认证加V录音时长60秒;"));
    }
}

void GXVoicePanel::refresh() {
    const VoiceLook look = lookFor(_note->state());
    // Both states get the same look, so pressing the button does not bring back a title or picture
    // from an earlier state.
    for (auto state : {pf::Control::Normal, pf::Control::Highlighted}) {
        _btnRecord->setTitle(_note->buttonTitle(), state);
        _btnRecord->setBackgroundImage(pf::Image::named(QString::fromLatin1(look.background)), state);
        _btnRecord->setTitleColor(look.color, state);
    }
    _labTip->setText(_note->tipText());
    _labTip->setHidden(!_note->tipVisible());
    _btnDel->setHidden(!_note->deleteVisible());
    _lblIntro->setHidden(!_note->introVisible());
    _lblSeconds->setHidden(!_note->secondsVisible());
}

#include "moc_GXVoicePanel.cpp"
