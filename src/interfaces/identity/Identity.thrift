// Identity records: the simple and the full user, their parts, credentials, accounts, roles and
// privileges, and the switches that select which parts a reply fills in.
namespace cpp Identity

include "Standard.thrift"

// Enumerations whose members the server defines; they travel as i32.
typedef i32 TGender
typedef i32 TUserType
typedef i32 TUserStatus
typedef i32 TCertType
typedef i32 TCertNature
typedef i32 TCertStatus
typedef i32 TCredentialType
typedef i32 TAccountStatus
typedef i32 TRoleType
typedef i32 TRoleStatus

struct OUser {
  1: i64 id = 0,
  2: string idsNo,
  3: string nickname,
  4: string realname,
  5: string signature,
  6: i16 rank = 0,
  7: i64 avatar = 0,
  8: TGender gender,
  9: i64 enterDate = 0,
  10: string departmentName,
  11: string specialtyName,
  12: string qq,
  13: string email,
  14: i64 birthday = 0,
  15: Standard.TRegion birthRegion,
  16: string domain,
  17: i64 accountId = 0,
  18: TUserStatus status,
}

struct TUserSchool {
  1: i64 uid = 0,
  2: Standard.TSchool school,
  3: i64 enterDate = 0,
  4: Standard.TDepartment department,
  5: string departmentName,
  6: Standard.TSpecialty specialty,
  7: string specialtyName,
  8: string schoolName,
}

struct TUserCert {
  1: i64 id = 0,
  2: i64 uid = 0,
  3: TCertType type,
  4: string no,
  5: i64 img = 0,
}

struct TUserCerts {
  1: i64 uid = 0,
  2: string realname,
  3: TCertNature nature,
  4: list<TUserCert> certs,
  5: TCertStatus status = 0,
}

struct TUserContact {
  1: i64 uid = 0,
  2: Standard.TRegion region,
  3: string address,
  4: string zipcode,
  5: string telephone,
  6: string qq,
  7: string mobile,
  8: string email,
}

struct TUserExtra {
  1: i64 uid = 0,
  2: i64 birthday = 0,
  3: Standard.TRegion birthRegion,
}

struct TUserTime {
  1: i64 uid = 0,
  2: i64 createTime = 0,
  3: i64 creator = 0,
  4: i64 updateTime = 0,
  5: i64 updator = 0,
}

struct TUser {
  1: i64 id = 0,
  2: string nickname,
  3: string signature,
  4: i16 rank = 0,
  5: i64 avatar = 0,
  6: TGender gender,
  7: TUserSchool schoolInfo,
  8: TUserCerts certInfo,
  9: TUserContact contactInfo,
  10: TUserExtra extraInfo,
  11: TUserTime timeInfo,
  12: map<string, string> attributes,
  13: TUserType type,
  14: string idsNo,
  15: string domain,
  16: i64 points = 0,
  17: i64 accountId = 0,
  18: TUserStatus status,
}

struct TUserDataOptions {
  1: bool all = false,
  2: bool school = false,
  3: bool cert = false,
  4: bool contact = false,
  5: bool extra = false,
  6: bool time = false,
  7: bool attribute = false,
}

struct TCredential {
  1: i64 id = 0,
  2: i64 accountId = 0,
  3: TCredentialType type = 0,
  4: string name,
  5: string value,
  6: map<string, string> attributes,
}

struct TAccountTime {
  1: i64 accountId = 0,
  2: i64 createTime = 0,
  3: i64 creator = 0,
  4: i64 updateTime = 0,
  5: i64 updator = 0,
}

struct TPrivilege {
  1: i64 id = 0,
  2: string source,
  3: string owner,
  4: string resource,
  5: set<string> operations,
  6: map<string, string> attributes,
}

struct TRole {
  1: i64 id = 0,
  2: i64 pid = 0,
  3: string code,
  4: string name,
  5: string description,
  6: TRoleType type,
  7: list<TPrivilege> privileges,
  8: TRoleStatus status,
  9: i16 index = 0,
}

struct TAccount {
  1: i64 id = 0,
  2: TUser user,
  3: list<TCredential> credentials,
  4: TAccountStatus status = 0,
  5: TAccountTime timeInfo,
  6: set<TRole> roles,
  7: bool hasPwd,
}

struct TAccountDataOptions {
  1: bool all = false,
  2: TUserDataOptions userDataOptions,
  3: bool credential = false,
  4: bool time = false,
  5: bool role = false,
}
