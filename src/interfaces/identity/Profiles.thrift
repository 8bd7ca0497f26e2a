// The department-profile service: the profile index, profile pages with their images, the
// department list and a department's information text.
namespace cpp Profiles

include "Type.thrift"
include "Standard.thrift"

// Enumerations whose members the server defines; they travel as i32.
typedef i32 TProfilesType
typedef i32 TProfilesStatus

struct TProfilesImage {
  1: i64 fileId,
  2: string description,
}

struct TProfiles {
  1: list<TProfilesImage> images,
  2: string content,
}

struct TProfilesIndexField {
  1: i64 fileId,
  2: string name,
  3: string title,
  4: TProfilesType type,
  5: TProfilesStatus status,
}

struct TProfilesIndex {
  1: i64 fileId,
  2: list<TProfilesIndexField> fields,
}

service OProfilesService {
  TProfilesIndex index() throws (1: Type.TZulException ex),
  TProfiles getProfiles(1: TProfilesType type) throws (1: Type.TZulException ex),
  list<Standard.TDepartment> queryDepartments() throws (1: Type.TZulException ex),
  string getDepartmentInfo(1: i64 departmentId) throws (1: Type.TZulException ex),
}
