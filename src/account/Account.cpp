/*
 * Builds an account record from a loosely typed dictionary and holds the rules that the account
 * fields and their saving go by. The rules keep no account state and come in two kinds. The
 * "ChangeAllowed" checks judge one edit before it is applied, while the "Error" checks judge
 * finished text and return the message to show. An edit that passes may still leave a text too
 * short or malformed, so the finished text needs its own check.
 */
#include "account/Account.h"

#include "users/GXUser.h"
#include "users/Nickname.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace {

QString accountText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return {};
    return value.toString();
}

// Only the length of the range counts, not its location, and it is clamped to the size of the
// text. With 30 characters, 5 of them replaced by 9, the result is 30 - 5 + 9 = 34, which the
// e-mail limit still admits; 10 new ones give 35 and are refused.
int lengthAfter(const QString& current, pf::TextRange range, const QString& replacement) {
    const int replaced = qBound(0, range.length, int(current.size()));
    return int(current.size()) - replaced + int(replacement.size());
}

}  // namespace

std::unique_ptr<Account> Account::accountFromDic(const QVariant& dictionary) {
    if (dictionary.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dictionary.toMap();
    auto account = std::make_unique<Account>();
    account->name = accountText(map, "nameUser");
    account->code = accountText(map, "codeUser");
    account->mail = accountText(map, "mail");
    account->sinaBound = GXUserValues::boolValue(map.value(QStringLiteral("sinaBound")));
    account->qqBound = GXUserValues::boolValue(map.value(QStringLiteral("qqBound")));
    account->renrenBound = GXUserValues::boolValue(map.value(QStringLiteral("renrenBound")));
    account->schoolCode = accountText(map, "codeSchool");
    account->schoolName = accountText(map, "nameSchool");
    const QVariant logo = map.value(QStringLiteral("logoSchool"));
    if (logo.typeId() == QMetaType::QString && !logo.toString().isEmpty())
        account->urlSchoolLogo = QUrl(logo.toString());
    account->flagSchcertify = accountText(map, "flagSchcertify");
    account->flagids = accountText(map, "flagIds");
    const QVariant hasPassword = map.value(QStringLiteral("hasPassword"));
    // The type is tested as well as the value: a number 1 or a boolean true counts as no password.
    account->hasPassword =
        hasPassword.typeId() == QMetaType::QString && hasPassword.toString() == QLatin1String("1");
    return account;
}

bool Account::mailChangeAllowed(const QString& current, pf::TextRange range, const QString& replacement) {
    if (replacement.isEmpty()) return true;
    return lengthAfter(current, range, replacement) <= kMailMaxLength;
}

QString Account::mailError(const QString& mail) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b([a-zA-Z0-9%_.+\-]+)@([a-zA-Z0-9.\-]+?\.[a-zA-Z]{2,6})\b)"));
    if (mail.isEmpty() || mail.contains(QLatin1Char(' ')) || !pattern.match(mail).hasMatch())
        return QStringLiteral("您输入的邮箱格式不正确。");
    return {};
}

QString Account::nicknameError(const QString& name) {
    return Nickname::refusal(name, Nickname::Road::Settings);
}

bool Account::passwordChangeAllowed(const QString& current, pf::TextRange range, const QString& replacement) {
    // Deletions have to leave here, as the pattern below needs at least one character and would
    // refuse them.
    if (replacement.isEmpty()) return true;
    static const QRegularExpression letterOrDigit(QStringLiteral("^[a-zA-Z0-9]+$"));
    if (!letterOrDigit.match(replacement).hasMatch()) return false;
    return lengthAfter(current, range, replacement) <= kPasswordMaxLength;
}

QString Account::passwordCommitError(bool hasOld, const QString& oldPassword, const QString& newPassword,
                                     const QString& confirmation) {
    const auto outOfRange = [](const QString& text) {
        return text.size() < kPasswordMinLength || text.size() > kPasswordMaxLength;
    };
    // Length comes before equality, so two different entries of 3 characters get the length
    // message. The old password is measured only when there is one. The message spells out 6~12
    // and must change along with the constants.
    if ((hasOld && outOfRange(oldPassword)) || outOfRange(newPassword))
        return QStringLiteral("密码长度不符，长度应为6~12个字符。");
    if (newPassword != confirmation) return QStringLiteral("新密码和确认密码不一致。");
    return {};
}
