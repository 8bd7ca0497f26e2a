#pragma once

// The benchmarks of `campus_bench`, one function a benchmark (BenchMain.cpp picks one by its first
// argument). Each takes the program's arguments after the benchmark's name (argv[0] is the
// program) and answers the program's exit status.
namespace bench {

int activitiesMain(int argc, char** argv);
int appStartMain(int argc, char** argv);
int campusGradesMain(int argc, char** argv);
int chatMain(int argc, char** argv);
int chatCarryMain(int argc, char** argv);
int chatHistoryMain(int argc, char** argv);
int chatRulesMain(int argc, char** argv);
int chatScreenMain(int argc, char** argv);
int circleTabMain(int argc, char** argv);
int circlesMain(int argc, char** argv);
int envelopeMain(int argc, char** argv);
int feedMain(int argc, char** argv);
int homeListMain(int argc, char** argv);
int orderListMain(int argc, char** argv);
int peersReadsMain(int argc, char** argv);
int peersRecordMain(int argc, char** argv);
int peopleTilesMain(int argc, char** argv);
int platformStartMain(int argc, char** argv);
int postDetailMain(int argc, char** argv);
int processStartMain(int argc, char** argv);
int shopPageMain(int argc, char** argv);
int textWrapMain(int argc, char** argv);
int thriftCallsMain(int argc, char** argv);
int thriftCodecMain(int argc, char** argv);
int userCenterMain(int argc, char** argv);

}  // namespace bench
