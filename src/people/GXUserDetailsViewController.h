#pragma once

#include "kit/GXStatisticController.h"

// Another user's home page. An empty screen so far.
class GXUserDetailsViewController : public GXStatisticController {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    explicit GXUserDetailsViewController(QObject* parent = nullptr);

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& userCode) { _userCode = userCode; }

private:
    QString _userCode;
};
