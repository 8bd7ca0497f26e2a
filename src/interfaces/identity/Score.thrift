// The score service: grade login (with a captcha when the academic system asks for one), the new
// and all grades grouped by school year, a forced refresh and logout.
namespace cpp Score

include "Type.thrift"

struct TScore {
  1: i16 year,
  2: i16 term,
  3: string idsNo,
  4: string uname,
  5: string course,
  6: string result,
  7: string credit,
  8: string courseType,
  9: string domain,
}

struct TYearAndScores {
  1: string year,
  2: list<TScore> scores,
}

struct TScores {
  1: string comment,
  2: string totalCredit,
  3: list<TYearAndScores> yearAndScores,
  4: string avgResult,
}

struct TCaptcha {
  1: string url,
  2: map<string, string> cookies,
}

service OScoreService {
  TScores listNewScores() throws (1: Type.TZulException ex),
  TScores listAllScores() throws (1: Type.TZulException ex),
  TScores refresh() throws (1: Type.TZulException ex),
  TCaptcha requestCaptcha() throws (1: Type.TZulException ex),
  void login(1: string username, 2: string password, 3: string captcha) throws (1: Type.TZulException ex),
  void logout() throws (1: Type.TZulException ex),
}
