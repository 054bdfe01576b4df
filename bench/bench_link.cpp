// Measures the request engine against the simulated RTU, on TCP loopback and on a
// pseudo-terminal opened as a serial port:
//  - per exchange of a function-3 read of 8 registers and of 64 registers: the wall time
//    (median, p90, min, mean), the CPU time of the process, the calls of poll/ppoll (each one a
//    turn of the event loop that may block: a wakeup) and the voluntary context switches;
//  - the CPU time used by a MandarAlCom call that waits 3 seconds for a silent RTU.
// The simulator runs in the same thread, so every figure holds its share too (the same on
// both media). The media take turns in five rounds. Usage: bench_link [exchanges]
// (per medium and read size, default 500)
#include "Comunicador.h"
#include "Framing.h"
#include "PortMap.h"
#include "RtuSimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <vector>

namespace {
std::atomic<long> polls{0};
} // namespace

// Every wait of the event loop goes through poll (the loop's own dispatcher) or ppoll (Qt's
// descriptor waits): both are counted, then handed to the C library.
extern "C" int poll(struct pollfd* fds, nfds_t nfds, int timeout)
{
    using Fn = int (*)(struct pollfd*, nfds_t, int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "poll"));
    polls.fetch_add(1, std::memory_order_relaxed);
    return real(fds, nfds, timeout);
}

extern "C" int ppoll(struct pollfd* fds, nfds_t nfds, const struct timespec* timeout,
                     const sigset_t* sigmask)
{
    using Fn = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "ppoll"));
    polls.fetch_add(1, std::memory_order_relaxed);
    return real(fds, nfds, timeout, sigmask);
}

namespace {

struct Usage {
    double cpuSeconds = 0;
    long voluntarySwitches = 0;
    long polls = 0;
};

Usage usageNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    Usage r;
    r.cpuSeconds = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
                   + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    r.voluntarySwitches = u.ru_nvcsw;
    r.polls = polls.load(std::memory_order_relaxed);
    return r;
}

// One series of exchanges: the wall time of each, and the process's usage over the series.
struct Series {
    std::vector<double> ms;
    double cpuMs = 0;    // CPU per exchange
    double polls = 0;    // poll/ppoll calls per exchange
    double switches = 0; // voluntary context switches per exchange
    int failures = 0;
};

Series exchanges(Comunicador& com, int registers, int count)
{
    const QString request = framing::ArmarPaqueteModbus(3, 1, 1000, registers);
    const int16_t expected = com.DatosARecibir(request);
    Series s;
    s.ms.reserve(size_t(count));
    QElapsedTimer t;
    const Usage before = usageNow();
    for (int i = 0; i < count; ++i) {
        t.start();
        const QString r = com.MandarAlCom(request, expected, 1.0, 0).toString();
        s.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r.size() != expected)
            ++s.failures;
    }
    const Usage after = usageNow();
    s.cpuMs = 1000.0 * (after.cpuSeconds - before.cpuSeconds) / count;
    s.polls = double(after.polls - before.polls) / count;
    s.switches = double(after.voluntarySwitches - before.voluntarySwitches) / count;
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The figures of one medium and read size over all rounds: wall times pooled; CPU, poll
// calls and context switches as the median of the rounds (the machine's load drifts).
struct Figures {
    int count = 0;
    double medianMs = 0, p90Ms = 0, minMs = 0, meanMs = 0;
    double cpuMs = 0, polls = 0, switches = 0;
    int failures = 0;
};

Figures summarise(const std::vector<Series>& rounds)
{
    std::vector<double> ms, cpu, polls, switches;
    Figures f;
    for (const Series& s : rounds) {
        ms.insert(ms.end(), s.ms.begin(), s.ms.end());
        cpu.push_back(s.cpuMs);
        polls.push_back(s.polls);
        switches.push_back(s.switches);
        f.failures += s.failures;
    }
    std::sort(ms.begin(), ms.end());
    f.count = int(ms.size());
    f.medianMs = ms[ms.size() / 2];
    f.p90Ms = ms[ms.size() * 9 / 10];
    f.minMs = ms.front();
    double sum = 0;
    for (double x : ms)
        sum += x;
    f.meanMs = sum / double(ms.size());
    f.cpuMs = median(cpu);
    f.polls = median(polls);
    f.switches = median(switches);
    return f;
}

void printHeader()
{
    std::printf("%-16s %5s %9s %7s %7s %7s %7s %8s %10s %8s %5s\n", "medium", "regs",
                "exchanges", "median", "p90", "min", "mean", "CPU", "poll calls", "vol.ctx", "fail");
    std::printf("%-16s %5s %9s %7s %7s %7s %7s %8s %10s %8s %5s\n", "", "", "", "ms", "ms", "ms",
                "ms", "ms/exch", "per exch", "per exch", "");
}

void printRow(const char* medium, int registers, const Figures& f)
{
    std::printf("%-16s %5d %9d %7.3f %7.3f %7.3f %7.3f %8.4f %10.1f %8.1f %5d\n", medium,
                registers, f.count, f.medianMs, f.p90Ms, f.minMs, f.meanMs, f.cpuMs, f.polls,
                f.switches, f.failures);
}

void silentWait(Comunicador& com, RtuSimulator& rtu, const char* medium)
{
    const QString request = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    rtu.queueFault(RtuSimulator::Fault::Silence, 1);
    QElapsedTimer t;
    const double cpu0 = usageNow().cpuSeconds;
    t.start();
    const QString r = com.MandarAlCom(request, 43, 3.0, 0).toString();
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = usageNow().cpuSeconds - cpu0;
    std::printf("%-16s silent RTU, Esperar 3 s: wall %.3f s, CPU %.4f s (%.3f %%)%s\n", medium,
                wall, cpu, 100.0 * cpu / wall, r.isEmpty() ? "" : "  [unexpected reply]");
}

struct Medium {
    const char* name;
    std::unique_ptr<Comunicador> com;
    std::vector<Series> small, large; // 8 and 64 registers, one series per round
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    constexpr int kRounds = 5;
    const int perRound = std::max(2, count / kRounds);
    QTemporaryDir logs;

    RtuSimulator rtu(1);
    if (!rtu.listenTcp() || !rtu.openPty()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(rtu.lastError()));
        return 1;
    }
    QTemporaryDir map;
    QFile::link(rtu.ptyPath(), QDir(map.path()).filePath(QStringLiteral("com5")));
    PortMap::setFolder(map.path());

    Medium tcp{"TCP loopback", std::make_unique<Comunicador>(), {}, {}};
    tcp.com->setLogFolder(logs.path());
    tcp.com->ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
    Medium pty{"pseudo-terminal", std::make_unique<Comunicador>(), {}, {}};
    pty.com->setLogFolder(logs.path());
    pty.com->ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5"));
    Medium* const media[] = {&tcp, &pty};

    for (Medium* m : media) { // warm-up (connects the socket)
        exchanges(*m->com, 8, 10);
        exchanges(*m->com, 64, 10);
    }
    // The media take turns, so that a change of the machine's load touches both alike.
    rtu.clearRequestLog();
    for (int r = 0; r < kRounds; ++r) {
        for (Medium* m : media) {
            m->small.push_back(exchanges(*m->com, 8, perRound));
            m->large.push_back(exchanges(*m->com, 64, perRound));
        }
    }
    const int requestsSeen = rtu.requestCount();
    for (Medium* m : media)
        silentWait(*m->com, rtu, m->name);

    std::printf("\nFunction-3 reads of 8 and 64 registers, %d rounds (requests seen by the RTU: "
                "%d)\n",
                kRounds, requestsSeen);
    printHeader();
    Figures large[2];
    for (int i = 0; i < 2; ++i) {
        printRow(media[i]->name, 8, summarise(media[i]->small));
        large[i] = summarise(media[i]->large);
        printRow(media[i]->name, 64, large[i]);
    }
    if (large[0].cpuMs > 0)
        std::printf("\n64 registers, pseudo-terminal / TCP: CPU per exchange %.2f x, mean wall %.2f x\n",
                    large[1].cpuMs / large[0].cpuMs, large[1].meanMs / large[0].meanMs);
    return 0;
}
