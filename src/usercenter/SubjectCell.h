#pragma once

#include "platform/TableViewCell.h"
#include "usercenter/UCSujbect.h"

#include <memory>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row of a favourite subject: poster, title, description and the number of comments.
class SubjectCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit SubjectCell(const QString& reuseIdentifier = QStringLiteral("subjectcell"));

    const std::shared_ptr<UCSujbect>& subject() const { return _subject; }
    // Shows the subject; a poster downloaded later goes onto the subject it was asked for.
    void setSubject(const std::shared_ptr<UCSujbect>& subject);

    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labCmtNumber() const { return _labCmtNumber; }

    void layoutSubviews() override;

private:
    void refresh();

    std::shared_ptr<UCSujbect> _subject;
    QObject* _downloadContext = nullptr;
    pf::ImageView* _ivPoster = nullptr;
    pf::Label* _labTitle = nullptr;
    pf::Label* _labDesc = nullptr;
    pf::Label* _labCmtNumber = nullptr;
};
