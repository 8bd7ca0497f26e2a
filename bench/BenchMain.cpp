// The benchmarks in one program: `campus_bench NAME [ARGUMENTS...]` runs the benchmark NAME with
// the arguments that follow its name (those built on Google Benchmark take its --benchmark_...
// options too). Each prints its figures beside its floor's, measured in the same run. One
// benchmark a process: each makes its own application, home and peers. Without a name, or with
// --list, the program prints the benchmarks.
#include "Benches.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

// One row ties the name typed on the command line to the function that runs. main compares only
// name and calls only run; arguments and what serve the printed listing and parse nothing, so a
// changed option must be edited in its row too. The text members are bare pointers, so they need
// storage that outlives the table, as string literals have.
struct Bench {
    const char* name;
    // What it returns becomes the exit status of the process.
    int (*run)(int argc, char** argv);
    // Empty, not null, for a benchmark without arguments: the listing reads its first character.
    const char* arguments;
    const char* what;
};

// The only link from a name to its function: a function declared in Benches.h but without a row
// here cannot be run. Rows are listed in this order, and the search stops at the first match, so a
// second row with the same name would be listed but not reachable.
const Bench kBenches[] = {
    {"activities", bench::activitiesMain, "",
     "the activity list of 10,000 activities beside a plain QListView"},
    {"app_start", bench::appStartMain, "[--benchmark_...]",
     "the application shell's cold start to its first painted main screen, beside a bare Qt window"},
    {"campus_grades", bench::campusGradesMain, "", "all grades of 10,000 scores beside a plain QListView"},
    {"chat", bench::chatMain, "[incoming [N] | stream | exchange]",
     "the chat store and session against raw SQLite inserts and bare gloox clients (CHAT_BENCH_RUNS=n)"},
    {"chat_carry", bench::chatCarryMain, "[megabytes] [runs]",
     "the carry-over of a damaged chat store's rows beside a plain INSERT ... SELECT copy of them"},
    {"chat_history", bench::chatHistoryMain, "[runs]",
     "a conversation of 2,000 messages merged with its history of the same 2,000, beside a raw SQLite update "
     "of the rows' times"},
    {"chat_rules", bench::chatRulesMain, "",
     "2,000 private messages through the chat server with its rules module (the demo's rules, then 1,000 "
     "on a black list) beside the same server without it (CHAT_RULES_RUNS=n)"},
    {"chat_screen", bench::chatScreenMain, "[--benchmark_...]",
     "opening a conversation of 5,000 stored messages beside a plain QListView"},
    {"circle_tab", bench::circleTabMain, "[rows]",
     "the circle tab's recent posts and circle search results beside a plain QListView"},
    {"circles", bench::circlesMain, "",
     "the circle page's 5,000 posts and member management's 5,000 members beside a plain QListView"},
    {"envelope", bench::envelopeMain, "[--benchmark_...]",
     "a large reply read by the envelope reader against a bare JSON parse"},
    {"feed", bench::feedMain, "", "the feed list of 10,000 items beside a plain QListView"},
    {"home_list", bench::homeListMain, "", "the news list of 10,000 items beside a plain QListView"},
    {"order_list", bench::orderListMain, "",
     "the open-orders list of 10,000 orders beside a plain QListView"},
    {"peers_reads", bench::peersReadsMain, "[runs] [repeats]",
     "the demo peers' answers (a launch, the friends' feed, the chat tab, a comment, an answer during a "
     "state write) at the seeded campus and with 50,000 more kept comments and messages"},
    {"peers_record", bench::peersRecordMain, "[runs]",
     "changes a second of the demo peers' campus on a state file at 1,000 and 50,000 kept messages and "
     "comments, beside the same record written once"},
    {"people_tiles", bench::peopleTilesMain, "",
     "the people tiles of 10,000 people beside a plain QListView"},
    {"platform_start", bench::platformStartMain, "[--benchmark_...]",
     "the platform's application to its first painted window, beside a bare Qt window"},
    {"postdetail", bench::postDetailMain, "",
     "the post detail body with 500 comment rows beside a plain QListView"},
    {"process_start", bench::processStartMain, "[runs] [baseline]",
     "the application and a bare Qt window program (bare_window) started as processes"},
    {"shop_page", bench::shopPageMain, "", "a takeaway shop page of 10,000 goods beside a plain QListView"},
    {"text_wrap", bench::textWrapMain, "[runs]",
     "one paragraph of 1,000, 10,000 and 34,000 characters wrapped by the emoji label beside a QTextLayout "
     "of the same text"},
    {"thrift_calls", bench::thriftCallsMain, "",
     "200 Thrift calls in a row: one bare network manager, one a call, and the transport"},
    {"thrift_codec", bench::thriftCodecMain, "[--benchmark_...] [--ratio-only]",
     "a large identity user encoded and decoded by our classes and by Apache's"},
    {"usercenter", bench::userCenterMain, "", "the fans list of 10,000 people beside a plain QListView"},
};

void printBenches(std::FILE* to) {
    std::fprintf(to, "usage: campus_bench NAME [ARGUMENTS...]\n\n");
    // The middle %s is a space only when the row has arguments, so "feed" is printed without a
    // trailing blank and "chat_carry" as "chat_carry [megabytes] [runs]".
    for (const Bench& bench : kBenches)
        std::fprintf(to, "  %s%s%s\n      %s\n", bench.name, *bench.arguments ? " " : "", bench.arguments,
                     bench.what);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int main(int argc, char** argv) {
    using CAMPUS_TEST_FILE::Bench;
    const char* name = argc > 1 ? argv[1] : nullptr;
    // The null test comes first because strcmp must not be given a null pointer.
    if (!name || std::strcmp(name, "--list") == 0 || std::strcmp(name, "--help") == 0) {
        CAMPUS_TEST_FILE::printBenches(stdout);
        // The listing is the same either way, but a script can tell the cases apart: 0 when it was
        // asked for, 2 when the name was left out, as for an unknown name below.
        return name ? 0 : 2;
    }
    for (const Bench& bench : CAMPUS_TEST_FILE::kBenches) {
        if (std::strcmp(bench.name, name) != 0) continue;
        // The benchmark sees the program and the arguments after its name, as its own program did.
        std::vector<char*> arguments{argv[0]};
        // A name was given, so argc is at least 2 and argv + 2 is at most the end of the range;
        // with no further arguments nothing is inserted. For "campus_bench chat_carry 64 3" argc
        // is 4 and the vector becomes the program, "64", "3".
        arguments.insert(arguments.end(), argv + 2, argv + argc);
        // Keeps the rule of main that argv[argc] is null. The terminator is not counted: in the
        // example the vector holds four entries and the benchmark is told 3.
        arguments.push_back(nullptr);
        // The vector stays alive until the benchmark returns, so code that keeps or rearranges the
        // argument array, as QApplication and Google Benchmark do, works on valid memory.
        return bench.run(argc - 1, arguments.data());
    }
    // Reached only when no row matched; the listing goes to stderr here, leaving stdout empty.
    std::fprintf(stderr, "campus_bench: no benchmark named \"%s\"\n\n", name);
    CAMPUS_TEST_FILE::printBenches(stderr);
    return 2;
}
