#pragma once

#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "usercenter/GXMedal.h"

#include <QList>
#include <QPointer>

// A list page of medal rows loaded once from the server when its view has loaded: the medals
// ("勋章说明") or the kinds of certification ("认证说明"). A refusal or a network failure leaves
// the list empty without a message.
class GXMedalListPage : public GXController, public pf::TableViewDataSource, public pf::TableViewDelegate {
    Q_OBJECT
public:
    ~GXMedalListPage() override;

    pf::TableView* table() const { return _table; }
    // Runs the page's one request; its entries are appended.
    void downloadMedalDesc();

    int numberOfRows(pf::TableView*, int) override { return int(_entries.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    enum class Kind { Medals, Certifications };
    GXMedalListPage(Kind kind, QObject* parent);
    void loadView() override;
    void viewDidLoad() override;

    QList<GXMedal> _entries;

private:
    const Kind _kind;
    QPointer<pf::TableView> _table;
    int _progressShown = 0;
};

// "勋章说明": every medal of the community.
class GXMedalDescController final : public GXMedalListPage {
    Q_OBJECT
public:
    explicit GXMedalDescController(QObject* parent = nullptr) : GXMedalListPage(Kind::Medals, parent) {}
    const QList<GXMedal>& arrMedal() const { return _entries; }
};

// "认证说明": the kinds of certification.
class GXAuthDescController final : public GXMedalListPage {
    Q_OBJECT
public:
    explicit GXAuthDescController(QObject* parent = nullptr)
        : GXMedalListPage(Kind::Certifications, parent) {}
    const QList<GXMedal>& arrAuth() const { return _entries; }
};
