// The domain service: schools with their campuses, paged by the shop that serves them.
namespace cpp Domain

include "Type.thrift"

struct TCampus {
  1: i64 campusId = 0,
  2: i64 schoolId = 0,
  3: string name,
}

struct TSchool {
  1: i64 schoolId = 0,
  2: string code,
  3: string name,
  4: list<TCampus> campus,
}

struct TSchoolPage {
  1: list<TSchool> items,
  2: i64 total = 0,
}

struct TSchoolQuery {
  1: i64 shopId = 0,
  2: i32 offset = 0,
  3: i32 limit = 0,
}

service ODomainService {
  TSchoolPage querySchool(1: TSchoolQuery query) throws (1: Type.TZulException ex),
}
