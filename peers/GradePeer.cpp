/*
 * Answers two JSON lists and two HTML help pages on an HttpTestServer. The constructor fills the
 * lists through entry(), and install() copies them and the fault into the handlers, which
 * therefore do not need the GradePeer afterwards.
 */
#include "peers/GradePeer.h"

#include <QJsonObject>

namespace peers {

QJsonObject GradePeer::entry(const QString& name, const QString& desc, const QString& obtain,
                             const QString& url) {
    QJsonObject object;
    if (!name.isEmpty()) object.insert("name", name);
    if (!desc.isEmpty()) object.insert("desc", desc);
    if (!obtain.isEmpty()) object.insert("descGetmethod", obtain);
    if (!url.isEmpty()) object.insert("url", url);
    return object;
}

GradePeer::GradePeer() {
    // The fourth medal gives no way of obtaining it, so its object has no "descGetmethod" key at
    // all.
    _medals = QJsonArray{entry("新人", "第一次登录", "完成注册并登录"),
                         entry("话痨", "发表评论满100条", "多多评论"),
                         entry("摄影师", "上传照片满20张", "上传照片墙"), entry("达人", "获得达人称号"),
                         entry("元老", "注册满一年", "坚持使用")};
    _certifications =
        QJsonArray{entry("官方认证", "学校官方机构", "由学校提交申请"),
                   entry("社团认证", "校内注册社团", "社团负责人申请"), entry("名人认证", "校内知名人士")};
}

void GradePeer::install(HttpTestServer& server) const {
    const auto fault = _fault;
    const QJsonArray medals = _medals;
    const QJsonArray kinds = _certifications;
    server.handle("GET", kMedalIntro, [fault, medals](const HttpTestServer::Request&) {
        return fault ? *fault : HttpTestServer::Reply::ok(QJsonObject{{"list", medals}});
    });
    server.handle("GET", kCertifyIntro, [fault, kinds](const HttpTestServer::Request&) {
        return fault ? *fault : HttpTestServer::Reply::ok(QJsonObject{{"certifyList", kinds}});
    });
    const auto page = [](const char* title, const char* body) {
        // arg() with two texts fills both places in one pass, so a "%1" in the title would stay
        // text. toUtf8() has to match the charset named below.
        return HttpTestServer::Reply::raw(
            QStringLiteral("<html><head><title>%1</title></head><body><p>%2</p></body></html>")
                .arg(QString::fromUtf8(title), QString::fromUtf8(body))
                .toUtf8(),
            "text/html; charset=utf-8");
    };
    // Fixed replies: a fault set on the peer does not reach them.
    server.reply("GET", kGradeHelp, page("等级说明", "积分越多，等级越高。"));
    server.reply("GET", kPointHelp, page("获取积分", "登录、发帖、评论都可以获得积分。"));
}

}  // namespace peers
