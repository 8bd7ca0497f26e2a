#pragma once

#include <QString>

#include <iterator>

namespace peers {

// The demo's schoolmates: the user centre's demo knows the first kKnownSchoolmates, other modules
// add more after them. Names and departments come from these tables by index.
inline constexpr int kKnownSchoolmates = 30;
inline constexpr const char* kSchoolmateFamilyNames[] = {"王", "李", "张", "刘", "陈",
                                                         "杨", "赵", "黄", "周", "吴"};
inline constexpr const char* kSchoolmateGivenNames[] = {"子涵", "俊杰", "浩然", "雨桐", "宇轩", "思远"};
// The "codeSex" each given name goes with: a woman's name is never a man's, nor the reverse.
inline constexpr int kSchoolmateGivenNameSexes[] = {2, 1, 1, 2, 1, 1};
static_assert(std::size(kSchoolmateGivenNames) == std::size(kSchoolmateGivenNameSexes));
inline constexpr const char* kSchoolmateDepartments[] = {"计算机学院", "外国语学院", "机械工程学院",
                                                         "经济管理学院"};
inline QString schoolmateCode(int index) { return QString::number(20001 + index); }
inline QString knownSchoolmateName(int index) {
    return QString::fromUtf8(kSchoolmateFamilyNames[index % 10]) +
           QString::fromUtf8(kSchoolmateGivenNames[index % 6]);
}
// "codeSex" of a schoolmate, as their given name goes: every third one (the first among them) is a
// woman.
inline int schoolmateSex(int index) { return kSchoolmateGivenNameSexes[index % 6]; }
// The index of a schoolmate's user code; -1 for anyone else.
inline int schoolmateIndex(const QString& code) {
    bool ok = false;
    const int index = code.toInt(&ok) - 20001;
    return ok && index >= 0 && index < kKnownSchoolmates ? index : -1;
}

// The circles' members: user codes from 20100 on, after the schoolmates. Every module names them
// and tells their sex from here, from the schoolmates' tables but never with a schoolmate's name
// (their family and given names are paired the other way round).
inline constexpr int kFirstCircleMember = 20100;
inline constexpr int kCircleMemberCodes = 900;
inline QString circleMemberCode(int index) { return QString::number(kFirstCircleMember + index); }
inline int circleMemberGivenName(int index) { return (index % 10 + 1 + 2 * (index / 10)) % 6; }
inline QString circleMemberName(int index) {
    return QString::fromUtf8(kSchoolmateFamilyNames[index % 10]) +
           QString::fromUtf8(kSchoolmateGivenNames[circleMemberGivenName(index)]);
}
// "codeSex" of a circle member, as their given name goes.
inline int circleMemberSex(int index) { return kSchoolmateGivenNameSexes[circleMemberGivenName(index)]; }
// The index of a circle member's user code; -1 for anyone else.
inline int circleMemberIndex(const QString& code) {
    bool ok = false;
    const int index = code.toInt(&ok) - kFirstCircleMember;
    return ok && index >= 0 && index < kCircleMemberCodes ? index : -1;
}

class UserCenterPeer;

// The demo's user centre (people, follows, blacklists, remarks), for the modules whose replies
// tell the relations between the demo people. Lives as long as the process.
UserCenterPeer& userCenterDemoPeer();

}  // namespace peers
