#pragma once

#include <QString>

#include <optional>

class GradeDelegate;

// The manager of the score service's calls. Its calls send the session state's token.
class GradeManager final {
public:
    static GradeManager& shareInstance();

    // Not owned; the application delegate from the launch on.
    GradeDelegate* delegate() const { return _delegate; }
    void setDelegate(GradeDelegate* delegate) { _delegate = delegate; }
    // The session token its calls send as "ZUL-ST": the session state's, read now.
    std::optional<QString> zul_st() const;

    // The stored grade account, in the user defaults (the password in the keychain); each save
    // synchronises. A null text removes the value.
    static constexpr char kHasUserKey[] = "kUDHasGradeUser";
    static constexpr char kUserNameKey[] = "kUDGradeUserName";
    static constexpr char kPasswordKey[] = "kUDGradeUserPassword";
    static void saveHasUser(bool hasUser);
    static void saveUsername(const QString& name);
    static void savePassword(const QString& password);

    void resetForTesting();

private:
    GradeManager() = default;
    GradeDelegate* _delegate = nullptr;
};
