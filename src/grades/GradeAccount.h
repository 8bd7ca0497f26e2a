#pragma once

#include <QString>

// The stored grade account, in the user defaults (the password among their secure keys, so in the
// keychain); each save synchronises. A null text removes the value.
namespace GradeAccount {

inline constexpr char kHasUserKey[] = "kUDHasGradeUser";
inline constexpr char kUserNameKey[] = "kUDGradeUserName";
inline constexpr char kPasswordKey[] = "kUDGradeUserPassword";

bool hasUser();
void saveHasUser(bool hasUser);
QString username();
void saveUsername(const QString& name);
QString password();
void savePassword(const QString& password);
// The grade logout: the flag and the password go, the name stays for the next login.
void exitAndClear();
// The community logout: the whole account goes.
void forget();

}  // namespace GradeAccount
