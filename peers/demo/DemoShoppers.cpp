/*
 * Presents demo people as the users of the commerce services and gives each a head picture
 * numbered by the avatar base plus their user code. One lookup builds such a user from the
 * person's record; signing applies it to the comments and the session user. The heads are copied
 * into the data folder for those same people, then served over HTTP by number. The handler looks
 * the person up again on each request, so the copies serve only as a fallback for them.
 */
#include "demo/DemoShoppers.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace peers::demo {

// Code 10002 gets avatar 7010002, the number the head's file and address use. The rank is not set
// here.
std::optional<Ecom::TEcomUser> shopperOf(int64_t userCode) {
    const auto person = demoPerson(QString::number(userCode));
    if (!person) return std::nullopt;
    Ecom::TEcomUser user;
    user.id = userCode;
    user.nickname = person->name.toStdString();
    user.departmentName = person->department.toStdString();
    user.gender = person->sex;
    user.avatar = kShopperAvatarBase + userCode;
    return user;
}

void signByDemoPeople(BusinessData& data) {
    for (Product::TProductAssessing& assessing : data.assessments) {
        const auto user = shopperOf(assessing.user.id);
        if (!user) continue;
        // The rank is the comment's own, so it is carried across the assignment that replaces the
        // whole user.
        const int16_t rank = assessing.user.rank;
        assessing.user = *user;
        assessing.user.rank = rank;
    }
    if (const auto me = shopperOf(data.userId)) data.shopper = *me;
}

void writeShopperHeads(const BusinessData& data, const QString& dataFolder) {
    const QString folder = dataFolder + "/fs/user-avatar";
    QDir().mkpath(folder);
    // Every student may write a comment: their heads are there from the start.
    std::vector<int64_t> authors{data.userId};
    for (const Account& student : kStudents) authors.push_back(std::atoll(student.userCode));
    for (const Product::TProductAssessing& assessing : data.assessments) authors.push_back(assessing.user.id);
    // Each once: the comments' authors repeat.
    std::sort(authors.begin(), authors.end());
    // unique drops only equal neighbours, so it relies on the sort before it.
    authors.erase(std::unique(authors.begin(), authors.end()), authors.end());
    for (const int64_t code : authors) {
        const auto person = demoPerson(QString::number(code));
        if (!person) continue;
        const QString head = folder + QStringLiteral("/%1").arg(kShopperAvatarBase + code);
        // QFile::copy does not overwrite, so a head left from an earlier start would otherwise
        // stay.
        QFile::remove(head);
        QFile::copy(dataFolder + person->photo, head);
    }
}

void serveShopperHeads(HttpTestServer& http, const QString& dataFolder) {
    static const QString prefix = QStringLiteral("/fs/user-avatar/");
    http.handlePrefix("GET", prefix, [dataFolder](const HttpTestServer::Request& request) {
        // Only a file id names a head: nothing else of the address reaches the folder.
        const QString name = request.path.mid(prefix.size());
        bool ok = false;
        const qint64 id = name.toLongLong(&ok);
        // The number must print back as it was written: "007" reads as 7 and is refused.
        if (!ok || id <= 0 || name != QString::number(id)) return HttpTestServer::Reply::notFound();
        QString file = dataFolder + prefix + name;
        if (const auto person = id > kShopperAvatarBase ? demoPerson(QString::number(id - kShopperAvatarBase))
                                                        : std::nullopt) {
            const QString chosen = QString::fromLatin1(CampusRecord::kPicturePrefix);
            // A chosen head is kept in the campus record under the rest of this path; if it has no
            // bytes there, the copied file answers.
            if (person->photo.startsWith(chosen)) {
                const QByteArray bytes = campusRecord().picture(person->photo.mid(chosen.size()));
                if (!bytes.isEmpty())
                    return HttpTestServer::Reply::raw(
                        bytes, bytes.startsWith("\x89PNG") ? "image/png" : "image/jpeg");
            } else if (!person->photo.contains(QLatin1String(".."))) {
                file = dataFolder + person->photo;
            }
        }
        QFile picture(file);
        if (!picture.open(QIODevice::ReadOnly)) return HttpTestServer::Reply::notFound();
        const QByteArray bytes = picture.readAll();
        // Heads are stored without an extension, so the type comes from the leading bytes.
        return HttpTestServer::Reply::raw(bytes, bytes.startsWith("\x89PNG") ? "image/png" : "image/jpeg");
    });
}

}  // namespace peers::demo
