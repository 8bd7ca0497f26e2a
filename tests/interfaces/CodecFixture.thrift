// Shapes that the campus interfaces do not use yet but the generator must handle: nested
// containers, container and constant defaults, enumerations, unions, service inheritance.
namespace cpp Fixture

include "../../src/interfaces/identity/Type.thrift"

const i32 kLimit = 15
const string kGreeting = "hi"

enum Colour {
  RED = 1,
  GREEN,
  BLUE = 7,
}

typedef list<string> Names

union Choice {
  1: i32 number,
  2: string text,
}

struct Nested {
  1: map<i32, list<string>> byCode,
  2: set<list<i32>> groups,
  3: list<map<string, Type.TOrder>> orders,
  4: Names names = ["a", "b"],
  5: map<string, i64> counts = {"x": 1, "y": 2},
  6: i32 limit = kLimit,
  7: Colour colour = Colour.BLUE,
  8: string greeting = kGreeting,
  9: double ratio = 1.5,
  10: Choice choice,
  11: set<Type.TOrder> orderSet,
}

service OBase {
  i32 ping(1: i32 value) throws (1: Type.TZulException ex),
}

service OFixtureService extends OBase {
  oneway void touch(1: string note),
  Nested echo(1: Nested value) throws (1: Type.TZulException ex, 2: Type.TZulException bex),
}
