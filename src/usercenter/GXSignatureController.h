#pragma once

#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/TextView.h"

#include <QPointer>
#include <QString>

#include <functional>

// "编辑签名": one text view for the personal signature, counted against 140 units (a character
// beyond Latin-1 counts two); the clear button shows what is left. "完成" hands the trimmed text
// to the opener and goes back; it sends nothing itself.
class GXSignatureController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString initSignature READ initSignature WRITE setInitSignature)
public:
    static constexpr int kMaxSignatureUnits = 140;

    explicit GXSignatureController(QObject* parent = nullptr);
    ~GXSignatureController() override;

    QString initSignature() const { return _initSignature; }
    void setInitSignature(const QString& signature) { _initSignature = signature; }
    void setFinishblock(std::function<void(const QString&)> block) { _finishblock = std::move(block); }

    pf::TextView* tvSignature() const { return _tvSignature; }
    pf::Label* labTip() const { return _labTip; }
    pf::Button* btnClear() const { return _btnClear; }

    void done();
    void clearButtonClicked();
    void textChanged();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void configNavBar();
    void keyboardMoved(pf::Keyboard::Event event, const pf::Keyboard::Info& info);
    void placeClearButton();
    double navBottom();

    QString _initSignature;
    std::function<void(const QString&)> _finishblock;
    QPointer<pf::TextView> _tvSignature;
    QPointer<pf::Label> _labTip;
    QPointer<pf::Button> _btnClear;
    pf::Keyboard::ObserverId _keyboardObserver = 0;
};
