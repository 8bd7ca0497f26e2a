// The shop's view of a user: the author shown beside a goods or shop comment, with avatar,
// nickname, department and certifications.
namespace cpp Ecom

include "../identity/Identity.thrift"

struct TEcomUser {
  1: i64 id = 0,
  2: string idsNo,
  3: string nickname,
  4: string realname,
  5: i16 rank = 0,
  6: i64 avatar = 0,
  7: Identity.TGender gender,
  8: string departmentName,
  9: list<Identity.TUserCert> userCerts,
}
