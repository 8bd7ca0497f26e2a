#pragma once

#include "home/RSSButton.h"
#include "home/ReadingSource.h"
#include "kit/GXController.h"
#include "platform/ScrollView.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QPointer>

#include <functional>

// A source as a subscription editor shows it.
struct RSSSource {
    qint64 id0 = 0;
    QString name;
    int subscribeStatus = 0;  // 1 subscribed, 0 not; other values show unsubscribed
};

// The subscription editors of news and announcements: a "全部" toggle and one toggle per source in
// two columns. A tap changes the subscription on the server; a success updates the editor's copy,
// keeps "全部" in step and posts the editor's changed notification. Subclasses make the requests
// and say what a failure shows and whether the toggle goes back.
class GXRSSEditorController : public GXController, public RSSButtonDelegate {
    Q_OBJECT
public:
    using Changed = std::function<void(const ServiceFailure& failure)>;

    static constexpr double kToggleWidth = 148;
    static constexpr double kToggleHeight = 46;

    explicit GXRSSEditorController(QObject* parent = nullptr);

    bool isAllSubscribed() const;
    void configureAllButtonStatus();
    void showItems();
    void setSources(QList<RSSSource> sources);

    const QList<RSSSource>& arrItems() const { return _arrItems; }
    // The "全部" toggle first, then one per source.
    const QList<RSSButton*>& arrButtons() const { return _arrButtons; }
    pf::ScrollView* scroll() const { return _scroll; }

    void rssButtonClicked(RSSButton* button) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

    // The editor's copy of the sources a request brought (a source without a name shows none).
    static QList<RSSSource> rssSources(const QList<ReadingSource>& sources);

    virtual void requestSources() = 0;
    virtual void requestChange(qint64 id0, bool subscribe, Changed done) = 0;
    virtual void requestChangeAll(bool subscribe, Changed done) = 0;
    virtual QString changedNotification() const = 0;
    // The toast of a failed change.
    virtual QString failureText(const ServiceFailure& failure, bool all) const = 0;
    // Whether the toggle keeps the tapped state after this failure.
    virtual bool keepsTappedState(const ServiceFailure& failure, bool subscribe) const { return false; }

private:
    void changeOne(RSSButton* button, int index);
    void changeAll(RSSButton* button);

    QPointer<pf::ScrollView> _scroll;
    QList<RSSButton*> _arrButtons;
    QList<RSSSource> _arrItems;
};
