// Put before the C library of a program (LD_PRELOAD) by DeadDiskEndTest: a disk that never answers
// the sync of the files whose names start with one of CAMPUS_DEAD_DISK_FILES (comma-separated).
// The thread that syncs one says so once on the standard error ("dead disk: holding the sync of
// <name>") and waits for good; every other sync is the C library's own.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool onTheDeadDisk(int fd, std::string& name) {
    const char* names = std::getenv("CAMPUS_DEAD_DISK_FILES");
    if (!names || !*names) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    if (size <= 0) return false;
    target[size] = '\0';
    const char* slash = std::strrchr(target, '/');
    name = slash ? slash + 1 : target;
    const std::string list = names;
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string prefix = list.substr(from, comma - from);
        if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) return true;
        from = comma + 1;
    }
    return false;
}

[[noreturn]] void holdForGood(const std::string& name) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fprintf(stderr, "dead disk: holding the sync of %s\n", name.c_str());
        std::fflush(stderr);
    }
    for (;;) ::pause();
}

template <class F>
F real(const char* symbol) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" int fsync(int fd) {
    std::string name;
    if (onTheDeadDisk(fd, name)) holdForGood(name);
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    std::string name;
    if (onTheDeadDisk(fd, name)) holdForGood(name);
    static const auto next = real<int (*)(int)>("fdatasync");
    return next(fd);
}
