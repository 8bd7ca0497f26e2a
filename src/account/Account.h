#pragma once

#include "platform/TextRange.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class WQJSON;

// The signed-in user's account as the account settings page shows it, and the rules of its
// fields.
class Account final {
public:
    QString name;  // "nameUser"
    QString code;  // "codeUser"
    QString mail;  // "mail"
    bool sinaBound = false;
    bool qqBound = false;
    bool renrenBound = false;
    QString schoolCode;
    QString schoolName;
    QUrl urlSchoolLogo;  // only from a non-empty text
    QString flagSchcertify;
    QString flagids;
    bool hasPassword = false;  // "hasPassword" is the text "1"

    // Null for anything that is not a dictionary.
    static std::unique_ptr<Account> accountFromDic(const QVariant& dictionary);

    // Longest e-mail address and password (in UTF-16 units) the fields take.
    static constexpr int kMailMaxLength = 34;
    static constexpr int kPasswordMinLength = 6;
    static constexpr int kPasswordMaxLength = 12;
    // Whether an edit of the e-mail field is taken: deletions always; otherwise the text it
    // leaves must stay within the limit, wherever the insertion happens.
    static bool mailChangeAllowed(const QString& current, pf::TextRange range, const QString& replacement);
    // The message for an e-mail address that may not be saved; empty when it may.
    static QString mailError(const QString& mail);
    // The message for a nickname that may not be saved; empty when it may.
    static QString nicknameError(const QString& name);
    // A password field takes letters and digits only, up to 12, wherever they are inserted.
    static bool passwordChangeAllowed(const QString& current, pf::TextRange range,
                                      const QString& replacement);
    // The message for a password change that may not be sent; empty when it may.
    static QString passwordCommitError(bool hasOld, const QString& oldPassword, const QString& newPassword,
                                       const QString& confirmation);
};
