#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QStringList>

namespace pf {
class Button;
}

// What an action list tells its screen.
class GXActionSheetViewDelegate {
public:
    virtual ~GXActionSheetViewDelegate() = default;
    // Row index from 0.
    virtual void gxActionDidClickButtonIndex(int index) = 0;
};

// A centred list of 40-point rows over a dimming mask. The caller adds it to its screen's view;
// a row tap reports the row and dismisses the list, a tap on the mask only dismisses it. The list
// removes (and releases) itself and its mask.
class GXActionSheetView : public pf::View {
    Q_OBJECT
public:
    GXActionSheetView(const QStringList& titles, GXActionSheetViewDelegate* delegate);

    QStringList titleArray() const { return _titleArray; }
    QList<pf::Button*> buttonArray() const { return _buttonArray; }
    pf::View* maskView() const { return _maskView; }
    // Not owned.
    GXActionSheetViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXActionSheetViewDelegate* delegate) { _delegate = delegate; }

    // A badge with the text right of the row's title; hidden for an empty text or one whose
    // integer value is 0. Rows out of range are ignored.
    void setUnread(const QString& text, int index);
    pf::Button* badgeAtIndex(int index) const;

    void buttonClick(pf::Button* button);
    void dismiss();

protected:
    void didMoveToSuperview() override;

private:
    QStringList _titleArray;
    QList<pf::Button*> _buttonArray;
    QPointer<pf::View> _maskView;
    GXActionSheetViewDelegate* _delegate = nullptr;
    bool _dismissed = false;
};
