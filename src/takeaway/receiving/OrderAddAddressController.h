/*
 * Declares a form that is filled from two sides: the opener sets the mode, the shop and the
 * address, while the school page, the school and the campus are optionals that stay empty until
 * something is stored in them. One object serves as delegate of the text fields and of the chooser
 * dialog, so both kinds of input arrive here and share the same state.
 */
#pragma once

#include "commerce/Address.h"
#include "commerce/Page.h"
#include "commerce/School.h"
#include "platform/TextFieldDelegate.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace pf {
class Button;
class ScrollView;
class TextField;
}  // namespace pf

// Adds a delivery address or edits one: the school and the campus chosen from those the shop
// delivers to, and the place typed. The stored text is "school campus place".
class OrderAddAddressController final : public ZuzOraCommenController,
                                        public pf::TextFieldDelegate,
                                        public ZuzOraAlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSchoolChooser = 100;
    static constexpr int kCampusChooser = 200;

    explicit OrderAddAddressController(QObject* parent = nullptr);
    ~OrderAddAddressController() override;

    bool isAdd() const { return _isAdd; }
    // Without a call the form counts as editing, since _isAdd starts false.
    void setIsAdd(bool isAdd);
    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }
    const std::optional<commerce::Address>& addressItem() const { return _addressItem; }
    // Only stores the address; no field changes here. An empty optional clears it.
    void setAddressItem(std::optional<commerce::Address> address) { _addressItem = std::move(address); }

    const std::optional<commerce::Page<commerce::School>>& schoolPage() const { return _schoolPage; }
    const std::optional<commerce::School>& currentSchool() const { return _currentSchool; }
    const std::optional<commerce::Campus>& currentCampus() const { return _currentCampus; }
    int currentAlertTag() const { return _currentAlertTag; }
    pf::TextField* schoolField() const { return _schoolField; }
    pf::TextField* areaField() const { return _areaField; }
    pf::TextField* addressField() const { return _addressField; }
    pf::Button* okButton() const { return _okButton; }
    // The chooser open now, if any.
    ZuzOraAlertView* chooser() const { return _chooser; }

    void loadData(bool fresh) override;
    void openSchoolChooser();
    void openCampusChooser();
    // The index is all that arrives: it does not say whether the school or the campus chooser was
    // answered.
    void didClickAlertButton(int index) override;
    void okButtonClick();

    bool textFieldShouldBeginEditing(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void applyIsAdd();
    void schoolsArrived(commerce::Page<commerce::School> page);

    bool _isAdd = false;
    qint64 _shopId = 0;
    std::optional<commerce::Address> _addressItem;
    std::optional<commerce::Page<commerce::School>> _schoolPage;
    std::optional<commerce::School> _currentSchool;
    std::optional<commerce::Campus> _currentCampus;
    // Starts at 0, which equals neither chooser constant (100 and 200).
    int _currentAlertTag = 0;
    pf::ScrollView* _scrollView = nullptr;
    pf::TextField* _schoolField = nullptr;
    pf::TextField* _areaField = nullptr;
    pf::TextField* _addressField = nullptr;
    pf::Button* _okButton = nullptr;
    // A QPointer turns null by itself once the chooser is destroyed, so chooser() does not hand
    // out a dangling pointer.
    QPointer<ZuzOraAlertView> _chooser;
    quint64 _loadSeq = 0;
    int _progressShown = 0;
};
