#pragma once

#include "kit/GXCell.h"
#include "kit/GXMarkupLabel.h"
#include "platform/WebViewDelegate.h"

#include <QVariantList>

namespace pf {
class ImageView;
class Label;
class WebView;
}  // namespace pf

// What the information page asks of its screen.
class ShopInfoViewDelegate {
public:
    virtual ~ShopInfoViewDelegate() = default;
    virtual void navigateToMap() = 0;
};

class ShopInfoIntroduceCellDelegate {
public:
    virtual ~ShopInfoIntroduceCellDelegate() = default;
    // A link tapped in the introduction (http and https only).
    virtual void navigateToWeb(const QString& address) = 0;
    // The introduction was measured: the row's new height.
    virtual void introCellDidChange(double height) {}
};

// The rows of a shop's information page, each on the list's row background.
class ShopInfoRowCell : public GXCell {
    Q_OBJECT
public:
    explicit ShopInfoRowCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void layoutSubviews() override;
};

// The shop's introduction: its HTML in a web view without scripts, measured once loaded.
class ShopInfoIntroduceCell final : public ShopInfoRowCell, public pf::WebViewDelegate {
    Q_OBJECT
public:
    explicit ShopInfoIntroduceCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~ShopInfoIntroduceCell() override;

    QString introduceStr() const { return _introduceStr; }
    void setIntroduceStr(const QString& html, const QString& baseAddress);
    bool hasIntroduceStr() const { return _hasIntroduce; }
    double introHeight() const { return _introHeight; }
    void setIntroHeight(double height);
    // Not owned.
    void setDelegate(ShopInfoIntroduceCellDelegate* delegate) { _delegate = delegate; }
    pf::WebView* webView() const { return _webView; }

    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;

private:
    QString _introduceStr;
    bool _hasIntroduce = false;
    double _introHeight = 0;
    ShopInfoIntroduceCellDelegate* _delegate = nullptr;
    pf::WebView* _webView;
    pf::View* _bottomRule;
};

// The address as an underlined link to the map.
class ShopInfoLocationCell final : public ShopInfoRowCell, public GXMarkupLabelDelegate {
    Q_OBJECT
public:
    explicit ShopInfoLocationCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    QString locationStr() const { return _locationStr; }
    void setLocationStr(const QString& address);
    void setDelegate(ShopInfoViewDelegate* delegate) { _delegate = delegate; }
    GXMarkupLabel* linkLabel() const { return _linkLabel; }
    void markupLabelDidSelectLink(GXMarkupLabel* label, const QString& link) override;

private:
    QString _locationStr;
    ShopInfoViewDelegate* _delegate = nullptr;
    GXMarkupLabel* _linkLabel;
};

// The telephone text, underlined.
class ShopInfoPhoneCell final : public ShopInfoRowCell {
    Q_OBJECT
public:
    explicit ShopInfoPhoneCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    QString phoneStr() const { return _phoneStr; }
    void setPhoneStr(const QString& telephone);
    pf::Label* phoneLabel() const { return _phoneLabel; }

private:
    QString _phoneStr;
    pf::Label* _phoneLabel;
};

// Customer-service contacts: two sample contacts, each the orange mark and an underlined link. The
// contacts handed in are kept but not shown; a tapped link is only logged.
class ShopInfoContactCell final : public ShopInfoRowCell, public GXMarkupLabelDelegate {
    Q_OBJECT
public:
    explicit ShopInfoContactCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    QVariantList contactArray() const { return _contactArray; }
    void setContactArray(const QVariantList& contacts) { _contactArray = contacts; }
    GXMarkupLabel* linkLabel() const { return _linkLabel; }
    void markupLabelDidSelectLink(GXMarkupLabel* label, const QString& link) override;

private:
    QVariantList _contactArray;
    GXMarkupLabel* _linkLabel;
};

// The opening hours.
class ShopInfoTimeCell final : public ShopInfoRowCell {
    Q_OBJECT
public:
    explicit ShopInfoTimeCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* valueLabel() const { return _valueLabel; }

private:
    pf::Label* _titleLabel;
    pf::Label* _valueLabel;
};
