#pragma once

#include "kit/GXController.h"

namespace pf {
class Button;
class TapGestureRecognizer;
class ImageView;
class Label;
class TextField;
}  // namespace pf

// Password retrieval: the community service mails a retrieval link to a registered address.
class GXRetrievePwdController final : public GXController {
    Q_OBJECT
public:
    // The support address named in the help text.
    static constexpr char kSupportMail[] = "support@campus.local";

    explicit GXRetrievePwdController(QObject* parent = nullptr);
    ~GXRetrievePwdController() override;

    pf::TextField* tfEmail() const { return _tfEmail; }
    pf::Button* btnClear() const { return _btnClear; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Button* btnRetrieve() const { return _btnRetrieve; }
    // A tap on the page's background closes the keyboard.
    pf::TapGestureRecognizer* backgroundTap() const { return _backgroundTap; }

    void clearButtonClicked();
    void retrieveButtonClicked();
    void sendRequest(const QString& address);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::ImageView* _ivTextFieldBG = nullptr;
    pf::TextField* _tfEmail = nullptr;
    pf::TapGestureRecognizer* _backgroundTap = nullptr;
    pf::Button* _btnClear = nullptr;
    pf::Label* _labDesc = nullptr;
    pf::Button* _btnRetrieve = nullptr;
    // Retrieval requests on their way, each with its progress indicator up.
    int _running = 0;
};
