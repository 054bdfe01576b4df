// The decoders of the RTU's replies: field readers, record layouts and the values of every
// field, on the worked examples and on the extremes of each field.

#include "Decoders.h"
#include "ReplyFrames.h"
#include "Conversions.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace decodificadores;
using namespace tramas;

namespace {

struct CampoEsperado {
    const char* nombre;
    FieldType tipo;
    int tamanio;
    int atributos;
};

// Checks that the record set is open, has exactly the listed fields in that order, and that each
// field's name, type, defined size and attributes match.
void expectLayout(const RecordsetPtr& rs, const std::vector<CampoEsperado>& campos)
{
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->isOpen());
    ASSERT_EQ(rs->fieldCount(), int(campos.size()));
    for (int i = 0; i < int(campos.size()); ++i) {
        SCOPED_TRACE(campos[i].nombre);
        const FieldDef& f = rs->field(i);
        EXPECT_EQ(f.name, QString::fromLatin1(campos[i].nombre));  // exact spelling
        EXPECT_EQ(int(f.type), int(campos[i].tipo));
        EXPECT_EQ(f.definedSize, campos[i].tamanio);
        EXPECT_EQ(f.attributes, campos[i].atributos);
    }
}

// Returns the number of the RuntimeError that f raises, or 0 when f completes; other exception
// types pass through.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// One-letter aliases keep the expected layout tables one row wide per few fields.
constexpr FieldType D = FieldType::Double;
constexpr FieldType I = FieldType::Integer;
constexpr FieldType T = FieldType::VarChar;
constexpr FieldType B = FieldType::Boolean;

} // namespace

// --- Field readers ------------------------------------------------------------------------

struct ByteCase {
    const char* texto;
    int pos;
    int esperado;
};

class LeerByteTest : public ::testing::TestWithParam<ByteCase> {};

// Reads the two characters at a 1-based position as a hexadecimal byte; position 1 is the colon,
// so the first data byte is at 2.
TEST_P(LeerByteTest, ReadsThePairAsHexadecimal)
{
    const ByteCase c = GetParam();
    EXPECT_EQ(LeerByte(QString::fromLatin1(c.texto), c.pos), c.esperado) << c.texto << " @" << c.pos;
}

// Blanks around the pair are ignored, and reading stops at the first character that is not a hex
// digit. A lone digit is read alone; a position before 1 or past the end reads 0.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LeerByteTest,
    ::testing::Values(ByteCase{":0A", 2, 10}, ByteCase{":FF", 2, 255}, ByteCase{":ff", 2, 255},
                      ByteCase{":aB", 2, 171}, ByteCase{":00", 2, 0},
                      ByteCase{": A", 2, 10},      // blank in front removed
                      ByteCase{":A ", 2, 10},      // blank behind removed
                      ByteCase{":  ", 2, 0},       // blanks only
                      ByteCase{":1G", 2, 1},       // stops at the first other character
                      ByteCase{":G1", 2, 0},       // does not begin with a digit
                      ByteCase{":\r\n", 2, 0},     // end of frame
                      ByteCase{":7", 2, 7},        // one character left
                      ByteCase{":12", 3, 2},       // half a pair at the end
                      ByteCase{":12", 4, 0},       // past the end
                      ByteCase{":12", 1000, 0},    // far past the end
                      ByteCase{"", 1, 0},          // empty text
                      ByteCase{":12", 0, 0},       // before the start: only pos + 1
                      ByteCase{":12", -5, 0}));

struct WordCase {
    const char* texto;
    int pos;
    int n;
    double lh;
    double lhSigno;
    double hl;
};

class WordReadersTest : public ::testing::TestWithParam<WordCase> {};

// LH reads the low byte first, HL the high byte first, and the Signo variant reads the LH value as
// a signed 16-bit number. For ":0080": LH = 0x8000 = 32768, signed -32768, HL = 0x0080 = 128.
TEST_P(WordReadersTest, ReadBothByteOrdersAndTheSign)
{
    const WordCase c = GetParam();
    const QString t = QString::fromLatin1(c.texto);
    EXPECT_EQ(LeerWordLH(t, c.pos, c.n), c.lh) << c.texto;
    EXPECT_EQ(LeerWordLHSigno(t, c.pos, c.n), c.lhSigno) << c.texto;
    // The HL reader is only checked on two-byte reads.
    if (c.n == 2) {
        EXPECT_EQ(LeerWordHL(t, c.pos, 2), c.hl) << c.texto;
    }
}

// A missing byte reads as 0. For ":FF" with two bytes, HL puts FF high and 0 low: 0xFF00 = 65280.
INSTANTIATE_TEST_SUITE_P(
    Words, WordReadersTest,
    ::testing::Values(WordCase{":3412", 2, 2, 0x1234, 0x1234, 0x3412},
                      WordCase{":FFFF", 2, 2, 65535, -1, 65535},
                      WordCase{":0080", 2, 2, 32768, -32768, 128},
                      WordCase{":FF7F", 2, 2, 32767, 32767, 65407},
                      WordCase{":0000", 2, 2, 0, 0, 0},
                      WordCase{":0100", 2, 2, 1, 1, 256},
                      WordCase{":FF7F", 2, 1, 255, 255, 0},   // one byte only
                      WordCase{":FF", 2, 2, 255, 255, 65280}, // high byte missing
                      WordCase{":", 2, 2, 0, 0, 0}));

struct TextoCase {
    std::vector<uint8_t> bytes;
    int n;
    QString esperado;
};

class LeerTextoTest : public ::testing::TestWithParam<TextoCase> {};

TEST_P(LeerTextoTest, ReadsWindows1252CodesAndBlanksTheLowOnes)
{
    const TextoCase& c = GetParam();
    // Builds the hex text of the bytes after a colon, so the first byte sits at position 2.
    QString t = QStringLiteral(":");
    for (uint8_t b : c.bytes)
        t += hexByte(b);
    const QString r = LeerTexto(t, 2, c.n);
    // The result always has exactly n characters.
    EXPECT_EQ(r.size(), c.n);
    EXPECT_EQ(r, c.esperado);
}

// Codes up to 0x21 turn into blanks, while 0x22 and above are mapped through the Windows-1252 code
// page, where 0x80 is the euro sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeerTextoTest,
    ::testing::Values(
        // The exclamation mark, the blank and the zeros all become blanks.
        TextoCase{{0x41, 0x42, 0x43, 0x21, 0x20, 0, 0, 0, 0, 0}, 10, QStringLiteral("ABC       ")},
        // Accented letters and signs of the code page.
        TextoCase{{0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xFC}, 8,
                  QStringLiteral("áéíóúñÑü")},
        TextoCase{{0x80, 0xB0, 0x22, 0x7E, 0xFF, 0x9C, 0x8A, 0xBF}, 8,
                  QStringLiteral("€°\"~ÿœŠ¿")},
        TextoCase{{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, 10,
                  QStringLiteral("          ")},
        TextoCase{{0x1F, 0x0D, 0x0A, 0x22}, 4, QStringLiteral("   \"")},
        // Bytes past the end of the text are blanks; the length stays n.
        TextoCase{{0x4F, 0x4B}, 10, QStringLiteral("OK        ")},
        TextoCase{{}, 0, QString()}));

// --- General configuration ------------------------------------------------------------------

TEST(GuardarCFGGral, LayoutOfTheRecordSet)
{
    // Sixteen zero bytes are enough to get the layout: fourteen fields, all with attribute 64 and
    // their own defined sizes.
    expectLayout(GuardarCFGGral(lectura(3, Bytes(16, 0))),
                 {{"nroSerie", D, 3, 64},    {"comIdent", I, 10, 64},  {"comBaud", D, 20, 64},
                  {"comDelRtsTx", I, 15, 64}, {"dispBack", I, 10, 64}, {"dispTipo", I, 10, 64},
                  {"dispVar1", I, 20, 64},   {"dispVar2", I, 20, 64},  {"entVoltaje", I, 15, 64},
                  {"memPresente", I, 10, 64}, {"memPeriodo", I, 10, 64},
                  {"Pluviometro", I, 10, 64}, {"ResetExterno", I, 10, 64}, {"Veleta", I, 10, 64}});
}

struct GralCase {
    const char* nombre;
    Bytes datos;
    std::vector<double> esperados; // in field order
};

class GuardarCFGGralTest : public ::testing::TestWithParam<GralCase> {};

// Checks every field by position against the expected value, read as a double.
TEST_P(GuardarCFGGralTest, ReadsEveryFieldFromItsBytes)
{
    const GralCase& c = GetParam();
    RecordsetPtr rs = GuardarCFGGral(lectura(3, c.datos));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->absolutePosition(), 1);
    for (int i = 0; i < rs->fieldCount(); ++i)
        EXPECT_EQ(rt::toDouble(rs->value(i)), c.esperados[i]) << rs->field(i).name.toStdString();
}

// In the worked example, 0x34 0x12 gives 0x1234 = 4660, then 0x05 gives 5, and 0x80 0x25 gives
// 0x2580 = 9600. The remaining eleven fields take one byte each: 2 + 1 + 2 + 11 = 16 bytes. In
// DistinctBytes, 0x01 0x80 gives 0x8001 = 32769, which shows the serial number is read unsigned.
INSTANTIATE_TEST_SUITE_P(
    Replies, GuardarCFGGralTest,
    ::testing::Values(
        GralCase{"WorkedExample",
                 {0x34, 0x12, 0x05, 0x80, 0x25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                 {4660, 5, 9600, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        GralCase{"AllZero", Bytes(16, 0), std::vector<double>(14, 0)},
        GralCase{"AllHigh", Bytes(16, 0xFF),
                 {65535, 255, 65535, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        // Each byte a different value: no field read from a neighbour's byte.
        GralCase{"DistinctBytes",
                 {0x01, 0x80, 0x02, 0x00, 0x4B, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                  0x0B, 0x0C, 0x0D},
                 {32769, 2, 19200, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GuardarCFGGral, ShortOrDamagedFrameReadsZeros)
{
    // Only one data byte, 0x34, is present: it becomes the low byte of nroSerie, and every other
    // field reads as zero.
    RecordsetPtr rs = GuardarCFGGral(QStringLiteral(":01031034"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rt::toDouble(rs->value("nroSerie")), 0x34);
    EXPECT_EQ(rt::toDouble(rs->value("comBaud")), 0);
    EXPECT_EQ(rt::toDouble(rs->value("Veleta")), 0);
    // Even empty text yields a single row of zeros, with no error.
    rs = GuardarCFGGral(QString());
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rt::toDouble(rs->value("comIdent")), 0);
}

// --- Analog inputs --------------------------------------------------------------------------

namespace {

struct EntradaAnalogica {
    QString ident;
    QString units;
    int hab, prom, low, histLow, histHigh, high, temp, decimales;
    int cta[9];
    int ui[9];
};

// Lays out one analog input record: 10 + 8 text bytes, hab, prom, low (2 bytes), histLow,
// histHigh, high (2 bytes), temp, decimales. That makes 28 bytes, then nine calibration pairs of 2
// + 2 bytes, for 64 bytes in all. Words are written low byte first.
Bytes registroEA(const EntradaAnalogica& e)
{
    Bytes b = texto(e.ident, 10);
    append(b, texto(e.units, 8));
    b.push_back(uint8_t(e.hab));
    b.push_back(uint8_t(e.prom));
    le16(b, e.low);
    b.push_back(uint8_t(e.histLow));
    b.push_back(uint8_t(e.histHigh));
    le16(b, e.high);
    b.push_back(uint8_t(e.temp));
    b.push_back(uint8_t(e.decimales));
    for (int j = 0; j < 9; ++j) {
        // Masking to 16 bits writes negative values as two's complement, and the decoder should
        // read them back as signed.
        le16(b, e.cta[j] & 0xFFFF);
        le16(b, e.ui[j] & 0xFFFF);
    }
    return b;
}

// The second entry is at the extremes: low and high are read unsigned up to 65535, while cta and
// ui are read signed down to -32768.
const EntradaAnalogica kEntradas[4] = {
    {QStringLiteral("Nivel"), QStringLiteral("m"), 1, 4, 100, 5, 6, 900, 10, 2,
     {0, 100, 200, 300, 400, 500, 600, 700, 800}, {0, 10, 20, 30, 40, 50, 60, 70, 80}},
    // Extremes: unsigned 16-bit ends, signed ends on the curve, accented padded texts.
    {QStringLiteral("Presión"), QStringLiteral("kg/cm²"), 255, 255, 65535, 255, 255, 65535, 255,
     255, {-32768, -1, 0, 1, 32767, -32768, -1, 0, 32767},
     {32767, -32768, -1, 0, 1, 32767, -32768, 1, -1}},
    {QStringLiteral("Caudal Año"), QStringLiteral("m³/h"), 0, 0, 0, 0, 0, 0, 0, 0,
     {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {QStringLiteral("ÁÉÍÓÚÑáéíó"), QStringLiteral("°C€ºªçÇü"), 1, 8, 32768, 128, 127, 32767, 60,
     3, {-100, -50, 0, 50, 100, 150, 200, 250, 300},
     {-1000, -500, 0, 500, 1000, 1500, 2000, 2500, 3000}},
};

// Pads with blanks or cuts to exactly w characters, the width the decoders return for text fields.
QString pad(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

} // namespace

TEST(GuardarCFGEAnalogicas, LayoutPutsPromBeforeHab)
{
    // In the layout, prom comes before hab, although the record stores hab first; the values must
    // still land in their own fields.
    std::vector<CampoEsperado> campos = {
        {"ident", T, 20, 64}, {"units", T, 20, 64},   {"prom", I, 20, 64},     {"hab", I, 20, 64},
        {"low", I, 15, 64},   {"histLow", I, 10, 64}, {"histHigh", I, 10, 64}, {"high", I, 20, 64},
        {"temp", I, 15, 64},  {"decimales", I, 10, 64}};
    static const char* const pares[] = {"cta1", "ui1", "cta2", "ui2", "cta3", "ui3",
                                        "cta4", "ui4", "cta5", "ui5", "cta6", "ui6",
                                        "cta7", "ui7", "cta8", "ui8", "cta9", "ui9"};
    for (const char* p : pares)
        campos.push_back({p, D, 10, 64});
    // Empty text with a count of 0 still gives the full layout, with no rows.
    expectLayout(GuardarCFGEAnalogicas(QString(), 0), campos);
}

TEST(GuardarCFGEAnalogicas, FourFramesGiveFourRowsInInputOrder)
{
    QString text;
    for (const auto& e : kEntradas)
        text += lectura(3, registroEA(e));
    RecordsetPtr rs = GuardarCFGEAnalogicas(text, 4);
    ASSERT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->absolutePosition(), 1);
    for (int i = 0; i < 4; ++i, rs->moveNext()) {
        SCOPED_TRACE(i);
        const EntradaAnalogica& e = kEntradas[i];
        EXPECT_EQ(rs->value("ident").toString(), pad(e.ident, 10));
        EXPECT_EQ(rs->value("units").toString(), pad(e.units, 8));
        EXPECT_EQ(rt::toDouble(rs->value("hab")), e.hab);
        EXPECT_EQ(rt::toDouble(rs->value("prom")), e.prom);
        EXPECT_EQ(rt::toDouble(rs->value("low")), e.low);
        EXPECT_EQ(rt::toDouble(rs->value("histLow")), e.histLow);
        EXPECT_EQ(rt::toDouble(rs->value("histHigh")), e.histHigh);
        EXPECT_EQ(rt::toDouble(rs->value("high")), e.high);
        EXPECT_EQ(rt::toDouble(rs->value("temp")), e.temp);
        EXPECT_EQ(rt::toDouble(rs->value("decimales")), e.decimales);
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(rt::toDouble(rs->value(QStringLiteral("cta%1").arg(j + 1))), e.cta[j]) << j;
            EXPECT_EQ(rt::toDouble(rs->value(QStringLiteral("ui%1").arg(j + 1))), e.ui[j]) << j;
        }
    }
}

// --- Digital outputs, 4-20 mA output, advanced logic ---------------------------------------

namespace {

// A digital output record: 10 + 8 + 8 text bytes, logInt, ret and four switch bytes, 32 bytes in
// all.
struct SalidaDigital {
    QString ident, textON, textOFF;
    int logInt, ret, sw[4];
};

Bytes registroSD(const SalidaDigital& s)
{
    Bytes b = texto(s.ident, 10);
    append(b, texto(s.textON, 8));
    append(b, texto(s.textOFF, 8));
    b.push_back(uint8_t(s.logInt));
    b.push_back(uint8_t(s.ret));
    for (int k : s.sw)
        b.push_back(uint8_t(k));
    return b;
}

const SalidaDigital kSalidas[] = {
    {QStringLiteral("Bomba"), QStringLiteral("Encendid"), QStringLiteral("Apagada"), 1, 0,
     {1, 2, 4, 8}},
    {QStringLiteral("Válvula Nº2"), QStringLiteral("Abierta"), QStringLiteral("Cerrada"), 2, 255,
     {255, 0, 128, 127}},
    {QStringLiteral("ñ"), QStringLiteral("Sí"), QStringLiteral("Señal ¡"), 0, 1, {0, 0, 0, 0}},
};

} // namespace

TEST(GuardarCFGSDigitales, LayoutOfTheRecordSet)
{
    expectLayout(GuardarCFGSDigitales(QString(), 0),
                 {{"ident", T, 20, 64}, {"textON", T, 20, 64}, {"textOFF", T, 20, 64},
                  {"logInt", I, 20, 64}, {"ret", I, 15, 64}, {"aiSwitchStat1", I, 10, 64},
                  {"aiSwitchStat2", I, 10, 64}, {"aiSwitchStat3", I, 10, 64},
                  {"aiSwitchStat4", I, 10, 64}});
}

TEST(GuardarCFGSDigitales, ReadsEachOutputFromItsFrame)
{
    // Pairs the outputs as 0 and 1, then 1 and 2, so every sample output appears in both the first
    // and the second row.
    for (int a = 0; a < 2; ++a) {
        const SalidaDigital& s1 = kSalidas[a];
        const SalidaDigital& s2 = kSalidas[a + 1];
        // Two frames joined, with a count of 2, give one row per frame.
        RecordsetPtr rs = GuardarCFGSDigitales(lectura(3, registroSD(s1)) + lectura(3, registroSD(s2)), 2);
        ASSERT_EQ(rs->recordCount(), 2);
        for (const SalidaDigital* s : {&s1, &s2}) {
            // Texts longer than their width are cut on the device; a name keeps 10 characters.
            EXPECT_EQ(rs->value("ident").toString(), pad(s->ident, 10));
            EXPECT_EQ(rs->value("textON").toString(), pad(s->textON, 8));
            EXPECT_EQ(rs->value("textOFF").toString(), pad(s->textOFF, 8));
            EXPECT_EQ(rt::toDouble(rs->value("logInt")), s->logInt);
            EXPECT_EQ(rt::toDouble(rs->value("ret")), s->ret);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(rt::toDouble(rs->value(QStringLiteral("aiSwitchStat%1").arg(k + 1))), s->sw[k]);
            // Advances to the next row for the next expected output.
            rs->moveNext();
        }
    }
}

TEST(GuardarCFGSDigitales, OneFrameForTwoRowsGivesABlankSecondRowAndThreeRowsFail)
{
    const QString text = lectura(3, registroSD(kSalidas[0]));
    // The count asks for two rows but only one frame is present: the missing row is filled with
    // blanks and zeros.
    RecordsetPtr rs = GuardarCFGSDigitales(text, 2);
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    EXPECT_EQ(rs->value("ident").toString(), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(rs->value("textON").toString(), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(rt::toDouble(rs->value("logInt")), 0);
    // With three rows asked for from one frame, the decoder raises SubscriptOutOfRange.
    EXPECT_EQ(errorOf([&] { GuardarCFGSDigitales(text, 3); }), ErrorNumber::SubscriptOutOfRange);
}

struct CantCase {
    const char* nombre;
    std::function<RecordsetPtr(const QString&, int16_t)> decoder;
};

class DecodersWithCountTest : public ::testing::TestWithParam<CantCase> {};

TEST_P(DecodersWithCountTest, EmptyTextFailsAndNoCountGivesNoRow)
{
    const auto& dec = GetParam().decoder;
    // Empty text with a count of 1 raises an error in every decoder that takes a count.
    EXPECT_EQ(errorOf([&] { dec(QString(), 1); }), ErrorNumber::SubscriptOutOfRange);
    for (int16_t cant : {int16_t(0), int16_t(-1)}) {
        // 64 bytes is enough for any one record of these decoders. A count of zero or below gives
        // an open record set with its fields and no rows.
        RecordsetPtr rs = dec(lectura(3, Bytes(64, 0x41)), cant);
        ASSERT_TRUE(rs);
        EXPECT_TRUE(rs->isOpen());
        EXPECT_GT(rs->fieldCount(), 0);
        EXPECT_EQ(rs->recordCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, DecodersWithCountTest,
    ::testing::Values(CantCase{"EAnalogicas", GuardarCFGEAnalogicas},
                      CantCase{"SDigitales", GuardarCFGSDigitales},
                      CantCase{"S4a20", GuardarCFGS4a20},
                      CantCase{"LogAvanzada", GuardarLogAvanzadaDigitales}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GuardarCFGS4a20, LayoutAndValues)
{
    struct Case {
        Bytes datos;
        int esperados[4];
    };
    // Each of the four bytes goes to one field, in order, unchanged from 0 to 255.
    const Case cases[] = {{{1, 2, 3, 4}, {1, 2, 3, 4}},
                          {{0, 0, 0, 0}, {0, 0, 0, 0}},
                          {{255, 255, 255, 255}, {255, 255, 255, 255}},
                          {{2, 4, 51, 255}, {2, 4, 51, 255}}};
    for (const Case& c : cases) {
        RecordsetPtr rs = GuardarCFGS4a20(lectura(3, c.datos), 1);
        expectLayout(rs, {{"logInt", I, 20, 64}, {"aiSetup", I, 20, 64}, {"cta4mA", I, 20, 64},
                          {"cta20mA", I, 20, 64}});
        ASSERT_EQ(rs->recordCount(), 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(rt::toDouble(rs->value(k)), c.esperados[k]) << k;
    }
}

TEST(GuardarLogAvanzadaDigitales, TwoOutputsGiveFortyRowsInOrder)
{
    Bytes t1, t2;
    for (int k = 0; k < 20; ++k) {
        // The last byte of the first output is 0, so a zero value is covered too.
        t1.push_back(uint8_t(k == 19 ? 0 : 16 + k % 13));
        t2.push_back(uint8_t(255 - k));
    }
    RecordsetPtr rs = GuardarLogAvanzadaDigitales(lectura(3, t1) + lectura(3, t2), 2);
    // Orden has defined size 0 and attributes 32, unlike the other fields.
    expectLayout(rs, {{"Numero", I, 20, 64}, {"Orden", I, 0, 32}, {"Valor", I, 10, 64}});
    ASSERT_EQ(rs->recordCount(), 40);
    EXPECT_EQ(rs->absolutePosition(), 1);
    for (int i = 0; i < 40; ++i, rs->moveNext()) {
        // Twenty bytes per output: row i is output i / 20 + 1 (numbered from 1) and position i %
        // 20 (numbered from 0).
        const int salida = i / 20 + 1;
        const int orden = i % 20;
        EXPECT_EQ(rt::toInt32(rs->value("Numero")), salida) << i;
        EXPECT_EQ(rt::toInt32(rs->value("Orden")), orden) << i;
        EXPECT_EQ(rt::toInt32(rs->value("Valor")), salida == 1 ? t1[orden] : t2[orden]) << i;
    }
}

// --- Alarms ---------------------------------------------------------------------------------

struct AlarmCase {
    const char* nombre;
    QString texto;
    // Fields go by input as low, high and failure, so input k uses bits 3(k-1) to 3(k-1)+2.
    uint32_t esperado; // bit i = field i true (bits 12, 13: relays)
};

namespace {
// Builds a function-2 reply with the 16-bit word in two bytes, low byte first.
QString discretas(int palabra) { return lectura(2, {uint8_t(palabra & 0xFF), uint8_t(palabra >> 8)}); }
// Builds a function-1 reply with one byte; its bits 0 and 1 are the two relays.
QString bobinas(int reles) { return lectura(1, {uint8_t(reles)}); }
} // namespace

class GuardarAlarmasTest : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(GuardarAlarmasTest, SetsEachFlagFromItsBit)
{
    const AlarmCase& c = GetParam();
    RecordsetPtr rs = GuardarAlarmas(c.texto);
    ASSERT_EQ(rs->recordCount(), 1);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(rs->value(i).toBool(), bool(c.esperado & (1u << i))) << rs->field(i).name.toStdString();
}

// In HighEA2AndRelay2, bit 4 (0x0010) is AAltaEA2 and coil value 2 sets Rele2, which is bit 13
// (0x2000); together they give 0x2010. Discrete bits above 11 and coil bits above 1 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Replies, GuardarAlarmasTest,
    ::testing::Values(
        AlarmCase{"AllSet", discretas(0x0FFF) + bobinas(3), 0x3FFF},
        AlarmCase{"OnlyLowEA1", discretas(0x0001) + bobinas(0), 0x0001},
        AlarmCase{"OnlyFailureEA4", discretas(0x0800) + bobinas(0), 0x0800},
        AlarmCase{"HighEA2AndRelay2", discretas(0x0010) + bobinas(2), 0x2010},
        AlarmCase{"Relay1Only", discretas(0) + bobinas(1), 0x1000},
        AlarmCase{"UpperBitsIgnored", discretas(0xF000) + bobinas(0xFC), 0x0000},
        // The coil reply missing: the relays read false.
        AlarmCase{"NoCoilReply", discretas(0x0555), 0x0555}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GuardarAlarmas, LayoutAndFailureWithoutALineBreak)
{
    std::vector<CampoEsperado> campos;
    for (const char* n : {"ABajaEA1", "AAltaEA1", "FallaEA1", "ABajaEA2", "AAltaEA2", "FallaEA2",
                          "ABajaEA3", "AAltaEA3", "FallaEA3", "ABajaEA4", "AAltaEA4", "FallaEA4",
                          "Rele1", "Rele2"})
        campos.push_back({n, B, 15, 68});
    // All fourteen flags are Boolean, with defined size 15 and attributes 68.
    expectLayout(GuardarAlarmas(discretas(1) + bobinas(1)), campos);
    // A frame with no CR LF cannot be split into its parts and raises SubscriptOutOfRange, and so
    // does empty text.
    EXPECT_EQ(errorOf([] { GuardarAlarmas(QStringLiteral(":0102020100FA")); }),
              ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([] { GuardarAlarmas(QString()); }), ErrorNumber::SubscriptOutOfRange);
}

// --- Instantaneous values -------------------------------------------------------------------

TEST(GuardarDatosIns, RegistersAreUnsignedHighByteFirst)
{
    // Registers cover both ends of 16 bits; 32768 and 65535 must stay positive.
    const int regs[8] = {0, 1, 255, 256, 32767, 32768, 65535, 0x1234};
    Bytes d;
    // Big-endian, the opposite order to the configuration words.
    for (int r : regs)
        be16(d, r);
    RecordsetPtr rs = GuardarDatosIns(lectura(4, d));
    expectLayout(rs, {{"EA1", D, 15, 68}, {"EA2", D, 15, 68}, {"EA3", D, 15, 68}, {"EA4", D, 15, 68},
                      {"EA1E", D, 15, 68}, {"EA2E", D, 15, 68}, {"EA3E", D, 15, 68},
                      {"EA4E", D, 15, 68}});
    ASSERT_EQ(rs->recordCount(), 1);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rs->value(k).toDouble(), regs[k]) << k;
}

TEST(GuardarDatosIns, ShortReplyReadsZerosPastItsEnd)
{
    // The reply carries only two registers, 0xFFFF and 0x0102. The next register's high byte is
    // the LRC digits F5, and its low byte falls on CR LF, which reads as 0.
    RecordsetPtr rs = GuardarDatosIns(QStringLiteral(":010404FFFF0102F5\r\n"));
    EXPECT_EQ(rs->value("EA1").toDouble(), 65535);
    EXPECT_EQ(rs->value("EA2").toDouble(), 0x0102);
    EXPECT_EQ(rs->value("EA3").toDouble(), 0xF500); // the LRC, then CR LF: whatever follows
    EXPECT_EQ(rs->value("EA4E").toDouble(), 0);
}

// --- Historical records ---------------------------------------------------------------------

namespace {

struct Registro {
    int anio, mes, dia, hora, minutos;
    int ea[4];
};

// A historical record: five date and time bytes, one filler byte 0xEE, four signed words low byte
// first, and two trailing bytes 0xAB 0xCD. That is 16 bytes per record, so a page of eight records
// is 128 bytes.
Bytes registroHistorico(const Registro& r)
{
    Bytes b{uint8_t(r.anio), uint8_t(r.mes), uint8_t(r.dia), uint8_t(r.hora), uint8_t(r.minutos),
            0xEE};
    for (int v : r.ea)
        le16(b, v & 0xFFFF);
    b.push_back(0xAB);
    b.push_back(0xCD);
    return b;
}

// Derives every field from n, so the number of a row can be checked against its values. EA4
// alternates between the two signed extremes.
Registro registroNumero(int n)
{
    return {n % 100, n % 12 + 1, n % 28 + 1, n % 24, n % 60,
            {n, -n, n * 3 % 32768, (n % 2) ? 32767 : -32768}};
}

QString pagina(int primero)
{
    Bytes recs;
    for (int j = 0; j < 8; ++j)
        append(recs, registroHistorico(registroNumero(primero + j)));
    return paginaHistorica(recs);
}

// Field k, for k from 0 to 3, is EA1 to EA4, which come first in the layout.
void expectRegistro(const RecordsetPtr& rs, const Registro& r)
{
    EXPECT_EQ(rs->value("anio").toDouble(), r.anio);
    EXPECT_EQ(rs->value("mes").toDouble(), r.mes);
    EXPECT_EQ(rs->value("dia").toDouble(), r.dia);
    EXPECT_EQ(rs->value("hora").toDouble(), r.hora);
    EXPECT_EQ(rs->value("minutos").toDouble(), r.minutos);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rs->value(k).toDouble(), r.ea[k]) << "EA" << k + 1;
}

} // namespace

TEST(GuardarDatosHisto, LayoutOfTheRecordSet)
{
    // A text with no pages gives the layout and no rows.
    expectLayout(GuardarDatosHisto(QStringLiteral("@@@@0@@@@0")),
                 {{"EA1", D, 15, 68}, {"EA2", D, 15, 68}, {"EA3", D, 15, 68}, {"EA4", D, 15, 68},
                  {"anio", D, 15, 68}, {"mes", D, 15, 68}, {"dia", D, 15, 68}, {"hora", D, 15, 68},
                  {"minutos", D, 15, 68}, {"nroReg", I, 0, 68}, {"TotalReg", I, 0, 68}});
}

TEST(GuardarDatosHisto, NumbersTheRowsFromTheFirstPageOnAndMarksTheTotal)
{
    // The text after the first "@@@@" is the first page number: page 3 times 8 records gives
    // nroReg 24. The number after the second "@@@@" is the total, 40, written on every row.
    const QString text = pagina(24) + pagina(32) + QStringLiteral("@@@@3@@@@40");
    int llamadas = 0;
    // The callback runs once per decoded row, 16 times here.
    RecordsetPtr rs = GuardarDatosHisto(text, [&] { ++llamadas; });
    ASSERT_EQ(rs->recordCount(), 16);
    EXPECT_EQ(llamadas, 16);
    EXPECT_EQ(rs->absolutePosition(), 1);
    for (int i = 0; i < 16; ++i, rs->moveNext()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs->value("nroReg").toInt(), 24 + i);
        EXPECT_EQ(rs->value("TotalReg").toInt(), 40);
        expectRegistro(rs, registroNumero(24 + i));
    }
}

TEST(GuardarDatosHisto, ExtremeValuesOfARecord)
{
    const Registro casos[] = {
        {0x1A, 12, 31, 23, 59, {32767, -32768, -1, 0}},
        {0, 0, 0, 0, 0, {0, 1, -2, 12345}},
        {255, 255, 255, 255, 255, {-32768, 32767, 1, -1}},
    };
    for (const Registro& r : casos) {
        Bytes recs;
        for (int j = 0; j < 8; ++j)
            append(recs, registroHistorico(r));
        // Eight copies of the same extreme record, so every row must hold the same values.
        RecordsetPtr rs = GuardarDatosHisto(paginaHistorica(recs) + QStringLiteral("@@@@0@@@@8"));
        ASSERT_EQ(rs->recordCount(), 8);
        for (int j = 0; j < 8; ++j, rs->moveNext())
            expectRegistro(rs, r);
    }
}

TEST(GuardarDatosHisto, PartsAndLinesOfTheText)
{
    struct Case {
        const char* nombre;
        QString texto;
        int filas;
        int primerNro;
        int total;
    };
    // The total does not limit the rows: 16 rows are decoded although the total is 10. A single
    // "@@@@2" gives 2 as both the page and the total. A page whose frame lost its CR LF is not
    // decoded. Page -1 numbers the rows from -8. Page 8191 numbers them from 8191 × 8 = 65528.
    const Case casos[] = {
        {"CountSmallerThanPages", pagina(0) + pagina(8) + QStringLiteral("@@@@0@@@@10"), 16, 0, 10},
        {"OneSeparatorServesForBoth", pagina(16) + QStringLiteral("@@@@2"), 8, 16, 2},
        {"LastFrameWithoutLineBreakNotDecoded",
         pagina(0) + pagina(8).chopped(2) + QStringLiteral("@@@@0@@@@16"), 8, 0, 16},
        {"NoReplies", QStringLiteral("@@@@5@@@@0"), 0, 0, 0},
        {"NegativeFirstPage", pagina(0) + QStringLiteral("@@@@-1@@@@3"), 8, -8, 3},
        {"LargeCount", pagina(65528) + QStringLiteral("@@@@8191@@@@65535"), 8, 65528, 65535},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.nombre);
        RecordsetPtr rs = GuardarDatosHisto(c.texto);
        ASSERT_EQ(rs->recordCount(), c.filas);
        if (c.filas > 0) {
            EXPECT_EQ(rs->value("nroReg").toInt(), c.primerNro);
            EXPECT_EQ(rs->value("TotalReg").toInt(), c.total);
            rs->moveLast();
            EXPECT_EQ(rs->value("nroReg").toInt(), c.primerNro + c.filas - 1);
        }
    }
}

TEST(GuardarDatosHisto, AShortPageStillGivesEightRowsWithZerosPastItsEnd)
{
    // A page holding only one record still yields eight rows; the seven missing records read as
    // zeros and are numbered 1 to 7.
    const QString text = paginaHistorica(registroHistorico(registroNumero(5))) + QStringLiteral("@@@@0@@@@1");
    RecordsetPtr rs = GuardarDatosHisto(text);
    ASSERT_EQ(rs->recordCount(), 8);
    expectRegistro(rs, registroNumero(5));
    rs->moveLast();
    EXPECT_EQ(rs->value("anio").toDouble(), 0);
    EXPECT_EQ(rs->value("EA4").toDouble(), 0);
    EXPECT_EQ(rs->value("nroReg").toInt(), 7);
}

TEST(GuardarDatosHisto, MalformedTextsRaiseTheirErrors)
{
    struct Case {
        QString texto;
        int error;
    };
    // No separator raises SubscriptOutOfRange, a page or total that is not a number raises
    // TypeMismatch, and a total too large raises Overflow.
    const Case casos[] = {
        {pagina(0), ErrorNumber::SubscriptOutOfRange},
        {QString(), ErrorNumber::SubscriptOutOfRange},
        {pagina(0) + QStringLiteral("@@@@x@@@@8"), ErrorNumber::TypeMismatch},
        {pagina(0) + QStringLiteral("@@@@0@@@@"), ErrorNumber::TypeMismatch},
        {pagina(0) + QStringLiteral("@@@@0@@@@99999999999"), ErrorNumber::Overflow},
    };
    for (const Case& c : casos)
        EXPECT_EQ(errorOf([&] { GuardarDatosHisto(c.texto); }), c.error) << c.texto.right(20).toStdString();
}

// --- Error record ---------------------------------------------------------------------------

TEST(ErrorProcesando, ShortAndLongTexts)
{
    struct Case {
        QString texto;
        QVariant id, descripcion, error;
    };
    // A text shorter than two characters leaves Id and Descripcion null and puts "Error" in the
    // Error field. Longer texts give Id "1", Descripcion "Error", and the whole text in Error.
    const Case casos[] = {
        {QString(), QVariant(), QVariant(), QStringLiteral("Error")},
        {QStringLiteral("x"), QVariant(), QVariant(), QStringLiteral("Error")},
        {QStringLiteral("xy"), QStringLiteral("1"), QStringLiteral("Error"), QStringLiteral("xy")},
        {QStringLiteral(":0103"), QStringLiteral("1"), QStringLiteral("Error"), QStringLiteral(":0103")},
        // A text longer than the field's defined size is kept whole.
        {QString(120, QLatin1Char('A')), QStringLiteral("1"), QStringLiteral("Error"),
         QString(120, QLatin1Char('A'))},
    };
    for (const Case& c : casos) {
        RecordsetPtr rs = ErrorProcesando(c.texto);
        expectLayout(rs, {{"Id", T, 50, 64}, {"Descripcion", T, 50, 64}, {"Error", T, 50, 64}});
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->value("Id").isNull(), c.id.isNull());
        EXPECT_EQ(rs->value("Id").toString(), c.id.toString());
        EXPECT_EQ(rs->value("Descripcion").isNull(), c.descripcion.isNull());
        EXPECT_EQ(rs->value("Descripcion").toString(), c.descripcion.toString());
        EXPECT_EQ(rs->value("Error").toString(), c.error.toString());
    }
}

// --- Record-set copies ------------------------------------------------------------------------

TEST(ClonarRecordset, CopiesFieldsAndRows)
{
    RecordsetPtr src = GuardarCFGSDigitales(lectura(3, registroSD(kSalidas[0])) +
                                                lectura(3, registroSD(kSalidas[1])), 2);
    // With false, only the field definitions are copied and no rows.
    RecordsetPtr sinFilas = ClonarRecordset(src, false);
    ASSERT_EQ(sinFilas->fieldCount(), src->fieldCount());
    EXPECT_EQ(sinFilas->recordCount(), 0);

    RecordsetPtr copia = ClonarRecordset(src, true);
    ASSERT_EQ(copia->fieldCount(), src->fieldCount());
    for (int i = 0; i < src->fieldCount(); ++i) {
        EXPECT_EQ(copia->field(i).name, src->field(i).name);
        EXPECT_EQ(copia->field(i).type, src->field(i).type);
        EXPECT_EQ(copia->field(i).definedSize, src->field(i).definedSize);
        EXPECT_EQ(copia->field(i).attributes, src->field(i).attributes);
    }
    ASSERT_EQ(copia->recordCount(), 2);
    // Copying the rows leaves the source positioned after its last row.
    EXPECT_TRUE(src->eof());  // left after its last row
    copia->moveFirst();
    src->moveFirst();
    for (; !src->eof(); src->moveNext(), copia->moveNext())
        for (int i = 0; i < src->fieldCount(); ++i)
            EXPECT_EQ(copia->value(i), src->value(i));
}

TEST(ClonarRecordset, SourceWithoutRowsGivesOneRowOfFalseBooleans)
{
    RecordsetPtr src = Recordset::create();
    src->appendField("Rele1", FieldType::Boolean, 15, 68);
    src->appendField("Nombre", FieldType::VarChar, 20, 64);
    src->appendField("Valor", FieldType::Double, 15, 68, 10, 2);
    src->open();
    // With no rows in the source, the copy still gets one row: Boolean fields are false and the
    // others null. Precision and scale are carried over.
    RecordsetPtr copia = ClonarRecordset(src, true);
    ASSERT_EQ(copia->recordCount(), 1);
    copia->moveFirst();
    EXPECT_EQ(copia->value("Rele1"), QVariant(false));
    EXPECT_TRUE(copia->value("Nombre").isNull());
    EXPECT_TRUE(copia->value("Valor").isNull());
    EXPECT_EQ(copia->field("Valor").precision, 10);
    EXPECT_EQ(copia->field("Valor").numericScale, 2);
}

TEST(CopiarDatosCFG, TwoCallsWithTwoRowsLeaveFourRows)
{
    // Starts from a null pointer; the first call gives it the fields and rows of the source.
    RecordsetPtr destino;
    CopiarDatosCFG(destino, GuardarCFGSDigitales(lectura(3, registroSD(kSalidas[0])) +
                                                     lectura(3, registroSD(kSalidas[1])), 2));
    ASSERT_TRUE(destino);
    EXPECT_EQ(destino->recordCount(), 2);
    RecordsetPtr otra = GuardarCFGSDigitales(lectura(3, registroSD(kSalidas[1])) +
                                                 lectura(3, registroSD(kSalidas[2])), 2);
    // The rows of a later call are appended after the existing ones, and the source is left after
    // its last row.
    CopiarDatosCFG(destino, otra);
    ASSERT_EQ(destino->recordCount(), 4);
    EXPECT_TRUE(otra->eof());
    destino->moveLast();
    EXPECT_EQ(destino->value("ident").toString(), pad(kSalidas[2].ident, 10));
    // A source without rows changes nothing.
    RecordsetPtr vacia = GuardarCFGSDigitales(QString(), 0);
    CopiarDatosCFG(destino, vacia);
    EXPECT_EQ(destino->recordCount(), 4);
}
