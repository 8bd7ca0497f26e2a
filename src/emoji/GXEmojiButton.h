#pragma once

#include "platform/Button.h"

#include <QVariant>

// The button of a mention or link piece; optionally underlined in its title colour.
class GXEmojiButton final : public pf::Button {
    Q_OBJECT
public:
    explicit GXEmojiButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    bool needUnderLine() const { return _needUnderLine; }
    void setNeedUnderLine(bool need);
    // The mentioned object, or the link text.
    QVariant object() const { return _object; }
    void setObject(const QVariant& object) { _object = object; }
    // Where the underline runs: (height + title font's line height) / 2 from the top.
    double underLineY() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _needUnderLine = false;
    QVariant _object;
};
