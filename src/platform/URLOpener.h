#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace pf {

// Hands addresses to other applications (browser, telephone, the social platforms' apps).
//
// Only web addresses (http and https) can be opened by default; they go to the desktop's browser
// unless in test mode. Other schemes answer no until an answer is set for them, and are never
// handed to the desktop. Every address asked to open is kept, opened or not.
class URLOpener final {
public:
    static URLOpener& shared();
    // Forgets the recorded addresses and the set answers.
    static void resetForTesting();

    bool canOpenURL(const QUrl& url) const;
    // True when the address was handed on.
    bool openURL(const QUrl& url);

    // Sets whether addresses of scheme (lower case, without ":") can be opened.
    void setCanOpenScheme(const QString& scheme, bool canOpen);
    // The most recent addresses asked to open (at most a thousand), oldest first.
    QList<QUrl> openedURLs() const { return _opened; }

private:
    URLOpener() = default;
    QHash<QString, bool> _answers;
    QList<QUrl> _opened;
};

}  // namespace pf
