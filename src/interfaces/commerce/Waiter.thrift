// The waiters of a takeaway shop, as a shop's detail record lists them.
namespace cpp Waiter

struct TWaiter {
  1: i64 waiterId = 0,
  2: i64 userId = 0,
  3: string name,
  4: i64 avatar = 0,
  5: string im,
}
