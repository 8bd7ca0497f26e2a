/*
 * Builds a grid of emoji keys and passes their taps to the delegate. The code list is taken once
 * at construction, and a key's position in it ties the parts together: the delete key comes right
 * after the last code, the tap handler captures the index, and the layout recovers it from the
 * tag.
 */
#include "posts/ExpressionInputView.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "posts/GXEmojiLabel.h"

namespace {

// The codes the keyboard offers when no table is shipped.
const char* const kBuiltInCodes[] = {"[微笑]", "[撇嘴]", "[色]",   "[发呆]", "[得意]", "[流泪]", "[害羞]",
                                     "[闭嘴]", "[睡]",   "[大哭]", "[尴尬]", "[发怒]", "[调皮]", "[呲牙]",
                                     "[惊讶]", "[难过]", "[酷]",   "[冷汗]", "[抓狂]", "[吐]",   "[偷笑]"};

constexpr double kKeySize = 44;

}  // namespace

ExpressionInputView::ExpressionInputView(ExpressionInputViewDelegate* delegate)
    : pf::View(QRectF(0, 0, 320, kHeight)), _delegate(delegate), _codes(codes()) {
    setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
    for (int i = 0; i <= _codes.size(); ++i) {
        auto* key = new pf::Button();
        const bool del = i == _codes.size();
        const pf::Image picture =
            del ? pf::Image() : pf::Image::named(GXEmojiLabel::expressionDictionary().value(_codes[i]));
        // A code without a picture shows its text as the title instead.
        key->setTitle(del ? QStringLiteral("⌫") : (picture.isNull() ? _codes[i] : QString()));
        if (!picture.isNull()) key->setImage(picture);
        key->setTitleColor(Qt::black);
        key->titleLabel()->setFont(pf::Font::systemFont(10));
        // Tags start at 1, so layoutSubviews() can subtract 1 and skip any subview whose tag is
        // below that.
        key->setTag(i + 1);
        key->addAction(pf::Control::TouchUpInside, [this, i](pf::Control*) { tapKey(i); });
        addSubview(key);
    }
}

QStringList ExpressionInputView::codes() {
    QStringList found;
    for (const GXEmojiLabel::Expression& expression : GXEmojiLabel::expressionArray())
        found.append(expression.code);
    if (!found.isEmpty()) return found;
    QStringList builtIn;
    for (const char* code : kBuiltInCodes) builtIn.append(QString::fromUtf8(code));
    return builtIn;
}

int ExpressionInputView::keyCount() const { return static_cast<int>(_codes.size()) + 1; }

void ExpressionInputView::tapKey(int index) {
    // index may equal the code count, which is the delete key: with the 21 built-in codes, 20 is
    // the last emoji and 21 deletes.
    if (!_delegate || index < 0 || index > _codes.size()) return;
    if (index == _codes.size()) {
        _delegate->expressionDeleted();
    } else {
        _delegate->expressionSelected(_codes[index]);
    }
}

void ExpressionInputView::layoutSubviews() {
    // The spare width is split into 8 equal gaps: at 320 wide, (320 - 7 * 44) / 8 = 1.5. Index 8
    // then lands in row 1, column 1, at x 47 and y 52.
    const double gap = (bounds().width() - kColumns * kKeySize) / (kColumns + 1);
    for (pf::View* view : subviews()) {
        const int index = view->tag() - 1;
        if (index < 0) continue;
        const int row = index / kColumns;
        const int column = index % kColumns;
        view->setFrame(QRectF(gap + column * (kKeySize + gap), 8 + row * kKeySize, kKeySize, kKeySize - 4));
    }
}
