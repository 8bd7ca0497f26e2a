#pragma once

#include "commerce/DeliveryTimes.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/View.h"

#include <QList>
#include <QString>

#include <climits>
#include <optional>

class ZuzOraTimeView;

namespace pf {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace pf

// Receives the arrival time chosen in the sheet.
class ZuzOraTimeViewDelegate {
public:
    virtual ~ZuzOraTimeViewDelegate() = default;
    // The instant in seconds since 1970 (0 when the texts cannot be read), the text shown for it
    // ("yyyy-MM-dd HH:mm") and the sheet, which closes right after.
    virtual void didSelectDate(double seconds, const QString& dateString, ZuzOraTimeView* alertView) = 0;
};

// The sheet in which the arrival time of a shop's order is chosen: the shop's days on the left,
// the chosen day's times on the right, each column snapping the row under the highlight band into
// place. Confirming (the button, or a tap anywhere on the sheet outside the buttons) reports the
// choice to the delegate and closes the sheet; the close cross leaves without a choice. The opener
// adds the sheet to its root view and tells which shop it is for (shopId).
class ZuzOraTimeView final : public pf::View, public pf::TableViewDataSource, public pf::TableViewDelegate {
    Q_OBJECT
public:
    // No highlighted row in a column.
    static constexpr int kNone = INT_MAX;

    ZuzOraTimeView(const QString& title, commerce::DeliveryTimes time, QWidget* parent = nullptr);
    ~ZuzOraTimeView() override;

    QString title() const { return _title; }
    const commerce::DeliveryTimes& timeItem() const { return _timeItem; }
    ZuzOraTimeViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ZuzOraTimeViewDelegate* delegate) { _delegate = delegate; }
    // The shop whose order the sheet chooses for (the opener's key for the answer).
    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }

    pf::TableView* dateView() const { return _dateView; }
    pf::TableView* timeView() const { return _timeView; }
    pf::Button* okButton() const { return _okButton; }
    pf::Button* closeButton() const { return _closeButton; }
    pf::Label* titleLabel() const { return _titleLabel; }
    int dateColorIndex() const { return _dateColorIndex; }
    int timeColorIndex() const { return _timeColorIndex; }
    // The day keys in ascending order.
    QList<int> dayKeys() const { return _keys; }
    // The key of the highlighted day; none while no day is highlighted.
    std::optional<int> selectedIndex() const;
    // Whether a day has settled since the sheet was made.
    bool hasSettledDay() const { return _settledDay.has_value(); }

    void okButtonClick();
    void closeButtonClick();
    // Settles the day column and shows its times.
    void reloadTimeArray();
    // Snaps the column to the row under the band.
    void adjustTableViewOffset(pf::TableView* column);

    // Columns.
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;

private:
    QStringList timesOfCurrentDay() const;
    QString highlightedText(pf::TableView* column, int index) const;
    void columnSettled(pf::ScrollView* scrollView);

    QString _title;
    commerce::DeliveryTimes _timeItem;
    ZuzOraTimeViewDelegate* _delegate = nullptr;
    qint64 _shopId = 0;
    QList<int> _keys;
    pf::ImageView* _bgView = nullptr;
    pf::Label* _titleLabel = nullptr;
    pf::Button* _closeButton = nullptr;
    pf::ImageView* _bgViewWhite = nullptr;
    pf::TableView* _dateView = nullptr;
    pf::TableView* _timeView = nullptr;
    pf::Button* _okButton = nullptr;
    int _dateColorIndex = 0;
    int _timeColorIndex = 0;
    std::optional<int> _settledDay;
    bool _closed = false;
};
