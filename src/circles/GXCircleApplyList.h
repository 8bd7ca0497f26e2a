#pragma once

#include "circlemodels/GXCircleApplyModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// The pending applications of a circle, without widgets. Handled applications are taken out by the
// applicant's code, so a reply that comes after other rows moved removes the right one.
class GXCircleApplyList final {
public:
    // The rows of the reply's "list"; anything else gives none.
    static QList<std::shared_ptr<GXCircleApplyModel>> applicationsFromData(const QVariant& data);
    // The circle's pending count after one application was handled: never below 0.
    static int pendingAfterHandled(int current) { return current > 1 ? current - 1 : 0; }
    // "全部同意" is offered for two applications or more.
    bool offersAgreeAll() const { return _applications.size() >= 2; }

    void setApplications(QList<std::shared_ptr<GXCircleApplyModel>> applications) {
        _applications = std::move(applications);
    }
    const QList<std::shared_ptr<GXCircleApplyModel>>& applications() const { return _applications; }
    // The row of the applicant now, or -1.
    qsizetype indexOfCode(const QString& code) const;
    bool removeCode(const QString& code);
    void clear() { _applications.clear(); }

private:
    QList<std::shared_ptr<GXCircleApplyModel>> _applications;
};
