// Measures the request engine against the simulated RTU:
//  - the time per exchange of a function-3 read of 8 registers (median of many), on TCP
//    loopback and on a pseudo-terminal opened as a serial port;
//  - the CPU time used by a MandarAlCom call that waits 3 seconds for a silent RTU.
// Usage: bench_link [exchanges]   (default 500)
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
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double medianMs = 0, p90Ms = 0, minMs = 0;
    int failures = 0;
};

Figures exchanges(Comunicador& com, int count)
{
    const QString request = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    const int16_t expected = com.DatosARecibir(request);
    for (int i = 0; i < 10; ++i) // warm-up (connects the socket)
        com.MandarAlCom(request, expected, 1.0, 0);
    std::vector<double> ms;
    Figures f;
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        t.start();
        const QString r = com.MandarAlCom(request, expected, 1.0, 0).toString();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r.size() != expected)
            ++f.failures;
    }
    std::sort(ms.begin(), ms.end());
    f.medianMs = ms[ms.size() / 2];
    f.p90Ms = ms[ms.size() * 9 / 10];
    f.minMs = ms.front();
    return f;
}

void silentWait(Comunicador& com, RtuSimulator& rtu, const char* medium)
{
    const QString request = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    rtu.queueFault(RtuSimulator::Fault::Silence, 1);
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    const QString r = com.MandarAlCom(request, 43, 3.0, 0).toString();
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("%-16s silent RTU, Esperar 3 s: wall %.3f s, CPU %.4f s (%.3f %%)%s\n", medium,
                wall, cpu, 100.0 * cpu / wall, r.isEmpty() ? "" : "  [unexpected reply]");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    QTemporaryDir logs;

    RtuSimulator rtu(1);
    if (!rtu.listenTcp() || !rtu.openPty()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(rtu.lastError()));
        return 1;
    }
    QTemporaryDir map;
    QFile::link(rtu.ptyPath(), QDir(map.path()).filePath(QStringLiteral("com5")));
    PortMap::setFolder(map.path());

    {
        Comunicador com;
        com.setLogFolder(logs.path());
        com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
        rtu.clearRequestLog();
        const Figures f = exchanges(com, count);
        std::printf("%-16s requests seen by the RTU: %d\n", "TCP loopback", int(rtu.requestLog().size()));
        std::printf("%-16s %d exchanges: median %.3f ms, p90 %.3f ms, min %.3f ms, failures %d\n",
                    "TCP loopback", count, f.medianMs, f.p90Ms, f.minMs, f.failures);
        silentWait(com, rtu, "TCP loopback");
    }
    {
        Comunicador com;
        com.setLogFolder(logs.path());
        com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5"));
        const int n = std::min(count, 200);
        rtu.clearRequestLog();
        const Figures f = exchanges(com, n);
        std::printf("%-16s requests seen by the RTU: %d\n", "pseudo-terminal", int(rtu.requestLog().size()));
        std::printf("%-16s %d exchanges: median %.3f ms, p90 %.3f ms, min %.3f ms, failures %d\n",
                    "pseudo-terminal", n, f.medianMs, f.p90Ms, f.minMs, f.failures);
        silentWait(com, rtu, "pseudo-terminal");
    }
    return 0;
}
