#pragma once

#include "platform/TableViewCell.h"
#include "usercenter/GXMedal.h"

#include <QFont>

#include <optional>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row of a medal or a kind of certification: icon, bold name, description and, when given,
// how it is obtained.
class CellMedal final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellMedal(const QString& reuseIdentifier = QStringLiteral("medalcellid"));

    static double medalIconHeight() { return 47; }
    static QFont nameFont();
    static QFont descFont();
    static QFont obtainDescFont();
    // The row height the medal needs, at least the icon's 47 plus 20.
    static double heightForMedal(const GXMedal& medal);

    const std::optional<GXMedal>& medal() const { return _medal; }
    void setMedal(const GXMedal& medal);
    // Shows the medal's texts and its icon (from the file cache, else downloaded into it).
    void refresh();

    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labObtainDesc() const { return _labObtainDesc; }
    pf::ImageView* ivLine() const { return _ivLine; }

    void layoutSubviews() override;

private:
    std::optional<GXMedal> _medal;
    QObject* _downloadContext = nullptr;
    pf::ImageView* _ivIcon;
    pf::Label* _labName;
    pf::Label* _labDesc;
    pf::Label* _labObtainDesc;
    pf::ImageView* _ivLine;
};
