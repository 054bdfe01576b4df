/*
 * Gives the editor tests their fixture: a pump that waits on the fast clock by blocking in Qt's
 * event dispatcher, in-memory record sets filled row by row from the default structs, and the
 * setup that points the program's state, settings and Comunicador at a temporary folder and at the
 * simulated RTU listening on TCP. The record-set builders share one helper that maps each row's
 * values to fields by position. SetUp must run before any editor is built, because it resets the
 * shared state the editors read. TearDown restores the C locale, the real beep, a fresh state and
 * the real paths, so no test leaks into the next.
 */
#include "ConRtu.h"

#include "Comunicador.h"
#include "EstadoPrograma.h"
#include "PortMap.h"
#include "ProgramPaths.h"
#include "UiUtil.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace prueba {

void BombaRapida::processPending()
{
    // Queued posted events are delivered first; the loop then handles whatever they and the
    // sockets produced, without blocking.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool BombaRapida::waitUntil(qint64 deadlineMs, const std::function<bool()>& done)
{
    // The deadline is in fast-clock milliseconds and this timer only exists to wake the blocking
    // wait below by then.
    QTimer despertador;
    despertador.setSingleShot(true);
    while (true) {
        // The condition is checked before the deadline, so a condition that is already true
        // returns true even when the deadline has passed.
        if (done && done())
            return true;
        const qint64 falta = deadlineMs - reloj_.nowMs();
        if (falta <= 0)
            break;
        // The timer runs in real milliseconds, so the fast time left is divided by kFactor: 2000
        // fast ms left arms a 200 ms timer. The floor of 1 ms covers a remainder under 10, e.g. 5
        // / 10 = 0, so the timer never starts at 0 and the loop does not spin.
        despertador.start(int(std::max<qint64>(1, falta / RelojRapido::kFactor)));
        QCoreApplication::sendPostedEvents();
        // WaitForMoreEvents sleeps until a socket, a posted event or the timer wakes it, instead
        // of busy-looping until the deadline.
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents
                                                            | QEventLoop::WaitForMoreEvents);
    }
    // A last check, so a condition met during the final wait still counts; with no condition the
    // wait is for time only and returns false.
    return done && done();
}

namespace {

RecordsetPtr construir(const std::vector<std::pair<QString, FieldType>>& campos,
                       const std::vector<std::vector<QVariant>>& filas)
{
    RecordsetPtr rs = Recordset::create();
    for (const auto& [nombre, tipo] : campos)
        rs->appendField(nombre, tipo, 20, FieldAttribute::MayBeNull);
    rs->open();
    for (const auto& fila : filas) {
        rs->addNew();
        for (size_t i = 0; i < fila.size(); ++i)
            rs->setValue(campos[i].first, fila[i]);
        rs->updateBatch();
    }
    // The cursor is left on the first record for the caller; an empty set is returned just as
    // opened.
    if (rs->recordCount() > 0)
        rs->moveFirst();
    return rs;
}

} // namespace

void Teclear(QWidget* control, const QString& texto)
{
    for (QChar c : texto) {
        // Key code 0 with the character as text, so the widget takes it as typed text rather than
        // a named key; each press and release is delivered synchronously.
        QKeyEvent baja(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &baja);
        QKeyEvent alta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &alta);
    }
}

RecordsetPtr RecCFGGral(const General& g)
{
    // nroSerie and comBaud are Double fields, the rest Integer; the single row lists the values in
    // the same order as the fields.
    return construir({{"nroSerie", FieldType::Double},     {"comIdent", FieldType::Integer},
                      {"comBaud", FieldType::Double},      {"comDelRtsTx", FieldType::Integer},
                      {"dispBack", FieldType::Integer},    {"dispTipo", FieldType::Integer},
                      {"dispVar1", FieldType::Integer},    {"dispVar2", FieldType::Integer},
                      {"entVoltaje", FieldType::Integer},  {"memPresente", FieldType::Integer},
                      {"memPeriodo", FieldType::Integer},  {"Pluviometro", FieldType::Integer},
                      {"ResetExterno", FieldType::Integer}, {"Veleta", FieldType::Integer}},
                     {{g.nroSerie, g.comIdent, g.comBaud, g.comDelRtsTx, g.dispBack, g.dispTipo,
                       g.dispVar1, g.dispVar2, g.entVoltaje, g.memPresente, g.memPeriodo,
                       g.Pluviometro, g.ResetExterno, g.Veleta}});
}

RecordsetPtr RecCFGS4a20(int logInt, int aiSetup, int cta4mA, int cta20mA)
{
    return construir({{"logInt", FieldType::Integer}, {"aiSetup", FieldType::Integer},
                      {"cta4mA", FieldType::Integer}, {"cta20mA", FieldType::Integer}},
                     {{logInt, aiSetup, cta4mA, cta20mA}});
}

RecordsetPtr RecCFGEAnalogicas(const std::vector<Entrada>& entradas)
{
    std::vector<std::pair<QString, FieldType>> campos = {
        {"ident", FieldType::VarChar}, {"units", FieldType::VarChar}, {"prom", FieldType::Integer},
        {"hab", FieldType::Integer},   {"low", FieldType::Integer},   {"histLow", FieldType::Integer},
        {"histHigh", FieldType::Integer}, {"high", FieldType::Integer}, {"temp", FieldType::Integer},
        {"decimales", FieldType::Integer}};
    // The nine pairs are interleaved as cta1, ui1, cta2, ui2 and so on, giving 10 + 18 = 28
    // fields; the row loop below pushes its values in the same order.
    for (int k = 1; k <= 9; ++k) {
        campos.push_back({QStringLiteral("cta%1").arg(k), FieldType::Double});
        campos.push_back({QStringLiteral("ui%1").arg(k), FieldType::Double});
    }
    std::vector<std::vector<QVariant>> filas;
    for (const Entrada& e : entradas) {
        std::vector<QVariant> f = {e.ident, e.units, e.prom, e.hab, e.low, e.histLow,
                                   e.histHigh, e.high, e.temp, e.decimales};
        for (size_t k = 0; k < 9; ++k) {
            f.push_back(e.cta[k]);
            f.push_back(e.ui[k]);
        }
        filas.push_back(f);
    }
    return construir(campos, filas);
}

RecordsetPtr RecCFGSDigitales(const std::vector<Salida>& salidas)
{
    std::vector<std::vector<QVariant>> filas;
    for (const Salida& s : salidas)
        filas.push_back({s.ident, s.textON, s.textOFF, s.logInt, s.ret, s.aiSwitchStat[0],
                         s.aiSwitchStat[1], s.aiSwitchStat[2], s.aiSwitchStat[3]});
    return construir({{"ident", FieldType::VarChar},
                      {"textON", FieldType::VarChar},
                      {"textOFF", FieldType::VarChar},
                      {"logInt", FieldType::Integer},
                      {"ret", FieldType::Integer},
                      {"aiSwitchStat1", FieldType::Integer},
                      {"aiSwitchStat2", FieldType::Integer},
                      {"aiSwitchStat3", FieldType::Integer},
                      {"aiSwitchStat4", FieldType::Integer}},
                     filas);
}

RecordsetPtr RecLogAvanzadaDigitales(const std::vector<std::vector<int>>& tablas)
{
    std::vector<std::vector<QVariant>> filas;
    for (size_t s = 0; s < tablas.size(); ++s)
        for (int p = 0; p < 20; ++p)
            filas.push_back({int(s + 1), p, p < int(tablas[s].size()) ? tablas[s][size_t(p)] : 0});
    return construir({{"Numero", FieldType::Integer}, {"Orden", FieldType::Integer}, {"Valor", FieldType::Integer}},
                     filas);
}

void ConRtu::SetUp()
{
    // The C locale makes the number texts in the editors and in the requests independent of the
    // machine's regional format.
    QLocale::setDefault(QLocale::c());
    carpeta = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(carpeta->isValid());
    // The program's paths resolve inside the temporary folder for the whole test; TearDown clears
    // the override.
    programpaths::setOverride(carpeta->path(), QStringLiteral("AdminHv7203"));
    modRTU::ReiniciarEstado();
    modRTU::Estado().DialogoComun = &dialogoComun;
    modRTU::Estado().ComIdent = 1;
    modRTU::Estado().FirmwareMayor = 2;
    // Beeps are counted in pitidos instead of sounding; TearDown installs an empty handler, which
    // brings back the real beep.
    ui::setBeepHandler([this] { pitidos.push_back(1); });
    // SetUp stops here, with the simulator's last error in the failure, if it cannot listen.
    ASSERT_TRUE(rtu.listenTcp()) << rtu.lastError().toStdString();
    auto& ajustes = modRTU::Estado().Ajustes;
    // The settings hold the simulator's port under kPuerto and its address under kVelocidad.
    ajustes.writeValue(modRTU::kPuerto, int(rtu.tcpPort()));
    ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"));
    Comunicador& com = oComunicador();
    com.setLogFolder(carpeta->path());
    // From here the Comunicador's waits and retries run on reloj and bomba.
    com.setTiming(&reloj, &bomba);
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
}

void ConRtu::TearDown()
{
    releaseComunicador();
    PortMap::setFolder(QString());
    QLocale::setDefault(QLocale::c());
    ui::setBeepHandler({});
    modRTU::ReiniciarEstado();
    programpaths::clearOverride();
}

QString ConRtu::RegistroErrores() const
{
    QFile f(modRTU::ArchivoErrores());
    // A log that does not exist or cannot be opened reads as an empty text, so a test with nothing
    // logged counts zero matches.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}

} // namespace prueba
