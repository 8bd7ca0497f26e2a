#pragma once

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "userrows/CellForUserCenter.h"

#include <QPointer>

// A row of the settings list: its title and, after the title, the new-version badge.
class CellForUserCenterSettings final : public CellForUserCenter {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "settingCell";
    explicit CellForUserCenterSettings(QWidget* parent = nullptr);

    pf::Label* labTitle() const { return _labTitle; }
    pf::ImageView* ivNew() const { return _ivNew; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::Label> _labTitle;
    QPointer<pf::ImageView> _ivNew;
};
