#pragma once

#include <QString>

namespace pf {
class NavigationController;
}

// The link of a live event's programme item: 1 post, 2 activity, 3 subject, 4 album, 5 circle,
// 6 user (the own centre for the current user), 7 live event, 9 web page; any other type opens
// nothing. Answers the class it pushed (empty: none).
namespace DirectJump {

QString open(pf::NavigationController* nav, const QString& type, const QString& value);
// The current user's code opens the user centre with its back button; another the user's page.
QString openUser(pf::NavigationController* nav, const QString& code);

}  // namespace DirectJump
