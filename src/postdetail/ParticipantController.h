#pragma once

#include "kit/GXController.h"
#include "platform/ScrollViewDelegate.h"
#include "postdetail/UserSquaredView.h"

#include <QList>
#include <QString>

namespace pf {
class ScrollView;
}

// The users behind a participant link, four to a row, further pages loaded while the user scrolls
// beyond the end. The opener gives the first page's link and, optionally, a title.
class ParticipantController final : public GXController,
                                    public pf::ScrollViewDelegate,
                                    public UserHeadDelegate {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    static constexpr double kRowHeight = 131;
    static constexpr int kColumns = 4;

    explicit ParticipantController(QObject* parent = nullptr);
    ~ParticipantController() override;

    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }
    // The opener's title, "参与者" when it gave none.
    QString shownTitle() const { return title().isEmpty() ? QStringLiteral("参与者") : title(); }

    const QList<GXUser>& users() const { return _users; }
    QString urlMore() const { return _urlMore; }
    bool noMore() const { return _noMore; }
    pf::ScrollView* scrollView() const { return _scroll; }
    QList<UserSquaredView*> tiles() const;

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void userHeadDidTapped(const GXUser& user) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadPage(const QString& url, bool first);
    void rebuildGrid();

    QString _url;
    QList<GXUser> _users;
    QString _urlMore;
    bool _loading = false;
    bool _autoLoading = true;
    bool _noMore = false;
    int _progressShown = 0;
    pf::ScrollView* _scroll = nullptr;
};
