#include "app/GXSysNotice.h"

#include "app/GXSysNoticeView.h"
#include "platform/UserDefaults.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace {
Q_LOGGING_CATEGORY(lcSysNotice, "campus.app.sysnotice")
}

GXSysNotice& GXSysNotice::sharedInstance() {
    static GXSysNotice* instance = new GXSysNotice();
    return *instance;
}

void GXSysNotice::start() { sharedInstance().startLooping(); }

void GXSysNotice::startLooping() { checkSysNotice(); }

void GXSysNotice::checkSysNotice() {
    _arrSysNotice.clear();
    QString timestamp = pf::UserDefaults::standardUserDefaults().stringForKey(kTimestampKey);
    if (timestamp.isEmpty()) timestamp = QStringLiteral("0");
    if (_request) {
        _request->clearDelegatesAndCancel();
        _request.reset();
    }
    auto request =
        GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::systemNotice() + timestamp), QVariantMap{});
    request->setNeedSessionCheck(false);
    request->setOwner(this);
    GXHTTPRequest* sent = request.get();
    request->setCompletionBlock([this, sent](GXHTTPRequest& r) {
        handleReply(r);
        if (_request.get() == sent) _request.reset();
    });
    request->setFailedBlock([this, sent](GXHTTPRequest& r) {
        qCInfo(lcSysNotice) << "system notice check failed:" << r.error().message;
        if (_request.get() == sent) _request.reset();
    });
    _request = request;
    request->startAsynchronous();
}

void GXSysNotice::handleReply(GXHTTPRequest& request) {
    const auto envelope = request.envelope();
    if (!envelope || !envelope->state()) return;
    const QVariant data = envelope->data();
    if (data.isNull() || data.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap map = data.toMap();
    if (map.value("count").toInt() == 0) return;
    const QVariant list = map.value("list");
    if (list.isNull() || list.typeId() != QMetaType::QVariantList) return;
    for (const QVariant& entry : list.toList()) {
        if (auto notice = SysNotice::sysnoticeFromDictionary(entry)) _arrSysNotice.append(*notice);
    }
    saveTimestamp();
    showAllNotice();
}

void GXSysNotice::saveTimestamp() {
    if (_arrSysNotice.isEmpty()) return;
    const QString timestamp = _arrSysNotice.last().timestamp();
    if (timestamp.isEmpty()) return;
    pf::UserDefaults::standardUserDefaults().setObject(timestamp, kTimestampKey);
}

void GXSysNotice::showAllNotice() {
    for (const SysNotice& notice : _arrSysNotice) {
        auto* view = new GXSysNoticeView();
        view->setNotice(notice);
        view->setNeedDefault(false);
        view->show();
    }
    _arrSysNotice.clear();
}
