// The file store's record of one stored file. News items and announcements carry these as their
// attachments; the client opens an attachment by the file's id and titles it by its name.
namespace cpp Fs

include "../identity/Identity.thrift"

// Visibility of a stored file; an enumeration whose members the server defines, sent as i32.
typedef i32 TFileScope

struct TFile {
  1: i64 id = 0,
  2: string bizKey,
  3: string catalog,
  4: string owner,
  5: i32 index = 0,
  6: i64 userId = 0,
  7: string name,
  8: string desc,
  9: i32 size = 0,
  10: i64 updateAt = 0,
  11: map<string, string> meta,
  12: map<string, string> attr,
  13: TFileScope scope,
  14: Identity.TUser user,
}
