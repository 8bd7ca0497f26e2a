#pragma once

#include "platform/Label.h"
#include "platform/TextField.h"
#include "userrows/CellForUserCenter.h"

#include <QPointer>

// A row of the profile editor: the field's title and its value in a text field.
class CellForUserCenterEdit final : public CellForUserCenter {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "editCell";
    explicit CellForUserCenterEdit(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));

    pf::Label* lblTitle() const { return _lblTitle; }
    pf::TextField* txtfContent() const { return _txtfContent; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::Label> _lblTitle;
    QPointer<pf::TextField> _txtfContent;
};
