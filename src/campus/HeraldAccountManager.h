#pragma once

#include <QString>

// The campus card account of the running count, in the user defaults ("heraldpassword" is one of
// the secret keys kept in the keychain).
class HeraldAccountManager final {
public:
    static constexpr char kNameKey[] = "heraldname";
    static constexpr char kPasswordKey[] = "heraldpassword";

    static QString name();
    static QString password();
    static void getName(QString* name, QString* password);
    static void saveName(const QString& name, const QString& password);
    // Forgets the password only: the card number stays for the next login.
    static void clear();
};
