// A tiny service for the Thrift test server's tests.
namespace cpp peers_test

exception EchoFault {
  1: i32 code
  2: string msg
}

service Echo {
  string echo(1: string text, 2: i64 id) throws (1: EchoFault fault)
  i32 add(1: i32 a, 2: i32 b)
}
