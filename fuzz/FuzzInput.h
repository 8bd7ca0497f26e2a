#pragma once

// Helpers shared by the fuzz targets: the input as Qt bytes and text, and a Qt application made
// once for the targets that need one.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// Makes the core application the Qt parts need (once; offscreen, no plugins loaded).
void ensureApplication();

// Stops the run at once with a message when a property of a parser does not hold (libFuzzer keeps
// the input that did it).
[[noreturn]] void fail(const char* what);

inline void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

// Runs one of several readers on the input: its first two bytes choose the reader, the rest is what
// it reads. Inputs shorter than the choice are passed over.
template <class Readers>
int readWithChosenReader(const Readers& readers, const uint8_t* data, size_t size) {
    if (size < 2 || readers.empty()) return 0;
    const size_t selector = (size_t(data[0]) << 8) | data[1];
    readers[selector % readers.size()](std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    return 0;
}

}  // namespace fuzz
