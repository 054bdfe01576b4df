// The RTU's own commands against the simulated RTU: clock, record memory, firmware version and
// restart, and the values they make of the replies.

#include "readers_fixture.h"

#include "Dates.h"

#include <QElapsedTimer>

using namespace lectores;
using rtusim::RtuRecord;

namespace {

// Each int is truncated to one byte, so values up to 0xFF can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// Fixes the time the code under test treats as now for this object's lifetime. The destructor
// resets the override with a null QDateTime, so later tests see the real clock.
struct RelojFijo {
    explicit RelojFijo(const QDateTime& t) { rt::setNowOverride(t); }
    ~RelojFijo() { rt::setNowOverride(QDateTime()); }
};

} // namespace

class DeviceCommands : public ReadersFixture {};

TEST_P(DeviceCommands, SetTheClockAndReadItBack)
{
    // With the simulated clock stopped, the read-back shows exactly the minute that was written.
    rtu_->setClockRunning(false);
    struct Caso {
        QDateTime pc;
        const char* pedido;  // the request up to its LRC
    };
    // The request holds the year minus 2000 followed by month, day, hour and minute, one hex byte
    // each. For example, 2031-03-05 09:07 gives 1F 03 05 09 07, and 2099 gives 63.
    const Caso casos[] = {
        {QDateTime(QDate(2031, 3, 5), QTime(9, 7, 30)), ":01821F03050907"},
        {QDateTime(QDate(2026, 12, 13), QTime(10, 5, 59)), ":01821A0C0D0A05"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), ":01820001010000"},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 0)), ":0182630C1F173B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        rtu_->clearRequestLog();
        {
            // Scoped so that the override ends before the clock is read back.
            RelojFijo fijo(c.pc);
            EXPECT_TRUE(com_->GrabarFechaYHora(kId));
        }
        ASSERT_EQ(rtu_->requestLog().size(), 1);
        EXPECT_TRUE(rtu_->requestLog().at(0).startsWith(QString::fromLatin1(c.pedido)))
            << rtu_->requestLog().at(0).toStdString();
        // Seconds are not sent.
        const QDateTime sinSegundos(c.pc.date(), QTime(c.pc.time().hour(), c.pc.time().minute()));
        EXPECT_EQ(rtu_->clock().date(), sinSegundos.date());
        EXPECT_EQ(rtu_->clock().time().hour(), sinSegundos.time().hour());
        EXPECT_EQ(rtu_->clock().time().minute(), sinSegundos.time().minute());
        EXPECT_EQ(com_->LeerFechaYHora(kId), rt::formatDateTime(sinSegundos));
    }
}

// 2100 falls outside the years 2000 to 2099 that the request can carry, so it is refused before
// anything is sent.
TEST_P(DeviceCommands, PcClockOutsideTheRtuYearsIsRefused)
{
    RelojFijo fijo(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    EXPECT_EQ(errorDe([&] { com_->GrabarFechaYHora(kId); }), ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(rtu_->requestLog().size(), 0);
}

TEST_P(DeviceCommands, ClockRepliesBecomeDatesWithCarry)
{
    struct Caso {
        QByteArray datos;
        QString esperado;
    };
    // Out-of-range parts carry into the next unit. Month 13 gives January of the next year. 30
    // February 2026, not a leap year, gives 2 March. 31 December at 24:60 gives 1 January 01:00.
    const Caso casos[] = {
        {bytes({0x1A, 0x0C, 0x0D, 0x0A, 0x05}), QStringLiteral("13/12/2026 10:05:00")},
        {bytes({0x1A, 0x0C, 0x0D, 0x00, 0x00}), QStringLiteral("13/12/2026")},  // midnight: date only
        {bytes({0x1A, 0x0D, 0x01, 0x00, 0x00}), QStringLiteral("01/01/2027")},  // month 13
        {bytes({0x1A, 0x02, 0x1E, 0x01, 0x02}), QStringLiteral("02/03/2026 01:02:00")},  // 30 Feb
        {bytes({0x1A, 0x0C, 0x1F, 0x18, 0x3C}), QStringLiteral("01/01/2027 01:00:00")},  // 24 h, 60 min
        {bytes({0x00, 0x01, 0x01, 0x00, 0x01}), QStringLiteral("01/01/2000 00:01:00")},
        {bytes({0x63, 0x0C, 0x1F, 0x17, 0x3B}), QStringLiteral("31/12/2099 23:59:00")},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         rt::formatDateTime(rt::dateTimeFromParts(2255, 255, 255, 255, 255, 0))},
    };
    for (const Caso& c : casos) {
        // Replaces the data of the reply to function 0x81, which the clock read receives.
        rtu_->setReplyOverride(0x81, c.datos);
        EXPECT_EQ(com_->LeerFechaYHora(kId), c.esperado) << c.datos.toHex().toStdString();
    }
}

// The count follows the memory: 37, then 38 after one record is appended, then 0 after the erase.
// The erase is sent as one request with quantity 0.
TEST_P(DeviceCommands, FillCountEraseCount)
{
    QList<RtuRecord> registros;
    for (int n = 0; n < 37; ++n)
        registros.append(RtuRecord{});
    rtu_->setRecords(registros);
    EXPECT_EQ(com_->RegistrosEnMem(kId), 37.0);
    rtu_->appendRecord(RtuRecord{});
    EXPECT_EQ(com_->RegistrosEnMem(kId), 38.0);
    rtu_->clearRequestLog();
    EXPECT_TRUE(com_->BorrarMemoria(kId));
    ASSERT_EQ(rtu_->requestLog().size(), 1);
    EXPECT_TRUE(rtu_->requestLog().at(0).startsWith(QStringLiteral(":01840000")));  // quantity 0
    EXPECT_EQ(rtu_->eraseCount(), 1);
    EXPECT_EQ(com_->RegistrosEnMem(kId), 0.0);
}

TEST_P(DeviceCommands, RecordCountIsUnsignedHighByteFirst)
{
    struct Caso {
        QByteArray datos;
        double esperado;
    };
    // The high byte comes first and is unsigned: 80 00 is 32768, not a negative number, and FF FF
    // is 65535.
    for (const Caso& c : {Caso{bytes({0x01, 0x00}), 256}, Caso{bytes({0xFF, 0xFF}), 65535},
                          Caso{bytes({0x80, 0x00}), 32768}, Caso{bytes({0x00, 0x01}), 1},
                          Caso{bytes({0x00, 0x00}), 0}}) {
        rtu_->setReplyOverride(0x83, c.datos);
        EXPECT_EQ(com_->RegistrosEnMem(kId), c.esperado) << c.datos.toHex().toStdString();
    }
}

TEST_P(DeviceCommands, FirmwareVersionKeepsTheSignPlaces)
{
    struct Caso {
        int mayor, menor, revision;
        const char* esperado;
    };
    // Each part is preceded by a space, in the place a sign would take, and is separated by ". ",
    // for every width from 0 to 255.
    for (const Caso& c : {Caso{2, 1, 0, " 2. 1. 0"}, Caso{2, 0, 0, " 2. 0. 0"},
                          Caso{0, 0, 0, " 0. 0. 0"}, Caso{255, 255, 255, " 255. 255. 255"},
                          Caso{1, 10, 99, " 1. 10. 99"}}) {
        rtu_->setFirmwareVersion(c.mayor, c.menor, c.revision);
        EXPECT_EQ(com_->LeerVersionFirmware(kId), QString::fromLatin1(c.esperado));
    }
}

TEST_P(DeviceCommands, RestartSendsOneFrameAndWaitsForNoReply)
{
    rtu_->clearRequestLog();
    QElapsedTimer reloj;
    reloj.start();
    // Timed before waiting for the frame, since the call does not wait for a reply.
    EXPECT_TRUE(com_->ResetHv7203(kId));
    const qint64 ms = reloj.elapsed();
    // The frame may still be on its way after the call returns, so the test waits up to 500 ms for
    // it to arrive.
    ASSERT_TRUE(rtu_->waitForRequests(1, 500));
    EXPECT_EQ(rtu_->requestLog(), QStringList({QStringLiteral(":01807F")}));
    EXPECT_EQ(rtu_->restartCount(), 1);
    // One attempt of at most a second and the pause after it: no retries.
    EXPECT_LT(ms, 2500);
}

INSTANTIATE_TEST_SUITE_P(Medios, DeviceCommands, ::testing::Values(Medio::Tcp, Medio::Pty),
                         nombreMedio);
