#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QString>

namespace pf {
class Button;
class ImageView;
class Label;
class TextView;
}  // namespace pf

class ZuzOraInfoView;

class ZuzOraInfoViewDelegate {
public:
    virtual ~ZuzOraInfoViewDelegate() = default;
    // The sheet closed (index 0).
    virtual void didClickAlertButton(int index) {}
};

// A message sheet over the screen: a title, a scrolling message and "确认"; the close cross, the
// button and a tap anywhere close it.
class ZuzOraInfoView final : public pf::View {
    Q_OBJECT
public:
    ZuzOraInfoView(const QString& title, const QString& info, QWidget* parent = nullptr);

    QString title() const { return _title; }
    QString info() const;
    void setDelegate(ZuzOraInfoViewDelegate* delegate) { _delegate = delegate; }
    pf::ImageView* bgView() const { return _bgView; }
    pf::TextView* infoLabel() const { return _infoLabel; }
    pf::Button* okButton() const { return _okButton; }
    pf::Button* closeButton() const { return _closeButton; }

    // The height of the message area for a message (between 40 and 120).
    static double messageHeight(const QString& info);
    void closeButtonClick();

private:
    QString _title;
    ZuzOraInfoViewDelegate* _delegate = nullptr;
    pf::ImageView* _bgView = nullptr;
    pf::Label* _titleLabel = nullptr;
    pf::Button* _closeButton = nullptr;
    pf::ImageView* _bgViewWhite = nullptr;
    pf::TextView* _infoLabel = nullptr;
    pf::Button* _okButton = nullptr;
};
