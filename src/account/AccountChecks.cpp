#include "account/AccountChecks.h"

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
    if (!passwordPattern.match(password).hasMatch()) return QStringLiteral("密码仅支持英文大小写和数字");
    return QString();
}

QString AccountChecks::retrievalAddress(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("请输入邮箱");
    if (!containsEmail(text)) return QStringLiteral("请输入正确的邮箱格式");
    return QString();
}
