// Start-up as a student meets it: the application and a bare Qt window program (one CJK label,
// 320 x 568) started as whole processes, alternately, 7 times each, on the offscreen platform. Each
// writes the moment of its first painted frame (CAMPUS_FIRST_FRAME: the real-time clock, as text;
// no picture is encoded) and quits. Reported per case: the median wall time from the spawn to that
// frame, the median peak resident memory and CPU time (user and system, to the exit) of the child,
// with the ratios to the bare window. Both times move with the machine's load: compare figures of
// one run.
//
// Cases: a fresh home (the login chooser follows the splash) and a stored demo login (the tabs and
// the automatic login; the local peers are started for it).
//
// Usage: build/bench/campus_bench process_start [runs] [baseline]
// A baseline is another build of the application (a copy of src/app/campus beside it, so that it
// finds the same resources, and writes CAMPUS_FIRST_FRAME): it runs in the same alternation and gets a line
// of its own, for a before/after pair measured under the same load.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include "Benches.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {
namespace CAMPUS_TEST_FILE {

struct Sample {
    double wallMs = 0;
    double peakMiB = 0;
    double cpuMs = 0;  // user and system time of the whole process (to its exit)
    bool ok = false;
};

double realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs program with the environment plus extra; the frame's time is the one the child writes to
// frameFile right after its first paint.
Sample runOnce(const std::string& program, const std::vector<std::string>& extra,
               const std::string& frameFile) {
    Sample sample;
    ::unlink(frameFile.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& e : extra) env.push_back(e);
    env.push_back("CAMPUS_FIRST_FRAME=" + frameFile);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = realtimeNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return sample;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    double frame = 0;
    if (FILE* file = std::fopen(frameFile.c_str(), "r")) {
        long long ns = 0;
        if (std::fscanf(file, "%lld", &ns) == 1) frame = double(ns);
        std::fclose(file);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || frame <= start) {
        std::fprintf(stderr, "%s wrote no frame time (status %d)\n", program.c_str(), status);
        return sample;
    }
    sample.wallMs = (frame - start) / 1e6;
    sample.peakMiB = double(usage.ru_maxrss) / 1024.0;
    sample.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    sample.ok = true;
    return sample;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool portOpen(quint16 port) {
    QProcess probe;
    probe.start("bash", {"-c", QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1").arg(port)});
    probe.waitForFinished(2000);
    return probe.exitCode() == 0;
}

// Stores the demo login in a home, as the application does after a login.
void storeLogin(const QString& peers, const QString& home) {
    QProcess store;
    QProcessEnvironment storeEnv = QProcessEnvironment::systemEnvironment();
    storeEnv.insert("HOME", home);
    storeEnv.insert("XDG_DATA_HOME", home + "/data");
    storeEnv.insert("XDG_CONFIG_HOME", home + "/config");
    store.setProcessEnvironment(storeEnv);
    store.start(peers, {"--store-login", "student1"});
    store.waitForFinished(30000);
}

int run(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString dir = QCoreApplication::applicationDirPath();
    const std::string app = QDir(dir).filePath("../src/app/campus").toStdString();
    const std::string bare = QDir(dir).filePath("bare_window").toStdString();
    const std::string baseline =
        argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath().toStdString()
                 : std::string();
    const QString peers = QDir(dir).filePath("../peers/campus-peers");

    QTemporaryDir scratch;
    const std::string frameFile = scratch.filePath("first-frame").toStdString();
    const std::vector<std::string> common = {"QT_QPA_PLATFORM=offscreen", "CAMPUS_NO_SOUND=1"};

    // The stored login needs the local peers for its automatic login (started unless running).
    QProcess peersProcess;
    if (!(portOpen(18080) && portOpen(18090))) {
        peersProcess.setProgram(peers);
        peersProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peersProcess.setStandardOutputFile(QProcess::nullDevice());
        peersProcess.start();
        for (int i = 0; i < 100 && !(portOpen(18080) && portOpen(18090)); ++i) QThread::msleep(100);
    }

    std::printf("%-14s %-6s %12s %12s %8s %8s %10s %8s\n", "case", "runs", "wall ms", "peak MiB", "wall x",
                "mem x", "cpu ms", "cpu x");
    for (const bool storedLogin : {false, true}) {
        std::vector<double> appWall, appMem, appCpu, bareWall, bareMem, bareCpu, baseWall, baseMem, baseCpu;
        for (int i = 0; i < runs; ++i) {
            // A home of its own each run: the fresh case starts from nothing, the stored case from
            // a stored demo login.
            QTemporaryDir home;
            const std::string h = home.path().toStdString();
            std::vector<std::string> env = common;
            env.insert(env.end(),
                       {"HOME=" + h, "XDG_DATA_HOME=" + h + "/data", "XDG_CONFIG_HOME=" + h + "/config"});
            if (storedLogin) storeLogin(peers, home.path());
            // The baseline takes turns with the application for the first place: the program
            // started first in a round was measured some 10 % faster, the same build in both.
            const auto runBaseline = [&]() -> bool {
                QTemporaryDir baseHome;
                std::vector<std::string> baseEnv = common;
                if (storedLogin) storeLogin(peers, baseHome.path());
                const std::string bh = baseHome.path().toStdString();
                baseEnv.insert(baseEnv.end(), {"HOME=" + bh, "XDG_DATA_HOME=" + bh + "/data",
                                               "XDG_CONFIG_HOME=" + bh + "/config"});
                const Sample c = runOnce(baseline, baseEnv, frameFile);
                if (!c.ok) return false;
                baseWall.push_back(c.wallMs);
                baseMem.push_back(c.peakMiB);
                baseCpu.push_back(c.cpuMs);
                return true;
            };
            const bool baselineFirst = i % 2 == 0;
            if (!baseline.empty() && baselineFirst && !runBaseline()) return 1;
            // The application and the bare window take turns for the first place as well.
            Sample a, b;
            if (i % 2 == 0) {
                a = runOnce(app, env, frameFile);
                b = runOnce(bare, env, frameFile);
            } else {
                b = runOnce(bare, env, frameFile);
                a = runOnce(app, env, frameFile);
            }
            if (!baseline.empty() && !baselineFirst && !runBaseline()) return 1;
            if (!a.ok || !b.ok) return 1;
            appWall.push_back(a.wallMs);
            appMem.push_back(a.peakMiB);
            appCpu.push_back(a.cpuMs);
            bareWall.push_back(b.wallMs);
            bareMem.push_back(b.peakMiB);
            bareCpu.push_back(b.cpuMs);
        }
        const char* name = storedLogin ? "stored login" : "fresh home";
        const double aw = median(appWall), am = median(appMem), ac = median(appCpu);
        const double bw = median(bareWall), bm = median(bareMem), bc = median(bareCpu);
        std::printf("%-14s %-6d %12.1f %12.1f %8s %8s %10.1f\n", "bare window", runs, bw, bm, "", "", bc);
        if (!baseline.empty()) {
            const double cw = median(baseWall), cm = median(baseMem), cc = median(baseCpu);
            std::printf("%-14s %-6d %12.1f %12.1f %8.2f %8.2f %10.1f %8.2f   (baseline: %s)\n", name, runs,
                        cw, cm, cw / bw, cm / bm, cc, cc / bc, baseline.c_str());
        }
        std::printf("%-14s %-6d %12.1f %12.1f %8.2f %8.2f %10.1f %8.2f   (targets <= 1.50 and <= 1.30)\n",
                    name, runs, aw, am, aw / bw, am / bm, ac, ac / bc);
    }
    if (peersProcess.state() != QProcess::NotRunning) {
        peersProcess.terminate();
        peersProcess.waitForFinished(5000);
    }
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::processStartMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
