// School-standard records: regions, schools, departments and specialties, nested upward.
namespace cpp Standard

struct TRegion {
  1: i64 id = 0,
  2: i64 pid = 0,
  3: string code,
  4: string name,
  5: string description,
}

struct TSchool {
  1: i64 id = 0,
  2: string code,
  3: string name,
  4: TRegion region,
  5: string homeUrl,
}

struct TDepartment {
  1: i64 id = 0,
  2: i64 pid = 0,
  3: TSchool school,
  4: string code,
  5: string name,
  6: string homeUrl,
  7: string description,
}

struct TSpecialty {
  1: i64 id = 0,
  2: string std,
  3: string code,
  4: string name,
  5: TDepartment department,
  6: string description,
}
