#pragma once
// What the monitoring tests share: the program's files in a temporary folder, the record
// sets the library hands the windows, and the program's one Comunicador talking to a
// simulated RTU on 127.0.0.1 in compressed time.

#include <QDialog>

#include "Comunicador.h"
#include "DialogRunner.h"
#include "EstadoPrograma.h"
#include "EventPump.h"
#include "HelpService.h"
#include "MessageService.h"
#include "ProgramPaths.h"
#include "Recordset.h"
#include "RtuSimulator.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace pruebas {

// Waits block in the real event loop one millisecond at a time while the clock of the
// library moves 20 milliseconds: a reply from the simulator arrives as it would, and a wait
// for a reply that never comes (1 second, 4 attempts) lasts a fifth of a second.
class PumpComprimido : public EventPump {
public:
    const Clock& clock() const override { return clock_; }
    void processPending() override { QCoreApplication::processEvents(); }
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override
    {
        while (true) {
            QCoreApplication::processEvents();
            if (done && done())
                return true;
            if (clock_.nowMs() >= deadlineMs)
                return false;
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
            clock_.set(std::min(deadlineMs, clock_.nowMs() + 20));
        }
    }
    ManualClock clock_;
};

// The program's files (error log, help) in a temporary folder.
struct CarpetaPrograma {
    QTemporaryDir dir;
    CarpetaPrograma() { programpaths::setOverride(dir.path(), QStringLiteral("AdminHv7203"), dir.path()); }
    ~CarpetaPrograma() { programpaths::clearOverride(); }
    QString errores() const { return modRTU::ArchivoErrores(); }
    QByteArray log() const
    {
        QFile f(errores());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The analog-input configuration: one row per input.
struct Entrada {
    QString ident;
    QString units;
    int decimales;
};
inline RecordsetPtr Configuracion(const std::vector<Entrada>& entradas)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(QStringLiteral("ident"), FieldType::VarChar, 20);
    rs->appendField(QStringLiteral("units"), FieldType::VarChar, 20);
    rs->appendField(QStringLiteral("decimales"), FieldType::Integer);
    rs->open();
    for (const Entrada& e : entradas) {
        rs->addNew();
        rs->setValue(QStringLiteral("ident"), e.ident);
        rs->setValue(QStringLiteral("units"), e.units);
        rs->setValue(QStringLiteral("decimales"), e.decimales);
    }
    rs->updateBatch();
    rs->moveFirst();
    return rs;
}
inline RecordsetPtr ConfiguracionCuatro()
{
    return Configuracion({{QStringLiteral("Nivel"), QStringLiteral("m"), 2},
                          {QStringLiteral("Caudal"), QStringLiteral("m3/h"), 1},
                          {QStringLiteral("Presión"), QStringLiteral("bar"), 3},
                          {QStringLiteral("Temperat."), QStringLiteral("°C"), 0}});
}

// RecDatosIns: the eight registers in order.
inline RecordsetPtr DatosIns(const std::array<double, 8>& registros)
{
    RecordsetPtr rs = Recordset::create();
    for (const char* n : {"EA1", "EA2", "EA3", "EA4", "EA1E", "EA2E", "EA3E", "EA4E"})
        rs->appendField(QString::fromLatin1(n), FieldType::Double, 15, 68);
    rs->open();
    rs->addNew();
    for (int i = 0; i < 8; ++i)
        rs->setValue(i, registros[size_t(i)]);
    rs->updateBatch();
    rs->moveFirst();
    return rs;
}

// RecDatosHisto: one row per record.
struct Registro {
    int nroReg;
    int totalReg;
    std::array<double, 4> ea;
    int anio = 26, mes = 3, dia = 5, hora = 7, minutos = 5;
};
inline RecordsetPtr DatosHisto(const std::vector<Registro>& registros)
{
    RecordsetPtr rs = Recordset::create();
    for (const char* n : {"EA1", "EA2", "EA3", "EA4", "anio", "mes", "dia", "hora", "minutos"})
        rs->appendField(QString::fromLatin1(n), FieldType::Double, 15, 68);
    rs->appendField(QStringLiteral("nroReg"), FieldType::Integer, 10, 68);
    rs->appendField(QStringLiteral("TotalReg"), FieldType::Integer, 10, 68);
    rs->open();
    for (const Registro& r : registros) {
        rs->addNew();
        for (int i = 0; i < 4; ++i)
            rs->setValue(i, r.ea[size_t(i)]);
        rs->setValue(QStringLiteral("anio"), r.anio);
        rs->setValue(QStringLiteral("mes"), r.mes);
        rs->setValue(QStringLiteral("dia"), r.dia);
        rs->setValue(QStringLiteral("hora"), r.hora);
        rs->setValue(QStringLiteral("minutos"), r.minutos);
        rs->setValue(QStringLiteral("nroReg"), r.nroReg);
        rs->setValue(QStringLiteral("TotalReg"), r.totalReg);
    }
    rs->updateBatch();
    rs->moveFirst();
    return rs;
}

// The rows of a display record set, field by field in the order of its table.
inline std::vector<QStringList> Filas(const RecordsetPtr& rs)
{
    std::vector<QStringList> filas;
    if (!rs || rs->recordCount() == 0)
        return filas;
    rs->moveFirst();
    while (!rs->eof()) {
        QStringList f;
        for (const char* n : {"Fecha", "Hora", "Canal", "Unidad", "TipoDato", "Valor", "Descripcion"})
            f << rs->value(QString::fromLatin1(n)).toString();
        filas.push_back(f);
        rs->moveNext();
    }
    rs->moveFirst();
    return filas;
}

// The program's one Comunicador on a simulated RTU (identifier 1) over TCP, with the
// scripted message boxes, modal runner, help and the settings the windows read.
struct ContraRtu : ::testing::Test {
    CarpetaPrograma carpeta;
    RtuSimulator rtu{1};
    PumpComprimido pump;
    ScriptedMessageService mensajes;
    ScriptedDialogRunner runner;
    RecordingHelpService ayuda;

    void SetUp() override
    {
        modRTU::ReiniciarEstado();
        ASSERT_TRUE(rtu.listenTcp());
        rtu.setClockRunning(false);
        auto& estado = modRTU::Estado();
        estado.ComIdent = 1;
        estado.Ajustes.writeValue(modRTU::kPuerto, QString::number(rtu.tcpPort()));
        estado.Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"));
        oComunicador().setLogFolder(carpeta.dir.path());
        oComunicador().setTiming(&pump.clock(), &pump);
        oComunicador().ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
        rtu.clearRequestLog();
    }
    void TearDown() override
    {
        releaseComunicador();
        modRTU::ReiniciarEstado();
    }
};

} // namespace pruebas
