#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class Label;
}  // namespace pf

class GXVoiceNote;

// The voice panel of a composer: the one voice button, the rule texts, the tip and the delete
// button, showing what its voice note says. Frames are those of the comment composer's panel;
// the post composer uses the same panel.
class GXVoicePanel final : public pf::View {
    Q_OBJECT
public:
    GXVoicePanel(const QRectF& frame, GXVoiceNote* note);

    pf::Button* btnRecord() const { return _btnRecord; }
    pf::Button* btnDelRecord() const { return _btnDel; }
    pf::Label* labRecordTip() const { return _labTip; }
    pf::Label* lblSeconds() const { return _lblSeconds; }
    pf::Label* lblAudioIntro() const { return _lblIntro; }
    // The rule texts from user defaults when stored, else the built-in ones.
    void applyRules(bool stored);
    void refresh();

private:
    GXVoiceNote* _note;
    pf::Button* _btnRecord;
    pf::Button* _btnDel;
    pf::Label* _labTip;
    pf::Label* _lblSeconds;
    pf::Label* _lblIntro;
};
