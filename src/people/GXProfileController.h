#pragma once

#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "userrows/GXRemarkView.h"
#include "userrows/GXUserInfo.h"

#include <QPointer>
#include <QString>

namespace pf {
class TableView;
}

// "详细资料": another user's full profile, read-only, in five sections (header with avatar, name
// and remark; certification; signature; department and personal data; contacts). The remark is the
// one thing that changes here, through the remark view, for a followed user only; a saved remark
// is announced as "setremark". An empty usercode shows the current user's own profile.
class GXProfileController final : public GXController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString usercode READ usercode WRITE setUsercode)
public:
    static constexpr double kHeaderRowHeight = 102;
    static constexpr double kRowHeight = 50;
    static constexpr double kTextWidth = 238;
    static constexpr double kTextFont = 14;

    explicit GXProfileController(QObject* parent = nullptr);
    ~GXProfileController() override;

    QString usercode() const { return _usercode; }
    void setUsercode(const QString& code) { _usercode = code; }
    const GXUserInfo& userInfo() const { return _userInfo; }
    pf::TableView* table() const { return _table; }
    GXRemarkView* remarkView() const { return _remarkView; }

    void loadDataFormServer();
    void loadImages();
    // "设置备注": the remark view for a followed user, else a toast.
    void setRemark();
    // The edit button (followed users with a remark only): the remark view.
    void editRemark();
    // The remark view's answer.
    void remarkSaved(bool success, const QString& remark);
    // Height of the certification or signature row for its text.
    static double heightForText(const QString& text);
    // What row (section, row) of sections 3 and 4 shows: its title and value.
    QPair<QString, QString> fieldAt(int section, int row) const;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::TableViewCell* cellBasic();
    pf::TableViewCell* cellText(const QString& identifier, const QString& title, const QString& text);
    void openRemarkView();

    QString _usercode;
    GXUserInfo _userInfo;
    QPointer<pf::TableView> _table;
    QPointer<GXRemarkView> _remarkView;
    QPointer<QObject> _avatarLoad;
    bool _progressShown = false;
};
