// The campus identity service: sessions, terminals, attributes, accounts, credentials and users.
// It lives beside Identity.thrift in the same module because its signatures need the session
// records, which themselves carry identity records.
namespace cpp Identity

include "Type.thrift"
include "Identity.thrift"
include "Session.thrift"

// Validity of a session as validateSession answers it; 0 is a valid session.
typedef i32 TSessionValidity

service OIdentityService {
  string createGuestSession(1: i64 ttl) throws (1: Type.TZulException ex),
  string login(1: Identity.TCredential credential, 2: i64 ttl) throws (1: Type.TZulException ex),
  void logout() throws (1: Type.TZulException ex),
  TSessionValidity validateSession() throws (1: Type.TZulException ex),
  void logSessionTerminal(1: Session.TTerminalEnvironment terminalEnv) throws (1: Type.TZulException ex),
  Session.TSession getSession(1: Session.TSessionDataOptions options) throws (1: Type.TZulException ex),
  map<string, string> getSessionAttributes(1: set<string> keys) throws (1: Type.TZulException ex),
  void setSessionAttributes(1: map<string, string> attributes) throws (1: Type.TZulException ex),
  void removeSessionAttributes(1: set<string> keys) throws (1: Type.TZulException ex),
  oneway void hitSession(),
  string registerAccount(1: Identity.TAccount account) throws (1: Type.TZulException ex),
  string registerDefaultAccount(1: Identity.TCredential credential) throws (1: Type.TZulException ex),
  void updateAccountPassword(1: string oldPassword, 2: string newPassword) throws (1: Type.TZulException ex),
  map<i32, Identity.TCredential> listCredentials() throws (1: Type.TZulException ex),
  void sendCredentialVerifyCode(1: Identity.TCredential credential, 2: i32 ttl) throws (1: Type.TZulException ex),
  i64 createCredential(1: Identity.TCredential credential) throws (1: Type.TZulException ex),
  void removeCredential(1: Identity.TCredential credential) throws (1: Type.TZulException ex),
  void renameCredential(1: Identity.TCredential credential, 2: string newName) throws (1: Type.TZulException ex),
  void updateCredentialToken(1: Identity.TCredential credential) throws (1: Type.TZulException ex),
  bool isCredentialExists(1: Identity.TCredential credential) throws (1: Type.TZulException ex),
  Identity.TUser getUser(1: Identity.TUserDataOptions options) throws (1: Type.TZulException ex),
  Identity.OUser getSimpleUser() throws (1: Type.TZulException ex),
  void updateUser(1: Identity.TUser user, 2: Identity.TUserDataOptions options) throws (1: Type.TZulException ex),
  void updateSimpleUser(1: Identity.OUser user) throws (1: Type.TZulException ex),
  map<string, string> getUserAttributes(1: set<string> keys) throws (1: Type.TZulException ex),
  void setUserAttributes(1: map<string, string> attributes) throws (1: Type.TZulException ex),
  void removeUserAttributes(1: set<string> keys) throws (1: Type.TZulException ex),
  bool isNickNameExists(1: i64 uid, 2: string nickName) throws (1: Type.TZulException ex),
}
