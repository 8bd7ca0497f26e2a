#pragma once

#include "kit/GXCell.h"

#include <memory>

struct AnnounceItem;
class IconTextView;
namespace pf {
class Label;
class View;
}  // namespace pf

// A row of the announcement list: title (grey once read), summary, online time and views. A row
// whose page came without the detail part shows no time.
class CellAnnouce final : public GXCell {
    Q_OBJECT
public:
    explicit CellAnnouce(const QString& reuseIdentifier = QStringLiteral("annoucecell"));

    const std::shared_ptr<AnnounceItem>& announce() const { return _announce; }
    void setAnnounce(std::shared_ptr<AnnounceItem> announce);

    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }
    IconTextView* viewITTime() const { return _viewITTime; }
    IconTextView* viewITCount() const { return _viewITCount; }

    void layoutSubviews() override;

private:
    pf::Label* _labTitle;
    pf::Label* _labContent;
    IconTextView* _viewITTime;
    IconTextView* _viewITCount;
    pf::View* _viewLine;
    std::shared_ptr<AnnounceItem> _announce;
};
