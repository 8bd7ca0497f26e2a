// The delivery addresses and receiving persons that a user keeps for takeaway orders, and the
// service that lists, saves and deletes them and sends the code that confirms a new person's
// mobile number. No call names a user: the session of the request decides whose entries they are.
namespace cpp Receiving

include "../identity/Type.thrift"

// address is the school's name, the campus's name and the detail, joined by single spaces.
struct TReceivingAddress {
  1: i64 id = 0,
  2: i64 userId = 0,
  3: i64 schoolId = 0,
  4: i64 campusId = 0,
  5: string address,
}

struct TReceivingPerson {
  1: i64 id = 0,
  2: i64 userId = 0,
  3: string name,
  4: string telephone,
}

struct TAddressPage {
  1: list<TReceivingAddress> items,
  2: i64 total = 0,
}

struct TPersonPage {
  1: list<TReceivingPerson> items,
  2: i64 total = 0,
}

struct TReceivingQuery {
  1: i32 offset = 0,
  2: i32 limit = 0,
  3: i64 shopId,
}

// A new entry is saved with id and userId -1.
service OReceivingService {
  TReceivingAddress getAddress(1: i64 id) throws (1: Type.TZulException ex),
  TReceivingPerson getPerson(1: i64 id) throws (1: Type.TZulException ex),
  TAddressPage getAddressByUser(1: TReceivingQuery query) throws (1: Type.TZulException ex),
  TPersonPage getPersonByUser(1: TReceivingQuery query) throws (1: Type.TZulException ex),
  i64 saveAddress(1: TReceivingAddress address) throws (1: Type.TZulException ex),
  void deleteAddress(1: i64 addressId) throws (1: Type.TZulException ex),
  i64 savePerson(1: TReceivingPerson person, 2: string code) throws (1: Type.TZulException ex),
  void deletePerson(1: i64 personId) throws (1: Type.TZulException ex),
  void sendVerificationCode(1: string mobile) throws (1: Type.TZulException ex),
}
