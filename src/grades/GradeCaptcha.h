#pragma once

#include <QMap>
#include <QString>

// The captcha the academic system asks for: where its picture is and the cookies that go with it.
struct GradeCaptcha {
    QString url;
    QMap<QString, QString> cookies;
};
