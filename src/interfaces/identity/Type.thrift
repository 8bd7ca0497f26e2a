// Shared platform types: the platform exception that every service method declares, its stack
// frames, and the small query terms that the query structures of the other modules embed.
namespace cpp Type

// Enumerations whose members the server defines; they travel as i32.
typedef i32 TCompareType
typedef i32 TRangeType

struct TStackTrace {
  1: string className,
  2: string methodName,
  3: string fileName,
  4: i32 lineNumber = 0,
}

exception TZulException {
  1: i32 code,
  2: string msg,
  3: list<TStackTrace> stackTraces,
}

struct TQueryNum {
  1: TCompareType compareType,
  2: i64 value = 0,
}

struct TOrder {
  1: string name,
  2: bool asc = false,
}

struct TRange {
  1: i64 lower = 0,
  2: TRangeType lowerType,
  3: i64 upper = 0,
  4: TRangeType upperType,
}
