/*
 * Judges what is typed in the account forms, without touching a widget or the network. The submit
 * checks stop at their first failure, so the order of the lines decides which toast is shown. The
 * typing filter is a separate and looser gate: it lets a registration password grow to 15 units,
 * while the submit check takes 12 at most. Nothing is kept between calls but the compiled
 * patterns.
 */
#include "account/AccountChecks.h"

#include "users/Nickname.h"

#include <QRegularExpression>

bool AccountChecks::containsEmail(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("\\b([a-zA-Z0-9%_.+\\-]+)@([a-zA-Z0-9.\\-]+?\\.[a-zA-Z]{2,6})\\b"));
    return pattern.match(text).hasMatch();
}

QString AccountChecks::improveForm(const QString& email, const QString& password) {
    static const QRegularExpression passwordPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]{6,12}")));
    if (email.isEmpty()) return QStringLiteral("请输入邮箱");
    if (password.isEmpty()) return QStringLiteral("请输入密码");
    if (email.contains(u' ')) return QStringLiteral("您输入的邮箱格式不正确");
    if (!containsEmail(email)) return QStringLiteral("您输入的邮箱格式不正确");
    if (password.size() < 6) return QStringLiteral("密码长度太短，最少需要输入6个字符");
    if (password.size() > 12) return QStringLiteral("密码长度太长，最多只能输入12个字符");
    // The length is settled by now, so a miss here can only mean a character other than a letter
    // or digit.
    if (!passwordPattern.match(password).hasMatch()) return QStringLiteral("密码仅支持英文大小写和数字");
    return QString();
}

QString AccountChecks::retrievalAddress(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("请输入邮箱");
    if (!containsEmail(text)) return QStringLiteral("请输入正确的邮箱格式");
    return QString();
}

namespace {
constexpr int kRegisterEmailTypingLimit = 41;
constexpr int kRegisterPasswordTypingLimit = 16;
constexpr const char* kMailDomains[] = {"qq.com",      "163.com",      "126.com",  "sina.com",
                                        "hotmail.com", "yahoo.com.cn", "gmail.com"};
}  // namespace

bool AccountChecks::hasDepartment(const QVariant& departmentCode) {
    if (!departmentCode.isValid() || departmentCode.isNull()) return false;
    // Text that is no integer converts to 0 and counts as no department; " 12 " is trimmed and
    // counts as one.
    return departmentCode.toString().trimmed().toLongLong() != 0;
}

QString AccountChecks::registrationForm(const QString& email, const QString& password,
                                        const QVariant& departmentCode, const QString& year, bool agreed,
                                        const QString& appName) {
    static const QRegularExpression passwordPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]{6,12}")));
    if (email.isEmpty() || password.isEmpty()) return QStringLiteral("请完善您的注册信息");
    if (email.contains(u' ') || !containsEmail(email)) return QStringLiteral("您输入的邮箱格式不正确");
    if (password.size() < 6) return QStringLiteral("密码长度太短，最少需要输入6个字符");
    if (password.size() > 12) return QStringLiteral("密码长度太长，最多只能输入12个字符");
    if (!passwordPattern.match(password).hasMatch()) return QStringLiteral("密码仅支持英文大小写和数字");
    if (!hasDepartment(departmentCode)) return QStringLiteral("请选择学院");
    if (year.isEmpty()) return QStringLiteral("请选择你的入学年份");
    if (!agreed) return QStringLiteral("请确认已阅读并同意《%1注册协议》").arg(appName);
    return QString();
}

bool AccountChecks::registrationEditAllowed(RegistrationField field, int currentLength, int replacedLength,
                                            const QString& replacement) {
    // Deletions pass ahead of the limits, so a text that is already too long can still be
    // shortened.
    if (replacement.isEmpty()) return true;
    // Replacing 3 of 40 units with 3 others gives 40, below the e-mail limit of 41; one unit more
    // gives 41 and is refused.
    const int after = currentLength - replacedLength + int(replacement.size());
    switch (field) {
        case RegistrationField::Email:
            return after < kRegisterEmailTypingLimit;
        case RegistrationField::Password: {
            static const QRegularExpression letterOrDigit(QStringLiteral("[a-zA-Z0-9]"));
            // One letter or digit anywhere is enough: a pasted "a!" passes here and is left to
            // registrationForm to refuse.
            if (!letterOrDigit.match(replacement).hasMatch()) return false;
            return after < kRegisterPasswordTypingLimit;
        }
        case RegistrationField::Other:
            break;
    }
    return true;
}

QStringList AccountChecks::emailSuggestions(const QString& typed) {
    QStringList list;
    for (const char* domain : kMailDomains) list << typed + u'@' + QString::fromLatin1(domain);
    return list;
}

bool AccountChecks::registrationLeaveAsks(const QString& email, const QString& password,
                                          const QVariant& departmentCode) {
    // The entry year and the agreement box do not count as input worth asking about.
    return email.size() >= 2 || password.size() >= 2 || hasDepartment(departmentCode);
}

QString AccountChecks::completionNickname(const QString& nickname) {
    if (nickname.isEmpty()) return QString();
    return Nickname::refusal(nickname, Nickname::Road::Completion);
}
