/*
 * Appends the text form of single values to a string that the caller owns, so the container
 * templates in the header can build a nested description in one buffer. It also raises the
 * exception for a reply without a result.
 */
#include "interfaces/ThriftCodec.h"

namespace thrift_codec {

namespace {

void appendFormatted(std::string& out, const char* format, auto value) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length that the full text needs even when it was cut, so the count is
    // capped at the 63 characters stored; a negative result appends nothing.
    if (n > 0) out.append(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

}  // namespace

void describe(std::string& out, bool v) { out += v ? '1' : '0'; }

void describe(std::string& out, int8_t v) { appendFormatted(out, "%i", static_cast<int>(v)); }

void describe(std::string& out, int16_t v) { appendFormatted(out, "%hi", v); }

void describe(std::string& out, int32_t v) { appendFormatted(out, "%" PRId32, v); }

void describe(std::string& out, int64_t v) { appendFormatted(out, "%" PRId64, v); }

void describe(std::string& out, double v) {
    // The longest finite value needs 317 characters: a sign, 309 digits, the point and six
    // decimals.
    char buffer[512];  // "%f" of a large double is long
    int n = std::snprintf(buffer, sizeof buffer, "%f", v);
    if (n > 0) out.append(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

void describe(std::string& out, const std::string& v) {
    out += '"';
    out += v;
    out += '"';
}

void describeNull(std::string& out) { out += "(null)"; }

void throwMissingResult(const char* method) {
    throw ::apache::thrift::TApplicationException(::apache::thrift::TApplicationException::MISSING_RESULT,
                                                  std::string(method) + " failed: unknown result");
}

}  // namespace thrift_codec
