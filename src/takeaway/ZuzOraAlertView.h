#pragma once

#include "platform/View.h"

#include <QFont>
#include <QList>
#include <QStringList>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// Hears the option chosen on a ZuzOraAlertView.
class ZuzOraAlertViewDelegate {
public:
    virtual ~ZuzOraAlertViewDelegate() = default;
    virtual void didClickAlertButton(int index) {}
};

// The option sheet: a dimmed cover with a panel holding a title, a close cross and one button per
// option. The caller adds it to a view of its own; a choice, the cross or a tap beside the options
// closes it.
class ZuzOraAlertView final : public pf::View {
    Q_OBJECT
public:
    ZuzOraAlertView(const QString& title, const QStringList& options, QWidget* parent = nullptr);
    ~ZuzOraAlertView() override;

    pf::ImageView* bgView() const { return _bgView; }
    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Button* closeButton() const { return _closeButton; }
    pf::ImageView* bgViewWhite() const { return _bgViewWhite; }
    QList<pf::Button*> buttonArray() const { return _buttonArray; }

    int selectedIndex() const { return _selectedIndex; }
    // Shows the option at index as chosen; an index outside the options leaves none chosen.
    void setSelectedIndex(int index);
    QFont buttonFont() const { return _buttonFont; }
    void setButtonFont(const QFont& font);
    // Not owned.
    ZuzOraAlertViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ZuzOraAlertViewDelegate* delegate) { _delegate = delegate; }

    void buttonClick(pf::Button* button);
    // Removes the sheet from its view with a fade.
    void closeButtonClick();

private:
    pf::ImageView* _bgView = nullptr;
    pf::Label* _titleLabel = nullptr;
    pf::Button* _closeButton = nullptr;
    pf::ImageView* _bgViewWhite = nullptr;
    QList<pf::Button*> _buttonArray;
    int _selectedIndex = -1;
    QFont _buttonFont;
    ZuzOraAlertViewDelegate* _delegate = nullptr;
};
