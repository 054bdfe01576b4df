// Measures the full-memory read of the data window against the simulated RTU (TCP loopback),
// and the record set's row deletion and search:
//  - for 4000 and 32767 records: the library's historical read (CargarDatosHistoricos), the
//    data window's click-to-filled time for all channels ("&Traer Datos " with "Traer todos
//    los canales", until the list is filled and drawn), and the peak memory of each (every
//    scenario runs in a process of its own, so that its peak is its own);
//  - for record sets of 8192 and 131072 rows: deleting every row one by one, and Find
//    (1000 calls finding the next match one row in 64 apart, and 20 calls scanning from the
//    first row to a match in the last quarter).
// Every read runs once in a fresh process; the figures are the medians of the repetitions.
// Usage: bench_datos [repetitions]   (default 3)
#include "Comunicador.h"
#include "EstadoPrograma.h"
#include "ProgramPaths.h"
#include "Recordset.h"
#include "RtuSimulator.h"
#include "frmDatos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QList<rtusim::RtuRecord> records(int count)
{
    QList<rtusim::RtuRecord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        rtusim::RtuRecord r;
        const int minutes = i * 15;
        const int day = minutes / 1440;
        r.anio = quint8(20 + day / 360);
        r.mes = quint8(1 + (day / 30) % 12);
        r.dia = quint8(1 + day % 30);
        r.hora = quint8((minutes / 60) % 24);
        r.minutos = quint8(minutes % 60);
        r.ea = {qint16(i % 30000), qint16(-(i % 3000)), qint16(i % 700), qint16(i % 32000)};
        list.append(r);
    }
    return list;
}

RecordsetPtr inputs()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(QStringLiteral("ident"), FieldType::VarChar, 20);
    rs->appendField(QStringLiteral("units"), FieldType::VarChar, 20);
    rs->appendField(QStringLiteral("decimales"), FieldType::Integer);
    rs->open();
    const char* names[] = {"Nivel", "Caudal", "Presion", "Temperat."};
    const char* units[] = {"m", "m3/h", "bar", "C"};
    for (int i = 0; i < 4; ++i) {
        rs->addNew();
        rs->setValue(0, QString::fromLatin1(names[i]));
        rs->setValue(1, QString::fromLatin1(units[i]));
        rs->setValue(2, (i + 2) % 4);
    }
    rs->moveFirst();
    return rs;
}

// The library's read of `count` records and, with `window`, a first read, the library's read
// and then the data window's read of them, in this process. Prints "library_s window_s lines
// peak_mb".
int runRead(int count, bool window)
{
    QTemporaryDir folder;
    programpaths::setOverride(folder.path(), QStringLiteral("AdminHv7203"), folder.path());
    RtuSimulator rtu(1);
    if (!rtu.listenTcp()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(rtu.lastError()));
        return 1;
    }
    rtu.setClockRunning(false);
    rtu.setRecords(records(count));
    auto& estado = modRTU::Estado();
    estado.ComIdent = 1;
    estado.Ajustes.writeValue(modRTU::kPuerto, QString::number(rtu.tcpPort()));
    estado.Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"));
    oComunicador().setLogFolder(folder.path());
    oComunicador().ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));

    double library = 0, seconds = 0;
    int lines = 0;
    // Before the window, as the window's own read comes after the first: the connection
    // made and the memory of a first read given back.
    if (window)
        oComunicador().CargarDatosHistoricos(0, 1);
    {
        QElapsedTimer t;
        t.start();
        RecordsetPtr rs = oComunicador().CargarDatosHistoricos(0, 1);
        library = double(t.nsecsElapsed()) / 1e9;
        lines = rs ? rs->recordCount() : 0;
    }
    if (window) {
        frmDatos ventana;
        ventana.CdatosATraer = count;
        ventana.DatosALeer->setText(QStringLiteral("0"));
        ventana.cmd[0]->setEnabled(true);
        ventana.CTodos->setChecked(true);
        ventana.setRecordEAs(inputs());
        ventana.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        ventana.cmd[0]->click();
        QApplication::processEvents();
        seconds = double(t.nsecsElapsed()) / 1e9;
        auto* lista = ventana.findChild<QAbstractItemView*>(QStringLiteral("Lista"));
        lines = lista ? lista->model()->rowCount() : 0;
    }
    std::printf("%.4f %.4f %d %.1f\n", library, seconds, lines, peakMb());
    releaseComunicador();
    return 0;
}

RecordsetPtr rows(int count)
{
    RecordsetPtr rs = Recordset::create();
    for (const char* n : {"EA1", "EA2", "EA3", "EA4", "anio", "mes", "dia", "hora", "minutos"})
        rs->appendField(QString::fromLatin1(n), FieldType::Double, 15, 68);
    rs->appendField(QStringLiteral("nroReg"), FieldType::Integer, 0, 68);
    rs->appendField(QStringLiteral("TotalReg"), FieldType::Integer, 0, 68);
    rs->appendField(QStringLiteral("Grupo"), FieldType::Integer, 0, 68);
    rs->appendField(QStringLiteral("Nombre"), FieldType::VarChar, 20, 68);
    rs->open();
    for (int i = 0; i < count; ++i) {
        rs->addNew();
        for (int f = 0; f < 9; ++f)
            rs->setValue(f, double((i * (f + 3)) % 1000));
        rs->setValue(9, i);
        rs->setValue(10, count);
        rs->setValue(11, i % 64);
        rs->setValue(12, QStringLiteral("r%1").arg(i % 64));
    }
    rs->moveFirst();
    return rs;
}

// Prints "delete_us_per_row findnext_us_per_call findtext_us_per_call scan_ns_per_row".
int runRecordset(int count, int reps)
{
    std::vector<double> del, next, text, scan;
    for (int r = 0; r < reps; ++r) {
        {
            RecordsetPtr rs = rows(count);
            QElapsedTimer t;
            t.start();
            rs->moveFirst();
            while (!rs->eof())
                rs->deleteCurrent();
            del.push_back(double(t.nsecsElapsed()) / 1e3 / count);
        }
        RecordsetPtr rs = rows(count);
        const auto findNext = [&](const QString& criterion) {
            rs->moveFirst();
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 1000; ++i) {
                if (!rs->find(criterion, 1)) {
                    rs->moveFirst();
                    rs->find(criterion);
                }
            }
            return double(t.nsecsElapsed()) / 1e3 / 1000;
        };
        // One row in 64 has Grupo 7 and Nombre "r7".
        next.push_back(findNext(QStringLiteral("Grupo = 7")));
        text.push_back(findNext(QStringLiteral("Nombre = 'r7'")));
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> where(count * 3 / 4, count - 1);
        qint64 scanned = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 20; ++i) {
            const int target = where(gen);
            rs->moveFirst();
            rs->find(QStringLiteral("nroReg = %1").arg(target));
            scanned += target + 1;
        }
        scan.push_back(double(t.nsecsElapsed()) / double(scanned));
    }
    std::printf("%.4f %.3f %.3f %.2f\n", median(del), median(next), median(text), median(scan));
    return 0;
}

// Runs one scenario in a process of its own and returns its output line.
std::string child(const std::string& self, const std::string& args)
{
    const std::string command = "'" + self + "' --scenario " + args;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    pclose(p);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--scenario") == 0 && argc >= 5) {
        const std::string kind = argv[2];
        const int count = std::atoi(argv[3]);
        if (kind == "recordset")
            return runRecordset(count, std::atoi(argv[4]));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runRead(count, kind == "window");
    }
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    const std::string exe(self, size_t(n));
    const std::string r = std::to_string(reps);

    std::printf("Historical read, all channels, TCP loopback against the simulator (median of %d)\n", reps);
    std::printf("%8s %12s %10s %16s %8s %10s %12s %10s\n", "records", "library s", "lib MB",
                "window click s", "ratio", "window MB", "lines", "KB/line");
    for (int count : {4000, 32767}) {
        // Processes of their own: the library's read alone (its peak memory), and the
        // library's read followed by the window's (the two times side by side).
        std::vector<double> readT, readM, clickT, clickM, ratio;
        int lines = 0;
        for (int i = 0; i < reps; ++i) {
            double lib = 0, s = 0, mb = 0;
            int n = 0;
            if (std::sscanf(child(exe, "read " + std::to_string(count) + " 1").c_str(), "%lf %lf %d %lf", &lib, &s,
                            &n, &mb) == 4)
                readM.push_back(mb);
            if (std::sscanf(child(exe, "window " + std::to_string(count) + " 1").c_str(), "%lf %lf %d %lf", &lib,
                            &s, &lines, &mb) == 4) {
                readT.push_back(lib);
                clickT.push_back(s);
                clickM.push_back(mb);
                ratio.push_back(lib > 0 ? s / lib : 0);
            }
        }
        const double readS = median(readT), readMb = median(readM);
        const double clickS = median(clickT), clickMb = median(clickM);
        std::printf("%8d %12.3f %10.1f %16.3f %8.2f %10.1f %12d %10.2f\n", count, readS, readMb, clickS,
                    median(ratio), clickMb, lines,
                    lines > 0 ? (clickMb - readMb) * 1024.0 / lines : 0.0);
        std::fflush(stdout);
    }

    std::printf("\nRecord set (rows like the historical records; median of %d)\n", reps);
    std::printf("%8s %18s %20s %20s %18s\n", "rows", "delete all us/row", "find next us/call",
                "find text us/call", "scan ns/row");
    double first[4] = {}, last[4] = {};
    for (int count : {8192, 131072}) {
        double f[4] = {};
        std::sscanf(child(exe, "recordset " + std::to_string(count) + " " + r).c_str(), "%lf %lf %lf %lf",
                    &f[0], &f[1], &f[2], &f[3]);
        std::printf("%8d %18.3f %20.3f %20.3f %18.2f\n", count, f[0], f[1], f[2], f[3]);
        std::copy(f, f + 4, count == 8192 ? first : last);
        std::fflush(stdout);
    }
    std::printf("%8s %18.2f %20.2f %20.2f %18.2f\n", "128k/8k", first[0] > 0 ? last[0] / first[0] : 0,
                first[1] > 0 ? last[1] / first[1] : 0, first[2] > 0 ? last[2] / first[2] : 0,
                first[3] > 0 ? last[3] / first[3] : 0);
    return 0;
}
