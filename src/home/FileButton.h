#pragma once

#include "home/ReadingSource.h"
#include "platform/Control.h"
#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// An attachment row of the news and announcement details: a kind icon and the underlined name;
// only the icon and the name take taps.
class FileButton final : public pf::View {
    Q_OBJECT
public:
    // How an attachment opens.
    enum class Opening { Refused, TextViewer, WebPage };

    explicit FileButton(const QRectF& frame = {});

    // Kind tests on the end of a name (case-sensitive).
    static bool isImageFile(const QString& name);
    static bool isMediaFile(const QString& name);
    static bool isCompressFile(const QString& name);
    static bool isFileSupported(const QString& name);
    // Media and archives are refused; ".txt" anywhere opens the text viewer; other supported
    // kinds the web page; anything else is refused.
    static Opening openingFor(const QString& name);
    // The kind icon's image name.
    static QString iconFor(const QString& name);

    const ReadingFile& file() const { return _file; }
    // Shows the file's name and kind icon.
    void setFile(ReadingFile file);
    void addTarget(pf::Control::Action action);

    pf::Button* button() const { return _button; }
    pf::ImageView* imgview() const { return _imgview; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::View* viewLine() const { return _viewLine; }

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::ImageView* _imgview;
    pf::Label* _labTitle;
    pf::View* _viewLine;
    ReadingFile _file;
};
