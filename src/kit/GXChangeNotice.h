#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

// A change the student made, told to every screen that shows what it changed, as a typed value on
// the default notification centre. A change type names its notice and reads and writes its user
// information:
//
//     struct GXPostRemoved {
//         static inline const QString kNotice = QStringLiteral("postremoved");
//         QString postId;
//         QVariantMap toInfo() const;
//         static GXPostRemoved fromInfo(const QVariantMap& info);
//     };
//
// A screen hears a change for as long as it lives: the owner ends the registration when it is
// destroyed, so a screen never removes it itself. Delivery is synchronous, on the posting thread,
// in registration order; the screen that made the change hears it too, so an observer applies a
// change only where what it shows still differs.
template <typename Change>
class GXChangeNotice final {
public:
    static void post(const Change& change) {
        pf::NotificationCenter::defaultCenter().postNotificationName(Change::kNotice, nullptr,
                                                                     change.toInfo());
    }
    static void observe(QObject* owner, std::function<void(const Change&)> heard) {
        pf::NotificationCenter::defaultCenter().addObserver(
            owner, Change::kNotice, [heard = std::move(heard)](const pf::Notification& notice) {
                heard(Change::fromInfo(notice.userInfo));
            });
    }
};
