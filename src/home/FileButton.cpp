/*
 * Builds a tappable row from an icon, a name and an underline, and sorts file names into kinds by
 * regular expression. setFile stores the file, fills the label and icon from its name and asks for
 * a layout pass, since the widths depend on the text. The same kind tests pick the icon and decide
 * how a file opens.
 */
#include "home/FileButton.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QRegularExpression>

namespace {

constexpr double kIconSize = 24;
constexpr double kNameX = 29;

bool matches(const QString& name, const char* pattern) {
    // The cache is keyed by the pointer, not by the text, so a pattern has to be a string literal
    // or something else that stays alive and unchanged. Each thread keeps its own compiled copies.
    static thread_local QHash<const char*, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) it = cache.insert(pattern, QRegularExpression(QString::fromLatin1(pattern)));
    return !name.isNull() && it->match(name).hasMatch();
}

}  // namespace

FileButton::FileButton(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _imgview(new pf::ImageView()),
      _labTitle(new pf::Label()),
      _viewLine(new pf::View()) {
    _labTitle->setFont(pf::Font::systemFont(12));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat("545b5e"));
    _labTitle->setLineBreakMode(pf::LineBreakMode::TruncateMiddle);
    // The label, line and image let touches through to the button, which is added first and so
    // lies beneath them.
    _labTitle->setUserInteractionEnabled(false);
    _viewLine->setBackgroundColor(_labTitle->textColor());
    _viewLine->setUserInteractionEnabled(false);
    _imgview->setUserInteractionEnabled(false);
    addSubview(_button);
    addSubview(_imgview);
    addSubview(_labTitle);
    addSubview(_viewLine);
}

bool FileButton::isImageFile(const QString& name) { return matches(name, "(.png|.jpg|.jpeg|.gif|.bmp)$"); }
bool FileButton::isMediaFile(const QString& name) { return matches(name, "mp3$"); }
bool FileButton::isCompressFile(const QString& name) { return matches(name, "(zip|rar)$"); }
bool FileButton::isFileSupported(const QString& name) {
    return isImageFile(name) || matches(name, "(txt|doc|xls|ppt|pdf|docx)$");
}

FileButton::Opening FileButton::openingFor(const QString& name) {
    // The refusal has to come first: "a.txt.zip" contains ".txt" but ends in zip, so it is
    // refused.
    if (isMediaFile(name) || isCompressFile(name)) return Opening::Refused;
    if (name.contains(QLatin1String(".txt"))) return Opening::TextViewer;
    if (isFileSupported(name)) return Opening::WebPage;
    return Opening::Refused;
}

QString FileButton::iconFor(const QString& name) {
    if (isMediaFile(name)) return QStringLiteral("serve_ic_frequency");
    if (isCompressFile(name)) return QStringLiteral("serve_ic_compress");
    return QStringLiteral("serve_ic_file");
}

void FileButton::setFile(ReadingFile file) {
    _file = std::move(file);
    _labTitle->setText(_file.name);
    _imgview->setImage(pf::Image::named(iconFor(_file.name)));
    setNeedsLayout();
}

void FileButton::addTarget(pf::Control::Action action) {
    _button->addAction(pf::Control::TouchUpInside, std::move(action));
}

void FileButton::layoutSubviews() {
    const QRectF b = bounds();
    _imgview->setFrame(QRectF(0, (b.height() - kIconSize) / 2, kIconSize, kIconSize));
    const double textWidth = pf::Font::widthOfText(_labTitle->text(), _labTitle->font());
    // In a row 200 wide, a name 250 wide is cut to 200 - 29 = 171 and the button spans the row; a
    // name 80 wide ends the button at 109.
    const double width = qMin(b.width() - kNameX, textWidth);
    _labTitle->setFrame(QRectF(kNameX, 0, width, b.height()));
    const double line = pf::Font::lineHeight(_labTitle->font());
    _viewLine->setFrame(QRectF(kNameX, b.height() / 2 + line / 2 + 1, width, 1));
    _button->setFrame(QRectF(0, 0, _viewLine->frame().right(), b.height()));
}

#include "moc_FileButton.cpp"
