#pragma once

#include "kit/GXController.h"

#include <QPointer>
#include <QString>

namespace pf {
class Label;
}

// The page that explains a circle's level: the level introduction the opener passes, a picture and
// the fixed hint about upgrading a full circle.
class GXCircleLevelIntroController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString levelIntro READ levelIntro WRITE setLevelIntro)
public:
    explicit GXCircleLevelIntroController(QObject* parent = nullptr);

    QString levelIntro() const { return _levelIntro; }
    void setLevelIntro(const QString& intro) { _levelIntro = intro; }
    pf::Label* introLabel() const { return _introLabel; }
    pf::Label* footerLabel() const { return _footerLabel; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString _levelIntro;
    QPointer<pf::Label> _introLabel;
    QPointer<pf::Label> _footerLabel;
};
