// The data-logger members of the library object: packets in variants, results in variants,
// by-reference arguments, and which members log their errors before raising them.
#include "Comunicador.h"
#include "Dates.h"
#include "TestPaths.h"
#include "logger_support.h"

#include <functional>
#include <gtest/gtest.h>

using namespace loggertest;

namespace {

// Library gives each test a Comunicador that logs to a fresh temporary folder. dir is declared
// before com, so the folder exists when the constructor body reads it, and com is destroyed before
// the folder is removed.
struct Library {
    Library() { com.setLogFolder(dir->path()); }
    // Each CRLF-separated record of the error file ends with the quoted procedure name. Taking the
    // last comma field and stripping the quotes gives one name per logged error, and
    // SkipEmptyParts makes an empty file an empty list.
    QStringList loggedProcedures() const
    {
        QStringList procs;
        const QString all = QString::fromUtf8(testsupport::readFile(com.ArchivoErrores()));
        for (const QString& line : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            procs << line.section(QLatin1Char(','), -1).remove(QLatin1Char('"'));
        return procs;
    }
    std::unique_ptr<QTemporaryDir> dir = testsupport::makeTempDir();
    Comunicador com;
};

} // namespace

// Packets reach the members as QByteArray inside QVariant. CalcularSumaLowHigh returns a double,
// and given an empty text it takes the two numbers as low and high: 5 + 2 * 256 = 517. A
// successful run writes nothing to the error file.
TEST(LoggerMembers, PacketsTravelAsByteArraysInVariants)
{
    Library lib;
    Comunicador& c = lib.com;
    const QVariant p(samplePacket());

    const QVariant sum = c.CalcularSumaLowHigh(p, 6, 7);
    EXPECT_EQ(sum.typeId(), QMetaType::Double);
    EXPECT_EQ(sum.toDouble(), 260);
    EXPECT_EQ(c.CalcularSumaLowHigh(QVariant(QString()), 5, 2).toDouble(), 517);

    int16_t inicio = 0;
    // A length of 21, being above 13, also sets the caller's inicio to the header size, 13.
    EXPECT_TRUE(c.VerificarCheckSum(p, 20 + 1, inicio));
    EXPECT_EQ(inicio, 13);
    EXPECT_TRUE(c.VerificarRespuesta(p, 1));
    // The two leading zero bytes are skipped, and the packet cut out from its star comes back
    // unchanged.
    EXPECT_EQ(c.VerificarPaquete(QVariant(bytes({0, 0}) + samplePacket()), 21).toByteArray(),
              samplePacket());
    EXPECT_EQ(c.LeerConfigDatos(p), QStringLiteral("3#260#15#0#7#"));
    EXPECT_EQ(c.TraerFechaPaq(p), 517);
    EXPECT_TRUE(c.VerificarFechaPedida(p));

    // GuardarDatos leaves the set on its first record, absolute position 1, so Fecha can be read
    // without a move.
    const RecordsetPtr rs = c.GuardarDatos(p, c.LeerConfigDatos(p), QStringLiteral("no usado"));
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Fecha")).toString(), c.CalcularFecha(QVariant(517)));
    EXPECT_TRUE(lib.loggedProcedures().isEmpty());
}

// Any variant that is not a byte array, whether empty, an integer, or text holding the start
// pair's characters, raises TypeMismatch in every packet member tried here, rather than being
// converted.
TEST(LoggerMembers, AnythingButAByteArrayIsNoPacket)
{
    Library lib;
    Comunicador& c = lib.com;
    const QVariant notPackets[] = {QVariant(), QVariant(QStringLiteral("*\xAA")), QVariant(42)};
    for (const QVariant& v : notPackets) {
        int16_t inicio = 0;
        EXPECT_EQ(errorOf([&] { c.VerificarRespuesta(v, 1); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.VerificarPaquete(v, 20); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.VerificarCheckSum(v, 0, inicio); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.LeerConfigDatos(v); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.TraerFechaPaq(v); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.VerificarFechaPedida(v); }), ErrorNumber::TypeMismatch);
        EXPECT_EQ(errorOf([&] { c.GuardarDatos(v, QStringLiteral("1#1#1#1#1#"), QString()); }),
                  ErrorNumber::TypeMismatch);
    }
}

// FletcherDecode takes its variant by reference but leaves it as it was. "AB" fails the check,
// while an empty variant passes.
TEST(LoggerMembers, FletcherCheckLeavesItsArgumentUnchanged)
{
    Library lib;
    QVariant text(QStringLiteral("AB"));
    EXPECT_FALSE(lib.com.FletcherDecode(text));
    EXPECT_EQ(text, QVariant(QStringLiteral("AB")));
    QVariant empty;
    EXPECT_TRUE(lib.com.FletcherDecode(empty));
}

// The clock override is cleared before the assertion, so a failing expectation cannot leave the
// fixed time in place for later tests.
TEST(LoggerMembers, TimeToSendReadsThePcClock)
{
    Library lib;
    rt::setNowOverride(QDateTime(QDate(2002, 6, 1), QTime(10, 12, 7)));
    const QVariant v = lib.com.CalcularHoraAMandar();
    rt::setNowOverride(QDateTime());
    EXPECT_EQ(v.toString(), QStringLiteral("7/100/2/5/2"));
}

// Of the members tried here, only CalcularChek16Bits, CalculaPedirDatosXDia, CalcularDiasAMandar
// and ArmarPaqueteBase write a record before raising. The others raise with nothing logged. A
// fresh Library per case keeps each log to that case's record.
TEST(LoggerMembers, SomeMembersLogTheirErrorsBeforeRaisingThem)
{
    struct Case {
        const char* what;
        std::function<void(Comunicador&)> call;
        int32_t error;
        const char* procedure;   // nullptr: nothing is logged
    };
    const Case cases[] = {
        {"word sum overflow", [](Comunicador& c) { c.CalcularChek16Bits(QStringLiteral("1e300/0")); },
         ErrorNumber::Overflow, "CalcularChek16Bits"},
        {"request by day with three parts",
         [](Comunicador& c) { c.CalculaPedirDatosXDia(QVariant(QStringLiteral("1/2/3"))); },
         ErrorNumber::SubscriptOutOfRange, "CalculaPedirDatosXDia"},
        {"day to send of no date", [](Comunicador& c) { c.CalcularDiasAMandar(QStringLiteral("x")); },
         ErrorNumber::TypeMismatch, "CalcularDiasAMandar"},
        {"packet base without widths",
         [](Comunicador& c) { c.ArmarPaqueteBase(QVariant(bytes({1, 2})), QString(), 2, 0); },
         ErrorNumber::SubscriptOutOfRange, "ArmarPaqueteBase"},
        {"packet base of a text",
         [](Comunicador& c) { c.ArmarPaqueteBase(QVariant(QStringLiteral("12")), QStringLiteral("1"), 2, 0); },
         ErrorNumber::TypeMismatch, "ArmarPaqueteBase"},
        {"part past the list", [](Comunicador& c) { c.LeerPaquete(QStringLiteral("a/b"), 3, QStringLiteral("/")); },
         ErrorNumber::SubscriptOutOfRange, nullptr},
        {"byte pair overflow", [](Comunicador& c) { c.CalcularLowHigh(QVariant(1e7)); },
         ErrorNumber::Overflow, nullptr},
        {"long overflow", [](Comunicador& c) { c.CalcularLong(0, 1 << 30); }, ErrorNumber::Overflow,
         nullptr},
        {"records of a short configuration",
         [](Comunicador& c) { c.GuardarDatos(QVariant(samplePacket()), QStringLiteral("3"), QString()); },
         ErrorNumber::SubscriptOutOfRange, nullptr},
        {"relation of nothing", [](Comunicador& c) { c.ArmarCadenaDeRelacion(QString()); },
         ErrorNumber::SubscriptOutOfRange, nullptr},
        {"cut-out of too many bytes",
         [](Comunicador& c) { c.VerificarPaquete(QVariant(samplePacket()), 5); },
         ErrorNumber::SubscriptOutOfRange, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library lib;
        EXPECT_EQ(errorOf([&] { c.call(lib.com); }), c.error);
        EXPECT_EQ(lib.loggedProcedures(),
                  c.procedure ? QStringList{QString::fromLatin1(c.procedure)} : QStringList());
    }
}

// The logged error reaches the caller with its number, source and standard description unchanged.
// The record in the error file starts with the same source and description.
TEST(LoggerMembers, LoggedErrorIsRaisedUnchanged)
{
    Library lib;
    try {
        lib.com.CalculaPedirDatosXDia(QVariant(QStringLiteral("1")));
        // FAIL marks the test failed when the call returns instead of raising.
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::SubscriptOutOfRange);
        EXPECT_EQ(e.source(), QStringLiteral("Telvia20"));
        EXPECT_EQ(e.description(), standardErrorDescription(ErrorNumber::SubscriptOutOfRange));
        const QString record = QString::fromUtf8(testsupport::readFile(lib.com.ArchivoErrores()));
        EXPECT_TRUE(record.startsWith(QStringLiteral("9,\"Telvia20\",\"") + e.description()))
            << record.toStdString();
    }
}
