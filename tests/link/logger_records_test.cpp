// The logger's measurement records: the flag byte and its testers, and the record set of
// one packet's records.
#include "LoggerRecords.h"
#include "logger_support.h"

#include <gtest/gtest.h>

using namespace loggertest;

namespace {

// Five '#'-terminated fields, the first being the channel, 3, which rows show as " 3".
const QString kCfg = QStringLiteral("3#260#15#0#7#");

// Row holds the expected texts of one record. A null pointer means the field must be Null, not an
// empty text.
struct Row {
    const char* fecha;   // nullptr: not set
    const char* hora;
    const char* valor;
    const char* maximo;
    const char* minimo;
    const char* validacion;
    const char* colaTx;
};

// expectRow checks every field of the current record. Id is expected as "1", and the channel
// defaults to kCfg's channel with a leading blank.
void expectRow(const RecordsetPtr& rs, const Row& r, const char* canal = " 3")
{
    auto text = [&](const char* field) { return rs->value(QString::fromLatin1(field)); };
    auto expectField = [&](const char* field, const char* expected) {
        if (expected)
            EXPECT_EQ(text(field).toString(), QString::fromLatin1(expected)) << field;
        else
            EXPECT_TRUE(text(field).isNull()) << field << " = " << text(field).toString().toStdString();
    };
    expectField("Id", "1");
    expectField("Canal", canal);
    expectField("Fecha", r.fecha);
    expectField("Hora", r.hora);
    expectField("Valor", r.valor);
    expectField("Maximo", r.maximo);
    expectField("Minimo", r.minimo);
    expectField("Validacion", r.validacion);
    expectField("ColaTX", r.colaTx);
}

} // namespace

// armarConfig returns a single flag value even when several are true. 8, the invalid flag, wins
// over all the others, the queue flag (64) wins over the event flag (128), and the long flag (16)
// wins over the date flag (32).
TEST(LoggerFlags, BuilderSetsOnlyTheFirstTrueFlag)
{
    struct Case {
        bool evento, cola, fecha, largo, invalido;
        uint8_t expected;
    };
    const Case cases[] = {
        {true, false, false, false, true, 8},
        {true, true, false, false, false, 64},
        {false, false, false, false, false, 0},
        {true, false, false, false, false, 128},
        {false, false, true, false, false, 32},
        {false, false, true, true, false, 16},
        {true, true, true, true, true, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::armarConfig(c.evento, c.cola, c.fecha, c.largo, c.invalido), c.expected)
            << int(c.expected);
}

// Each tester reads one bit: 8 makes the value invalid, 16 marks a long record, 32 marks a queued
// one, and 128 marks an event. Bit 2 moves none of them. esFecha needs a low byte of 0 and a high
// byte of exactly 64.
TEST(LoggerFlags, TestersReadTheirBits)
{
    struct Case {
        int16_t config;
        bool valido, largo, cola, evento;
    };
    const Case cases[] = {
        {0, true, false, false, false},
        {8, false, false, false, false},
        {16, true, true, false, false},
        {32, true, false, true, false},
        {128, true, false, false, true},
        {2 + 8 + 32, false, false, true, false},
        {255, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_EQ(logger::esDatoValido(c.config), c.valido);
        EXPECT_EQ(logger::esPaqueteLargo(c.config), c.largo);
        EXPECT_EQ(logger::esPilaDeTransmicion(c.config), c.cola);
        EXPECT_EQ(logger::esEvento(c.config), c.evento);
    }
    EXPECT_TRUE(logger::esFecha(0, 64));
    EXPECT_FALSE(logger::esFecha(0, 65));
    EXPECT_FALSE(logger::esFecha(1, 64));
    EXPECT_FALSE(logger::esFecha(0, 64 + 8));
}

// A packet with no records still gives an open set with all nine VarChar fields, each of which may
// be Null, with the listed widths.
TEST(LoggerRecords, HeaderAndCheckByteOnlyGiveAnEmptySetWithItsFields)
{
    const RecordsetPtr rs = logger::guardarDatos(QVariant(packetWithRecords({})), kCfg);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isOpen());
    EXPECT_EQ(rs->recordCount(), 0);
    const QStringList names = {"Id", "Fecha", "Hora", "Canal", "Valor",
                               "Maximo", "Minimo", "Validacion", "ColaTX"};
    const int sizes[] = {3, 20, 15, 10, 20, 20, 20, 3, 3};
    ASSERT_EQ(rs->fieldNames(), names);
    for (int i = 0; i < rs->fieldCount(); ++i) {
        EXPECT_EQ(rs->field(i).type, FieldType::VarChar);
        EXPECT_EQ(rs->field(i).definedSize, sizes[i]);
        EXPECT_EQ(rs->field(i).attributes, FieldAttribute::MayBeNull);
    }
}

// Date rows fill Fecha and leave Hora Null, and time rows do the reverse. A short record writes
// "N/D" for Maximo and Minimo.
TEST(LoggerRecords, SamplePacketGivesADateRowThenATimeRow)
{
    const RecordsetPtr rs = logger::guardarDatos(QVariant(samplePacket()), kCfg);
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveFirst();
    expectRow(rs, {"01/06/2002", nullptr, "517", "N/D", "N/D", "1", "0"});
    rs->moveNext();
    expectRow(rs, {nullptr, "10:12:00", "10", "N/D", "N/D", "1", "0"});
}

// A record starts with the minute low byte and the flag/minute high byte, then the value byte
// pair. Long records add maximum and minimum pairs. 255,255 gives 65535 and 0,128 gives 32768, so
// values carry no sign. High 5+16+8+32 gives minute 159 + 5 * 256 = 1439. 64+8 is not exactly 64,
// so it reads as a time.
TEST(LoggerRecords, EachRecordKind)
{
    struct Case {
        const char* what;
        QByteArray records;
        Row row;
    };
    const Case cases[] = {
        {"date record", bytes({0, 64, 5, 2}), {"01/06/2002", nullptr, "517", "N/D", "N/D", "1", "0"}},
        {"short time record", bytes({100, 2, 10, 0}), {nullptr, "10:12:00", "10", "N/D", "N/D", "1", "0"}},
        {"invalid value", bytes({100, 2 + 8, 10, 0}), {nullptr, "10:12:00", "10", "N/D", "N/D", "0", "0"}},
        {"transmission queue", bytes({100, 2 + 32, 10, 0}), {nullptr, "10:12:00", "10", "N/D", "N/D", "1", "1"}},
        {"event", bytes({59, 128, 255, 255}), {nullptr, "00:59:00", "65535", "N/D", "N/D", "1", "0"}},
        {"long record", bytes({30, 16, 10, 1, 20, 1, 5, 0}), {nullptr, "00:30:00", "266", "276", "5", "1", "0"}},
        {"long invalid queued record", bytes({159, 5 + 16 + 8 + 32, 0, 0, 1, 0, 0, 128}),
         {nullptr, "23:59:00", "0", "1", "32768", "0", "1"}},
        {"not quite a date: minute 0 with a flag", bytes({0, 64 + 8, 1, 0}),
         {nullptr, "00:00:00", "1", "N/D", "N/D", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordsetPtr rs = logger::guardarDatos(QVariant(packetWithRecords(c.records)), kCfg);
        ASSERT_EQ(rs->recordCount(), 1);
        rs->moveFirst();
        expectRow(rs, c.row);
    }
}

// Records take 4 bytes, or 8 when long, and follow each other with no gap. A channel of -2 already
// has its sign, so no blank is added.
TEST(LoggerRecords, MixedShortAndLongRecordsFollowEachOther)
{
    const QByteArray records = bytes({0, 64, 1, 0,                     // 01/01/2001
                                      30, 16, 10, 1, 20, 1, 5, 0,      // long 00:30
                                      45, 0, 7, 0,                     // short 00:45
                                      0, 64, 2, 0});                   // 02/01/2001
    const RecordsetPtr rs = logger::guardarDatos(QVariant(packetWithRecords(records)),
                                                 QStringLiteral("-2#0#0#0#0#"));
    ASSERT_EQ(rs->recordCount(), 4);
    rs->moveFirst();
    expectRow(rs, {"01/01/2001", nullptr, "1", "N/D", "N/D", "1", "0"}, "-2");
    rs->moveNext();
    expectRow(rs, {nullptr, "00:30:00", "266", "276", "5", "1", "0"}, "-2");
    rs->moveNext();
    expectRow(rs, {nullptr, "00:45:00", "7", "N/D", "N/D", "1", "0"}, "-2");
    rs->moveNext();
    expectRow(rs, {"02/01/2001", nullptr, "2", "N/D", "N/D", "1", "0"}, "-2");
}

// The configuration needs five numeric fields with a channel within 16 bits. The packet must be a
// byte array, and a record cut short by the check byte raises SubscriptOutOfRange.
TEST(LoggerRecords, BadInputRaisesAndBuildsNothing)
{
    const QVariant p(samplePacket());
    struct Case {
        const char* what;
        QVariant paquete;
        QString cfg;
        int32_t error;
    };
    const Case cases[] = {
        {"four configuration fields", p, QStringLiteral("3#260#15#0"), ErrorNumber::SubscriptOutOfRange},
        {"channel is no number", p, QStringLiteral("x#260#15#0#7#"), ErrorNumber::TypeMismatch},
        {"a later field is no number", p, QStringLiteral("3#260#15#?#7#"), ErrorNumber::TypeMismatch},
        {"channel beyond 16 bits", p, QStringLiteral("40000#0#0#0#0#"), ErrorNumber::Overflow},
        {"a text instead of bytes", QVariant(QStringLiteral("*")), kCfg, ErrorNumber::TypeMismatch},
        {"nothing instead of bytes", QVariant(), kCfg, ErrorNumber::TypeMismatch},
        {"long record past the end",
         QVariant(packetWithRecords(bytes({100, 2, 10, 0, 30, 16, 10, 1}))), kCfg,
         ErrorNumber::SubscriptOutOfRange},
        {"short record past the end", QVariant(packetWithRecords(bytes({100, 2}))), kCfg,
         ErrorNumber::SubscriptOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { logger::guardarDatos(c.paquete, c.cfg); }), c.error);
    }
}

// " 12 " is trimmed to 12 and written back as " 12". The lower-case "canal" still finds the Canal
// field.
TEST(LoggerRecords, ChannelIsReadWithoutBlanksAndWrittenWithTheSignBlank)
{
    const RecordsetPtr rs = logger::guardarDatos(QVariant(samplePacket()), QStringLiteral(" 12 #0#0#0#0#"));
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("canal")).toString(), QStringLiteral(" 12"));
}
