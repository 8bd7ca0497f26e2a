#pragma once

#include <QString>

#include <optional>

class GradeDelegate;

// The manager of the score service's calls; it keeps its own copy of the Thrift session token.
class GradeManager final {
public:
    static GradeManager& shareInstance();

    // Not owned; the application delegate from the launch on.
    GradeDelegate* delegate() const { return _delegate; }
    void setDelegate(GradeDelegate* delegate) { _delegate = delegate; }
    // The session token its calls send as "ZUL-ST".
    const std::optional<QString>& zul_st() const { return _zul_st; }
    void setZul_st(const QString& token) { _zul_st = token; }

    void resetForTesting();

private:
    GradeManager() = default;
    GradeDelegate* _delegate = nullptr;
    std::optional<QString> _zul_st;
};
