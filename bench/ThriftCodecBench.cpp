// Encoding and decoding a large identity user (every part filled, 1,000 certificates and 1,000
// attributes) with our generated classes and with Apache's generated classes of the same IDL, in
// one run. Before the timings, both encodings are checked to be the same bytes. After Google
// Benchmark's figures, both sides run in alternating batches (thread CPU time, so other work on the
// machine weighs less) and the ratio lines compare the medians and the best of the batches
// (target <= 1.05).
// `--ratio-only` skips Google Benchmark; the batches are the functions `*Batch`, so an instruction
// count can be taken of them alone (valgrind --tool=callgrind --toggle-collect='*Batch*').
#include "Benches.h"
#include "interfaces/identity/Identity.h"

#include "Identity_types.h"

#include <benchmark/benchmark.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// Apache's classes leave the order of structures in sets to the user (TAccount holds a set<TRole>):
// the peers' types library gives it (peers/ApacheIdentityOrder.cpp).

namespace {
namespace CAMPUS_TEST_FILE {

using ::apache::thrift::protocol::TBinaryProtocol;
using ::apache::thrift::transport::TMemoryBuffer;

// Sets both the certificate count and the attribute count in both builders, so the two sides grow
// together.
constexpr int kEntries = 1000;

std::shared_ptr<StandardTRegion> ourRegion() {
    return StandardTRegion::initWithId0(11, 1, "310000", "Region", "a region");
}

// Must match apacheUser value for value, since run() ends with 1 before any timing when the two
// encodings differ by a byte. The arguments are positional, so a value added or changed here needs
// its named setter there.
std::shared_ptr<IdentityTUser> ourUser() {
    auto school = StandardTSchool::initWithId0(2, "10001", "University", ourRegion(), "http://example.edu");
    auto department = StandardTDepartment::initWithId0(3, 2, school, "CS", "Computing", "http://cs", "dept");
    auto specialty = StandardTSpecialty::initWithId0(4, "std", "0801", "Software", department, "spec");
    // The school goes in here and again through the department. Thrift's binary protocol has no
    // references, so the whole structure is written out at each place, as it is for the copies on
    // Apache's side.
    auto schoolInfo = IdentityTUserSchool::initWithUid(1, school, 1400000000000, department, "Computing",
                                                       specialty, "Software", "University");
    std::vector<std::shared_ptr<IdentityTUserCert>> certs;
    certs.reserve(kEntries);
    // Entry 7, for example, gets id 7, type 7 % 5 = 2, number NO-100007 and image 907. Starting at
    // 100000 keeps every number the same length.
    for (int i = 0; i < kEntries; ++i)
        certs.push_back(
            IdentityTUserCert::initWithId0(i, 1, i % 5, "NO-" + std::to_string(100000 + i), 900 + i));
    auto certInfo = IdentityTUserCerts::initWithUid(1, "Real Name", 2, std::move(certs), 1);
    auto contact = IdentityTUserContact::initWithUid(1, ourRegion(), "1 Road", "200000", "021-555", "10001",
                                                     "13800000000", "a@example.edu");
    auto extra = IdentityTUserExtra::initWithUid(1, 900000000000, ourRegion());
    auto time = IdentityTUserTime::initWithUid(1, 1, 2, 3, 4);
    // The map is ordered by string, so key10 comes before key2. The Apache builder fills the same
    // kind of map, which gives both sides the same order of entries.
    std::map<std::string, std::string> attributes;
    for (int i = 0; i < kEntries; ++i)
        attributes.emplace("key" + std::to_string(i), "value " + std::to_string(i));
    return IdentityTUser::initWithId0(1, "nick", "signature", 3, 77, 2, schoolInfo, certInfo, contact, extra,
                                      time, std::move(attributes), 1, "20140001", "example.edu", 500, 9, 1);
}

// Apache's setters also mark an optional field as present. With plain assignment such a field
// would be left out of the encoding.
Standard::TRegion apacheRegion() {
    Standard::TRegion r;
    r.__set_id(11);
    r.__set_pid(1);
    r.__set_code("310000");
    r.__set_name("Region");
    r.__set_description("a region");
    return r;
}

// Builds from the innermost structure outwards, because each setter copies its argument: a change
// made to school after it is put into department would not reach the department.
Identity::TUser apacheUser() {
    Standard::TSchool school;
    school.__set_id(2);
    school.__set_code("10001");
    school.__set_name("University");
    school.__set_region(apacheRegion());
    school.__set_homeUrl("http://example.edu");
    Standard::TDepartment department;
    department.__set_id(3);
    department.__set_pid(2);
    department.__set_school(school);
    department.__set_code("CS");
    department.__set_name("Computing");
    department.__set_homeUrl("http://cs");
    department.__set_description("dept");
    Standard::TSpecialty specialty;
    specialty.__set_id(4);
    specialty.__set_std("std");
    specialty.__set_code("0801");
    specialty.__set_name("Software");
    specialty.__set_department(department);
    specialty.__set_description("spec");
    Identity::TUserSchool schoolInfo;
    schoolInfo.__set_uid(1);
    schoolInfo.__set_school(school);
    schoolInfo.__set_enterDate(1400000000000);
    schoolInfo.__set_department(department);
    schoolInfo.__set_departmentName("Computing");
    schoolInfo.__set_specialty(specialty);
    schoolInfo.__set_specialtyName("Software");
    schoolInfo.__set_schoolName("University");
    std::vector<Identity::TUserCert> certs(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        certs[i].__set_id(i);
        certs[i].__set_uid(1);
        certs[i].__set_type(i % 5);
        certs[i].__set_no("NO-" + std::to_string(100000 + i));
        certs[i].__set_img(900 + i);
    }
    Identity::TUserCerts certInfo;
    certInfo.__set_uid(1);
    certInfo.__set_realname("Real Name");
    certInfo.__set_nature(2);
    certInfo.__set_certs(certs);
    certInfo.__set_status(1);
    Identity::TUserContact contact;
    contact.__set_uid(1);
    contact.__set_region(apacheRegion());
    contact.__set_address("1 Road");
    contact.__set_zipcode("200000");
    contact.__set_telephone("021-555");
    contact.__set_qq("10001");
    contact.__set_mobile("13800000000");
    contact.__set_email("a@example.edu");
    Identity::TUserExtra extra;
    extra.__set_uid(1);
    extra.__set_birthday(900000000000);
    extra.__set_birthRegion(apacheRegion());
    Identity::TUserTime time;
    time.__set_uid(1);
    time.__set_createTime(1);
    time.__set_creator(2);
    time.__set_updateTime(3);
    time.__set_updator(4);
    std::map<std::string, std::string> attributes;
    for (int i = 0; i < kEntries; ++i)
        attributes.emplace("key" + std::to_string(i), "value " + std::to_string(i));
    Identity::TUser user;
    user.__set_id(1);
    user.__set_nickname("nick");
    user.__set_signature("signature");
    user.__set_rank(3);
    user.__set_avatar(77);
    user.__set_gender(2);
    user.__set_schoolInfo(schoolInfo);
    user.__set_certInfo(certInfo);
    user.__set_contactInfo(contact);
    user.__set_extraInfo(extra);
    user.__set_timeInfo(time);
    user.__set_attributes(attributes);
    user.__set_type(1);
    user.__set_idsNo("20140001");
    user.__set_domain("example.edu");
    user.__set_points(500);
    user.__set_accountId(9);
    user.__set_status(1);
    return user;
}

// The buffer must stay declared before the protocol, whose initializer uses it. It starts with 1
// MiB (1 << 20 bytes) and is kept across calls, so repeated encodings reuse its memory.
struct Codec {
    std::shared_ptr<TMemoryBuffer> buffer = std::make_shared<TMemoryBuffer>(1 << 20);
    // The two zeros mean no limit on string and container sizes. The strict flags concern message
    // headers only, and bare structures are written and read here.
    TBinaryProtocol protocol{buffer, 0, 0, false, true};
};

// Uses a codec of its own and returns a copy of the bytes, which serve both the equality check and
// the input of the decoding runs.
template <class T>
std::string encodeOnce(const T& value) {
    Codec c;
    value.write(&c.protocol);
    return c.buffer->getBufferAsString();
}

template <class Make>
void encodeBench(benchmark::State& state, Make make) {
    // Built once before the loop, so the cost of making the user stays out of the figures.
    const auto value = make();
    Codec c;
    for (auto _ : state) {
        // Rewinds to the start and keeps the memory. Without it each pass would append to the last
        // one and the buffer would keep growing.
        c.buffer->resetBuffer();
        value.write(&c.protocol);
        benchmark::DoNotOptimize(c.buffer->available_read());
    }
}

template <class T>
void decodeBench(benchmark::State& state, const std::string& bytes) {
    Codec c;
    for (auto _ : state) {
        // The buffer reads the caller's bytes in place without copying, so they must outlive the
        // loop; the cast only satisfies the signature. Each read uses the bytes up, hence the
        // reset on every pass.
        c.buffer->resetBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                              static_cast<uint32_t>(bytes.size()));
        // A new value each pass, so building and destroying it count as part of decoding on both
        // sides. A reused value would bring along memory from the pass before.
        T value;
        value.read(&c.protocol);
        benchmark::DoNotOptimize(value);
    }
}

void BM_EncodeOurs(benchmark::State& state) {
    encodeBench(state, [] { return *ourUser(); });
}
void BM_EncodeApache(benchmark::State& state) { encodeBench(state, apacheUser); }
// The temporary string lives until decodeBench returns, which is as long as the buffer points into
// it.
void BM_DecodeOurs(benchmark::State& state) { decodeBench<IdentityTUser>(state, encodeOnce(*ourUser())); }
void BM_DecodeApache(benchmark::State& state) {
    decodeBench<Identity::TUser>(state, encodeOnce(apacheUser()));
}

// The benchmarks of this run, registered when it starts: the program holds the functions of every
// benchmark, and runs only the one it is asked for.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_EncodeOurs", BM_EncodeOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EncodeApache", BM_EncodeApache)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DecodeOurs", BM_DecodeOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DecodeApache", BM_DecodeApache)->Unit(benchmark::kMicrosecond);
}

// ---- alternating batches ----

constexpr int kBatch = 20;
// An odd count leaves a true middle: index 31 / 2 = 15 has 15 batches on either side. Each side
// makes 31 * 20 = 620 calls per direction.
constexpr int kRounds = 31;

// Only differences between two readings on the same thread mean anything. 2 s and 500,000 ns read
// as 2,000,500 microseconds.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Kept out of line so that the function exists under its own name for the profiler's pattern to
// find. The codec comes from the caller, so its allocation is not counted.
template <class T>
[[gnu::noinline]] void encodeBatch(const T& value, Codec& c) {
    for (int i = 0; i < kBatch; ++i) {
        c.buffer->resetBuffer();
        value.write(&c.protocol);
        benchmark::DoNotOptimize(c.buffer->available_read());
    }
}

template <class T>
[[gnu::noinline]] void decodeBatch(const std::string& bytes, Codec& c) {
    for (int i = 0; i < kBatch; ++i) {
        c.buffer->resetBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                              static_cast<uint32_t>(bytes.size()));
        T value;
        value.read(&c.protocol);
        benchmark::DoNotOptimize(value);
    }
}

// Takes a copy, as sorting would reorder the caller's samples. The list must not be empty; with an
// even count the upper middle is taken, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `ours` and `theirs` alternately, kRounds batches each, and prints their medians per call with
// the ratio, then the ratio of their best batches (the one least disturbed by other work on the
// machine).
template <class Ours, class Theirs>
void printRatio(const char* what, Ours ours, Theirs theirs) {
    std::vector<double> a;
    std::vector<double> b;
    for (int round = 0; round < kRounds; ++round) {
        double start = threadCpuMicros();
        ours();
        // The callables must make exactly kBatch calls each: a batch of 30,000 us is reported as
        // 1,500 us a call.
        a.push_back((threadCpuMicros() - start) / kBatch);
        start = threadCpuMicros();
        theirs();
        b.push_back((threadCpuMicros() - start) / kBatch);
    }
    const double oursUs = median(a);
    const double theirsUs = median(b);
    // Divides our fastest batch by Apache's fastest, whichever rounds they fell in. Below 1 means
    // ours was faster.
    const double best = *std::min_element(a.begin(), a.end()) / *std::min_element(b.begin(), b.end());
    std::printf("%s: ours %.1f us, Apache %.1f us, ratio %.3f, best batches %.3f (target <= 1.05)\n", what,
                oursUs, theirsUs, oursUs / theirsUs, best);
}

void printRatios(const std::string& ours, const std::string& apache) {
    const IdentityTUser ourValue = *ourUser();
    const Identity::TUser apacheValue = apacheUser();
    // One codec serves all four batches, and encoding has to come first: decoding points the
    // buffer at outside bytes it does not own, and it cannot be written to after that.
    Codec c;
    printRatio(
        "encode", [&] { encodeBatch(ourValue, c); }, [&] { encodeBatch(apacheValue, c); });
    printRatio(
        "decode", [&] { decodeBatch<IdentityTUser>(ours, c); },
        [&] { decodeBatch<Identity::TUser>(apache, c); });
}

int run(int argc, char** argv) {
    const std::string ours = encodeOnce(*ourUser());
    const std::string apache = encodeOnce(apacheUser());
    std::printf("encoded user: %zu bytes (ours), %zu bytes (Apache), %s\n", ours.size(), apache.size(),
                ours == apache ? "identical" : "DIFFERENT");
    // Timings of different bytes would compare different work, so the run stops here.
    if (ours != apache) return 1;
    // Recognised only as the last argument, and read before Initialize, which takes its own flags
    // out of argv and lowers argc.
    const bool ratioOnly = argc > 1 && std::strcmp(argv[argc - 1], "--ratio-only") == 0;
    if (!ratioOnly) {
        registerBenchmarks();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    printRatios(ours, apache);
    // A ratio above the target is only printed and does not change the exit value.
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::thriftCodecMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
