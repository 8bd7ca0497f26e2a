// Session records: the terminal and its environment, the session, its times and the switches of a
// session query.
namespace cpp Session

include "Identity.thrift"

// Enumerations whose members the server defines; they travel as i32.
typedef i32 TDeviceType
typedef i32 TOsType
typedef i32 TNetwork
typedef i32 TOperators
typedef i32 TSessionStatus

struct TTerminal {
  1: i64 id = 0,
  2: TDeviceType deviceType,
  3: string deviceModel,
  5: i32 screenX = 0,
  6: i32 screenY = 0,
  7: TOsType osType,
}

struct TTerminalEnvironment {
  1: i64 sid = 0,
  2: TTerminal terminal,
  3: string userAgent,
  5: string osVersion,
  6: string clientVersion,
  7: TNetwork network,
  8: TOperators operators,
  9: string ip,
  10: string imei,
  11: string deviceToken,
  12: double longtitude = 0.0,
  13: double latitude = 0.0,
}

struct TSessionTime {
  1: i64 sid = 0,
  2: i64 createTime = 0,
  3: i64 ttl = 0,
  4: i64 tti = 0,
  5: i64 updateTime = 0,
  6: i64 endTime = 0,
}

struct TSession {
  1: i64 id = 0,
  2: string token,
  3: Identity.TAccount account,
  4: Identity.TCredential loginCredential,
  5: TTerminalEnvironment terminalEnv,
  6: TSessionTime time,
  7: map<string, string> attributes,
  8: TSessionStatus status,
  9: Identity.TUser activeUser,
}

struct TSessionDataOptions {
  1: bool all = false,
  2: Identity.TAccountDataOptions accountDataOptions,
  3: bool credential = false,
  4: bool terminal = false,
  5: bool time = false,
  6: bool attributes = false,
  7: Identity.TUserDataOptions userDataOptions,
}
