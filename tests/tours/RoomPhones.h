#pragma once

// Chat clients of students on the tour peers' chat server, as the room tours use them: each keeps
// what the room relay sent it and the receipts of its own messages.
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <utility>

namespace room_phones {

class RelayPhones {
protected:
    // Logs in a client of each (code, chat key); whether all are online before the deadline.
    bool logIn(const QList<std::pair<QString, QString>>& accounts) {
        peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
        for (const auto& account : accounts) {
            const QString code = account.first;
            const QString& key = account.second;
            auto bot = std::make_unique<peers::ChatRelayBot>(code, key, chat.host());
            bot->setCaCertificates({chat.caCertificatePath()});
            QObject::connect(bot.get(), &peers::ChatRelayBot::bodyReceived,
                             [this, code](const QString& from, const QVariantMap& body) {
                                 if (from == QLatin1String("103")) _heard[code].append(body);
                             });
            QObject::connect(bot.get(), &peers::ChatRelayBot::receiptReceived,
                             [this](const QString& id) { _receipts.insert(id); });
            bot->start(chat.clientPort());
            _bots[code] = std::move(bot);
        }
        return testing_support::spinUntil(
            [&] {
                for (const auto& [code, bot] : _bots)
                    if (!bot->isOnline()) return false;
                return true;
            },
            20000);
    }

    std::map<QString, std::unique_ptr<peers::ChatRelayBot>> _bots;
    QMap<QString, QList<QVariantMap>> _heard;
    QSet<QString> _receipts;
};

}  // namespace room_phones
