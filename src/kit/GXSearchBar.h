#pragma once

#include "platform/TextFieldDelegate.h"
#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class TextField;
}  // namespace pf

class GXSearchBar;

// What a search bar tells its screen; also every question of its text field, forwarded.
class GXSearchBarDelegate : public pf::TextFieldDelegate {
public:
    // The search button or the keyboard's Return key (a screen whose textFieldShouldReturn answers
    // no keeps Return for itself).
    virtual void searchBarSearchButtonClicked(GXSearchBar* searchBar) {}
    virtual void searchBarTextDidChange(GXSearchBar* searchBar) {}
};

// A search field on a grey strip with a search button that slides in while editing; Return
// searches too.
class GXSearchBar : public pf::View, private pf::TextFieldDelegate {
    Q_OBJECT
public:
    explicit GXSearchBar(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXSearchBar() override;
    static GXSearchBar* searchBarWithFrame(const QRectF& frame);

    pf::ImageView* ivBackground() const { return _ivBackground; }
    pf::ImageView* ivTxdBackground() const { return _ivTxdBackground; }
    pf::TextField* txfield() const { return _txfield; }
    pf::Button* btnSearch() const { return _btnSearch; }
    // Not owned.
    GXSearchBarDelegate* delegate() const { return _delegate; }
    void setDelegate(GXSearchBarDelegate* delegate) { _delegate = delegate; }

    void setSearchButtonHidden(bool hidden, bool animated);
    void layoutSubviews() override;

private:
    void searchButtonClicked();
    // Forwarded to the delegate; unanswered questions answer yes.
    bool textFieldShouldBeginEditing(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    bool textFieldShouldEndEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldClear(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

    pf::ImageView* _ivBackground;
    pf::ImageView* _ivTxdBackground;
    pf::TextField* _txfield;
    pf::Button* _btnSearch;
    GXSearchBarDelegate* _delegate = nullptr;
};
