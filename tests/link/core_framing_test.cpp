// Modbus ASCII frames: building, expected lengths, checking, hexadecimal conversions.
#include "Comunicador.h"
#include "Framing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A row of the build table: the arguments of ArmarPaqueteModbus, the frame it must give without CR
// LF, and the length DatosARecibir then expects for the reply. Address and quantity are doubles,
// which lets the table show how halves are rounded.
struct ArmarCaso {
    int func, equipo;
    double direccion, puntos;
    const char* paquet;
    const char* trama; // without CR LF
    int esperado;      // DatosARecibir of the frame
};

// Worked row: function 3, device 1, address 1000 (03E8), 8 registers gives 01 03 03E8 0008; those
// bytes sum to 0xF7, so the LRC is 0x100 - 0xF7 = 09. The reply is 1 colon + 6 header digits + 32
// data digits + 2 LRC digits + 2 for CR LF = 43 characters. The clock row turns each decimal pair
// of "2612131405" into one byte: 26 -> 1A, 12 -> 0C, 13 -> 0D, 14 -> 0E, 05 -> 05.
const ArmarCaso kArmar[] = {
    {3, 1, 1000, 8, "", ":010303E8000809", 43},
    {5, 1, 0, 65280, "", ":01050000FF00FB", 17},
    {6, 1, 0, 128, "", ":01060000008079", 17},
    {16, 1, 1168, 0, "0001FF00", ":011004900002040001FF0055", 17},
    {130, 1, 0, 0, "2612131405", ":01821A0C0D0E0537", 9},
    {133, 1, 0, 8, "", ":01850000000872", 269},
    {7, 1, 5, 5, "", ":0107F8", 0},                 // no fields of its own
    {1, 1, 0, 2, "", ":010100000002FC", 13},         // coils: 2 bits fit one byte
    {2, 1, 0, 12, "", ":01020000000CF1", 15},        // 12 discrete inputs: two bytes
    {4, 1, 0, 8, "", ":010400000008F3", 43},
    {128, 1, 0, 0, "", ":01807F", 0},
    {129, 1, 0, 0, "", ":01817E", 19},
    {131, 1, 0, 0, "", ":01837C", 13},
    {132, 1, 0, 0, "", ":018400007B", 9},
    {134, 1, 0, 0, "", ":018679", 15},
    {3, 1, 1000.5, 7.5, "", ":010303E8000809", 43}, // halves round to the even neighbour
    {3, 1, 1001.5, 8.5, "", ":010303EA000807", 43},
    {6, 1, 70000, 1, "", ":0106111700001D0", 18},   // a wide value is not cut
};

// Lets gtest show a failing row by its frame.
void PrintTo(const ArmarCaso& c, std::ostream* os)
{
    *os << c.trama;
}

class ArmarPaquete : public ::testing::TestWithParam<ArmarCaso> {};

// Builds the frame through the object and checks both the frame and the reply length the object
// derives from it.
TEST_P(ArmarPaquete, FrameAndExpectedLength)
{
    const ArmarCaso& c = GetParam();
    Comunicador com;
    const QString trama = com.ArmarPaqueteModbus(int16_t(c.func), int16_t(c.equipo), c.direccion,
                                                 c.puntos, QString::fromLatin1(c.paquet))
                              .toString();
    EXPECT_EQ(trama, QString::fromLatin1(c.trama) + CRLF);
    EXPECT_EQ(com.DatosARecibir(trama), c.esperado);
}

// Test names may not hold ":", so each row is named by its function and its index in the table.
INSTANTIATE_TEST_SUITE_P(Tabla, ArmarPaquete, ::testing::ValuesIn(kArmar),
                         [](const ::testing::TestParamInfo<ArmarCaso>& i) {
                             return "f" + std::to_string(i.param.func) + "_" + std::to_string(i.index);
                         });

// Payload characters map to registers as chars / 4 rounded up and to bytes as chars / 2 rounded
// down, so 10 characters give 3 registers and 5 bytes. After ":" and the 8 digits of device,
// function and address, the register count sits at 9, the byte count at 13 and the payload from
// 15.
TEST(ArmarPaqueteModbus, WriteMultipleCountsFromPayloadLength)
{
    // characters of the payload -> registers, bytes (a payload of 2n bytes is n registers)
    const struct {
        int chars, registros, bytes;
    } casos[] = {{4, 1, 2}, {8, 2, 4}, {12, 3, 6}, {32, 8, 16}, {40, 10, 20}, {64, 16, 32},
                 {128, 32, 64}, {6, 2, 3}, {2, 1, 1}, {10, 3, 5}};
    for (const auto& c : casos) {
        const QString payload(c.chars, u'1');
        const QString t = framing::ArmarPaqueteModbus(16, 1, 1000, 0, payload);
        SCOPED_TRACE(c.chars);
        EXPECT_EQ(t.mid(9, 4).toInt(nullptr, 16), c.registros);
        EXPECT_EQ(t.mid(13, 2).toInt(nullptr, 16), c.bytes);
        EXPECT_EQ(t.mid(15, c.chars), payload);
    }
}

// A clock payload must be pairs of decimal digits; "26AB" raises the type mismatch, and its record
// opens with 13 and ends with the object and the method.
TEST(ArmarPaqueteModbus, ClockPayloadNotDecimalRaisesTypeMismatchAndIsLogged)
{
    auto dir = std::make_unique<QTemporaryDir>();
    Comunicador com;
    com.setLogFolder(dir->path());
    try {
        com.ArmarPaqueteModbus(130, 1, 0, 0, QStringLiteral("26AB"));
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::TypeMismatch);
    }
    QFile f(com.ArchivoErrores());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.startsWith(QStringLiteral("13,"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Comunicador\",\"ArmarPaqueteModbus\"\r\n")));
}

// "261" splits as "26" and "1"; the single digit becomes byte 01, after 26 -> 1A.
TEST(ArmarPaqueteModbus, OddClockPayloadLastCharacterIsAPairByItself)
{
    EXPECT_EQ(framing::ArmarPaqueteModbus(130, 1, 0, 0, QStringLiteral("261")).left(9),
              QStringLiteral(":01821A01"));
}

// A read of 8191 registers would need 11 + 4 * 8191 = 32775 characters, past the 32767 a signed
// 16-bit length holds; 8189 registers give exactly 32767.
TEST(DatosARecibir, LengthPastSixteenBitsRaisesOverflowAndIsLogged)
{
    auto dir = std::make_unique<QTemporaryDir>();
    Comunicador com;
    com.setLogFolder(dir->path());
    const QString req = framing::ArmarPaqueteModbus(3, 1, 0, 8191); // 11 + 4 * 8191
    try {
        com.DatosARecibir(req);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Overflow);
    }
    EXPECT_TRUE(QFile::exists(com.ArchivoErrores()));
    EXPECT_EQ(framing::DatosARecibir(framing::ArmarPaqueteModbus(3, 1, 0, 8189)), 32767);
}

// The quantity is read as signed, so FFFF is -1 and the length is 11 + 4 * -1 = 7; nine bits need
// two bytes, 11 + 4 = 15; a request too short or not hexadecimal gives 0.
TEST(DatosARecibir, QuantityIsSignedSixteenBitsAndShortRequestsGiveZero)
{
    EXPECT_EQ(framing::DatosARecibir(QStringLiteral(":01030000FFFF")), 7); // P = -1
    EXPECT_EQ(framing::DatosARecibir(QStringLiteral(":0101000000090")), 15); // 9 bits: 2 bytes
    EXPECT_EQ(framing::DatosARecibir(QString()), 0);
    EXPECT_EQ(framing::DatosARecibir(QStringLiteral(":01")), 0);
    EXPECT_EQ(framing::DatosARecibir(QStringLiteral(":01ZZ")), 0);
}

struct VerificarCaso {
    const char* nombre;
    QString texto;
    int cant;
    QString esperado;
};

// The check returns the frame when its digits, LRC and the expected length agree, and an empty
// string otherwise; one noise character before the colon is dropped, while "OK\r\nxx" in front is
// refused, and an expected length of zero or below gives nothing.
TEST(VerificarPaqueteModbus, AcceptsAndRejects)
{
    const QString f = QStringLiteral(":010303E8000809") + CRLF; // 17 characters
    const VerificarCaso casos[] = {
        {"exact frame", f, 17, f},
        {"wrong LRC", QStringLiteral(":010303E8000808") + CRLF, 17, QString()},
        {"noise before the colon", QStringLiteral("x") + f, 17, f},
        {"much noise before the colon", QStringLiteral("OK\r\nxx") + f, 17, QString()},
        {"no colon", QStringLiteral("010303E8000809") + CRLF, 17, QString()},
        {"one character after LF, LRC digit 0", f + QStringLiteral("Z"), 17, f + QStringLiteral("Z")},
        {"shorter than expected", f.left(16), 17, QString()},
        {"expected longer than the frame", f, 19, QString()},
        {"empty", QString(), 17, QString()},
        {"colon only", QStringLiteral(":"), 17, QString()},
        {"colon CR LF", QStringLiteral(":\r\n"), 3, QString()},
        {"expected 0", f, 0, QString()},
        {"expected negative", f, -5, QString()},
        {"non hex data", QStringLiteral(":01G303E8000809") + CRLF, 17, QString()},
        {"lower-case LRC is not the LRC", QStringLiteral(":01050000FF00fb") + CRLF, 17, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(framing::VerificarPaqueteModbus(c.texto, int16_t(c.cant)), c.esperado);
    }
    Comunicador com;
    // Through the object the frame passes as a QVariant; a null QVariant gives an empty string.
    EXPECT_EQ(com.VerificarPaqueteModbus(QVariant(f), 17).toString(), f);
    EXPECT_EQ(com.VerificarPaqueteModbus(QVariant(), 17).toString(), QString());
}

TEST(VerificarPaqueteModbus, CharacterAfterLfMatchesOnlyWhenFirstLrcDigitIsZero)
{
    const QString f = QStringLiteral(":01050000FF00FB") + CRLF; // LRC starts with F
    EXPECT_EQ(framing::VerificarPaqueteModbus(f, 17), f);
    EXPECT_EQ(framing::VerificarPaqueteModbus(f + QStringLiteral("Z"), 17), QString());
}

// The length comes from the reply's own header: ":010310" has byte count 0x10, so 11 + 2 * 16 =
// 43; a page reply (0x85) carries one byte more, 13 + 2 * 0x20 = 77; codes with no byte count have
// fixed lengths. Text with no colon gives 0, and a colon with an unreadable header gives 11.
TEST(LargoRespuesta, FromTheReplysOwnHeader)
{
    const struct {
        const char* texto;
        int largo;
    } casos[] = {
        {":010310", 43},              // function 3, 16 bytes
        {":0104100000", 43},
        {":01020200", 15},
        {":0105", 17}, {":0106", 17}, {":0110", 17},
        {":0181", 19}, {":0182", 9}, {":0184", 9}, {":0183", 13}, {":0186", 15},
        {":018520", 13 + 64},
        {":018302", 13},              // 0x83 carries no byte count
        {":0183FF", 13},
        {":018302:0103", 11 + 4},     // the last colon's code, the first colon's count
        {":0180", 11},
        {":018301", 13},
        {"", 0}, {"OK\r\n", 0}, {"010310", 0},
        {":", 11}, {":01", 11}, {":01ZZ", 11}, {":0103ZZ", 11}, {":0103FF", 11 + 510},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(framing::LargoRespuesta(QString::fromLatin1(c.texto)), c.largo);
    }
}

// The LRC is the two's complement of the low byte of the byte sum: "FF01" sums to 0x100, low byte
// 0, LRC 00; "80" gives 80. A lone digit is one byte (F -> F1), lower case is read, and any
// character that is not a hex digit gives an empty string.
TEST(CalcularLRC, TwosComplementOfTheByteSum)
{
    const struct {
        const char* hex;
        const char* lrc;
    } casos[] = {
        {"010303E80008", "09"}, {"01050000FF00", "FB"}, {"", "00"}, {"00", "00"}, {"01", "FF"},
        {"FF01", "00"}, {"80", "80"}, {"0", "00"}, {"F", "F1"}, {"ff", "01"},
        {"0G", ""}, {"01 3", ""}, {"-1", ""}, {"XY", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(framing::CalcularLRC(QString::fromLatin1(c.hex)), QString::fromLatin1(c.lrc));
    }
}

// LongToHexStr pads to two digits per requested byte but does not cut a wider value (70000 ->
// 11170) and shows -1 as its 32 bits. The _LH forms put the low byte first after padding to whole
// bytes (0xABC -> 0ABC -> BC0A); LHNegativos takes a negative value as 16-bit two's complement,
// -1000 -> FC18 -> 18FC. StringToHexStr_LH writes Windows-1252 codes (ñ F1, € 80), pads with
// spaces to twice the count in characters and keeps longer text whole.
TEST(HexConversions, Table)
{
    Comunicador com;
    EXPECT_EQ(com.LongToHexStr(255), QStringLiteral("FF"));
    EXPECT_EQ(com.LongToHexStr(255, 2), QStringLiteral("00FF"));
    EXPECT_EQ(com.LongToHexStr(70000, 2), QStringLiteral("11170"));
    EXPECT_EQ(com.LongToHexStr(-1, 1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(com.LongToHexStr(0), QStringLiteral("0"));
    EXPECT_EQ(com.LongToHexStr(0, 1), QStringLiteral("00"));
    EXPECT_EQ(com.LongToHexStr(10, 0), QStringLiteral("A"));
    EXPECT_EQ(com.LongToHexStr_LH(19200, 2), QStringLiteral("004B"));
    EXPECT_EQ(com.LongToHexStr_LH(1000, 2), QStringLiteral("E803"));
    EXPECT_EQ(com.LongToHexStr_LH(1200, 2), QStringLiteral("B004"));
    EXPECT_EQ(com.LongToHexStr_LH(1023, 2), QStringLiteral("FF03"));
    EXPECT_EQ(com.LongToHexStr_LH(0x123456, 2), QStringLiteral("563412"));
    EXPECT_EQ(com.LongToHexStr_LH(0xABC, 0), QStringLiteral("BC0A")); // odd: whole bytes
    EXPECT_EQ(com.LongToHexStr_LHNegativos(-1000, 2), QStringLiteral("18FC"));
    EXPECT_EQ(com.LongToHexStr_LHNegativos(-1, 2), QStringLiteral("FFFF"));
    EXPECT_EQ(com.LongToHexStr_LHNegativos(-32768, 2), QStringLiteral("0080"));
    EXPECT_EQ(com.LongToHexStr_LHNegativos(1000, 2), QStringLiteral("E803"));
    EXPECT_EQ(com.StringToHexStr_LH(QStringLiteral("AB"), 2), QStringLiteral("41422020"));
    EXPECT_EQ(com.StringToHexStr_LH(QString(), 1), QStringLiteral("2020"));
    EXPECT_EQ(com.StringToHexStr_LH(QStringLiteral("ABCDE"), 2), QStringLiteral("4142434445"));
    EXPECT_EQ(com.StringToHexStr_LH(QStringLiteral("Año"), 0), QStringLiteral("41F16F"));
    EXPECT_EQ(com.StringToHexStr_LH(QStringLiteral("€"), 0), QStringLiteral("80"));
    EXPECT_EQ(com.LongToHexChr(0x4142, 2), QStringLiteral("AB"));
}

// Where the two descriptions of the library differ: every character is two digits, the
// register count of a write is the payload length / 4 rounded up.
TEST(HexConversions, CodesBelowSixteenAreTwoDigits)
{
    // The tab, code 9, is written "09", not "9".
    EXPECT_EQ(framing::StringToHexStr_LH(QString(QChar(9)) + QStringLiteral("A"), 0),
              QStringLiteral("0941"));
    // 4 characters: L/4 + 0.5 rounded half-even would give 2 registers; rounded up gives 1.
    const QString t = framing::ArmarPaqueteModbus(16, 1, 0, 0, QStringLiteral("00FF"));
    // 0001 register and 02 bytes, right after the four address digits.
    EXPECT_EQ(t.mid(9, 6), QStringLiteral("000102"));
    // 20 characters: 5.5 rounds to 6 half-even; rounded up it is 5.
    EXPECT_EQ(framing::ArmarPaqueteModbus(16, 1, 0, 0, QString(20, u'0')).mid(9, 6),
              QStringLiteral("00050A"));
}

} // namespace

namespace {

// A frame of the given hexadecimal body, its LRC and CR LF added.
QString tramaDe(const QString& cuerpo)
{
    // The LRC is computed from the body, so each case below differs from a good frame only in what
    // it sets out to test.
    return QStringLiteral(":") + cuerpo + framing::CalcularLRC(cuerpo) + CRLF;
}

// Replaces one character; in a read reply of 16 bytes, position 39 is the first LRC digit and
// position 12 lies inside the data.
QString conCaracter(QString t, int posicion, QChar c)
{
    t[posicion] = c;
    return t;
}

} // namespace

// A reply answers its request only when device, function and the function's own fields agree: a
// read's byte count must match both the quantity asked and the data present, an echo must repeat
// address and value or quantity, and an exception carries the function plus 0x80 from the same
// device. For a function 3 read, a 0x83 frame of another length is foreign, not an exception. A
// request to device 0 accepts replies from device 5 or 0 alike; a request to 3 or 5 does not.
TEST(CompararRespuesta, AReplyAnswersOnlyItsOwnRequest)
{
    using R = framing::Respuesta;
    const QString lectura = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    const QString datos = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
    const QString buena = tramaDe(QStringLiteral("010310") + datos);
    const QString escritura = framing::ArmarPaqueteModbus(16, 1, 1040, 0, QString(128, u'4'));
    const QString bobina = framing::ArmarPaqueteModbus(5, 1, 0, 65280);
    const QString registro = framing::ArmarPaqueteModbus(6, 1, 1168, 128);
    const QString pagina = framing::ArmarPaqueteModbus(133, 1, 16, 8);
    // 256 digits are 128 bytes, the byte count 0x80 that a page of 8 carries.
    const QString registros = QString(256, u'2');
    const QString lectura0 = framing::ArmarPaqueteModbus(3, 0, 1000, 8);
    const QString lectura3 = framing::ArmarPaqueteModbus(3, 3, 1000, 8);
    const QString bobina0 = framing::ArmarPaqueteModbus(5, 0, 0, 65280);
    const QString registro0 = framing::ArmarPaqueteModbus(6, 0, 1168, 128);
    const QString escritura0 = framing::ArmarPaqueteModbus(16, 0, 1040, 0, QString(128, u'4'));
    const struct {
        const char* nombre;
        QString pedido;
        QString trama;
        R esperado;
    } casos[] = {
        {"read", lectura, buena, R::Responde},
        {"bad LRC", lectura, conCaracter(buena, 39, u'0'), R::Ajena},
        {"byte count 4 for 16 bytes", lectura, tramaDe(QStringLiteral("0103040A0B0C0D")), R::Ajena},
        {"byte count 16 with one byte more", lectura, tramaDe(QStringLiteral("010310") + datos + QStringLiteral("11")), R::Ajena},
        {"byte count 17 with 16 bytes", lectura, tramaDe(QStringLiteral("010311") + datos), R::Ajena},
        {"another device", lectura, tramaDe(QStringLiteral("020310") + datos), R::Ajena},
        {"another function", lectura, tramaDe(QStringLiteral("010410") + datos), R::Ajena},
        {"exception", lectura, tramaDe(QStringLiteral("018302")), R::Excepcion},
        {"exception of another device", lectura, tramaDe(QStringLiteral("028302")), R::Ajena},
        {"the record count is no exception", lectura, tramaDe(QStringLiteral("01830010")), R::Ajena},
        {"lower case", lectura, buena.toLower(), R::Ajena},
        {"NUL inside", lectura, conCaracter(buena, 12, QChar(0)), R::Ajena},
        {"high-bit character inside", lectura, conCaracter(buena, 12, QChar(0xE9)), R::Ajena},
        {"noise before the colon", lectura, QStringLiteral("x") + buena, R::Ajena},
        {"no CR LF", lectura, buena.chopped(2), R::Ajena},
        {"modem answer", lectura, QStringLiteral("OK\r\n"), R::Ajena},
        {"request without address", QStringLiteral(":\r\n"), buena, R::Ajena},
        {"write echo", escritura, tramaDe(QStringLiteral("011004100020")), R::Responde},
        {"echo of a write at 1008", escritura, QStringLiteral(":011003F00020DC\r\n"), R::Ajena},
        {"echo with another quantity", escritura, tramaDe(QStringLiteral("011004100010")), R::Ajena},
        {"write exception code 0", escritura, QStringLiteral(":0190006F\r\n"), R::Excepcion},
        {"coil echo", bobina, bobina, R::Responde},
        {"coil echo with another value", bobina, tramaDe(QStringLiteral("010500000000")), R::Ajena},
        {"register echo", registro, registro, R::Responde},
        {"register echo at another address", registro, tramaDe(QStringLiteral("010604910080")), R::Ajena},
        {"two coils in one byte", framing::ArmarPaqueteModbus(1, 1, 0, 2), tramaDe(QStringLiteral("01010103")), R::Responde},
        {"two coils in two bytes", framing::ArmarPaqueteModbus(1, 1, 0, 2), tramaDe(QStringLiteral("0101020300")), R::Ajena},
        {"twelve inputs in two bytes", framing::ArmarPaqueteModbus(2, 1, 0, 12), tramaDe(QStringLiteral("0102020A05")), R::Responde},
        {"clock", framing::ArmarPaqueteModbus(129, 1, 0, 0), tramaDe(QStringLiteral("01811A0C0D0A05")), R::Responde},
        {"clock one byte short", framing::ArmarPaqueteModbus(129, 1, 0, 0), tramaDe(QStringLiteral("01811A0C0D0A")), R::Ajena},
        {"clock set", framing::ArmarPaqueteModbus(130, 1, 0, 0, QStringLiteral("2612131005")), tramaDe(QStringLiteral("0182")), R::Responde},
        {"record count", framing::ArmarPaqueteModbus(131, 1, 0, 0), tramaDe(QStringLiteral("01830100")), R::Responde},
        {"erase", framing::ArmarPaqueteModbus(132, 1, 0, 0), tramaDe(QStringLiteral("0184")), R::Responde},
        {"erase with data", framing::ArmarPaqueteModbus(132, 1, 0, 0), tramaDe(QStringLiteral("01840000")), R::Ajena},
        {"page", pagina, tramaDe(QStringLiteral("018580") + registros + QStringLiteral("5A")), R::Responde},
        {"page with another byte count", pagina, tramaDe(QStringLiteral("01857F") + registros + QStringLiteral("5A")), R::Ajena},
        {"firmware", framing::ArmarPaqueteModbus(134, 1, 0, 0), tramaDe(QStringLiteral("0186020100")), R::Responde},
        {"another function to an own code", framing::ArmarPaqueteModbus(134, 1, 0, 0), tramaDe(QStringLiteral("010602")), R::Ajena},
        // Address 0: the RTU alone on its line may answer with its own identifier.
        {"read of 0 answered by 5", lectura0, tramaDe(QStringLiteral("050310") + datos), R::Responde},
        {"read of 0 answered by 0", lectura0, tramaDe(QStringLiteral("000310") + datos), R::Responde},
        {"read of 3 answered by 5", lectura3, tramaDe(QStringLiteral("050310") + datos), R::Ajena},
        {"read of 5 answered by 0", framing::ArmarPaqueteModbus(3, 5, 1000, 8), tramaDe(QStringLiteral("000310") + datos), R::Ajena},
        {"read of 0 answered by 5 with byte count 4", lectura0, tramaDe(QStringLiteral("0503040A0B0C0D")), R::Ajena},
        {"read of 0 answered by 5 with another function", lectura0, tramaDe(QStringLiteral("050410") + datos), R::Ajena},
        {"read of 0 answered by 5 with a bad LRC", lectura0, conCaracter(tramaDe(QStringLiteral("050310") + datos), 39, u'0'), R::Ajena},
        {"exception of 5 to a request to 0", lectura0, tramaDe(QStringLiteral("058302")), R::Excepcion},
        {"exception of 5 to a request to 3", lectura3, tramaDe(QStringLiteral("058302")), R::Ajena},
        {"coil echo of 5 to 0", bobina0, tramaDe(QStringLiteral("05050000FF00")), R::Responde},
        {"coil echo of 5 to 0 with another value", bobina0, tramaDe(QStringLiteral("050500000000")), R::Ajena},
        {"coil echo of 5 to 3", framing::ArmarPaqueteModbus(5, 3, 0, 65280), tramaDe(QStringLiteral("05050000FF00")), R::Ajena},
        {"register echo of 5 to 0", registro0, tramaDe(QStringLiteral("050604900080")), R::Responde},
        {"register echo of 5 to 0 at another address", registro0, tramaDe(QStringLiteral("050604910080")), R::Ajena},
        {"write echo of 5 to 0", escritura0, tramaDe(QStringLiteral("051004100020")), R::Responde},
        {"write echo of 5 to 0 with another quantity", escritura0, tramaDe(QStringLiteral("051004100010")), R::Ajena},
        {"firmware of 5 asked of 0", framing::ArmarPaqueteModbus(134, 0, 0, 0), tramaDe(QStringLiteral("0586020100")), R::Responde},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(framing::CompararRespuesta(c.pedido, c.trama), c.esperado);
    }
}

// The assembler cuts received bytes into frames running from ":" to CR LF: bytes before a colon
// and a second colon both count as noise, a lone LF does not end a frame, and an unfinished frame
// stays pending. A frame of 1001 bytes still passes; a longer one is dropped with noise reported,
// and a flood keeps nothing pending. recibidos counts every byte fed.
TEST(Ensamblador, FramesOutOfBytesWithinTheBound)
{
    const QByteArray trama = ":010303E8000809\r\n";
    const QByteArray larga = ":" + QByteArray(998, '0') + "\r\n"; // 1001 bytes: the longest
    const struct {
        const char* nombre;
        QList<QByteArray> trozos;
        QList<QByteArray> tramas;
        QByteArray pendiente;
        bool ruido;
    } casos[] = {
        {"one frame", {trama}, {trama}, "", false},
        {"split", {trama.left(3), trama.mid(3, 9), trama.mid(12)}, {trama}, "", false},
        {"noise before the colon", {"#~\xFE" + trama}, {trama}, "", true},
        {"a second colon restarts", {":0103" + trama}, {trama}, "", true},
        {"two frames", {trama + trama}, {trama, trama}, "", false},
        {"LF without CR", {":0103\n0809\r\n"}, {":0103\n0809\r\n"}, "", false},
        {"CR LF before any colon", {"\r\n"}, {}, "", true},
        {"unfinished", {trama.left(10)}, {}, trama.left(10), false},
        {"the longest frame", {larga}, {larga}, "", false},
        {"one byte too many", {":" + QByteArray(1001, '0') + "\r\n" + trama}, {trama}, "", true},
        {"a flood keeps nothing past the bound", {":" + QByteArray(500000, 'A')}, {}, "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        framing::Ensamblador e;
        QList<QByteArray> tramas;
        qint64 total = 0;
        // Pieces are fed in order into one assembler, and the frames accumulate across calls.
        for (const QByteArray& t : c.trozos) {
            e.agregar(t, tramas);
            total += t.size();
        }
        EXPECT_EQ(tramas, c.tramas);
        EXPECT_EQ(e.huboRuido(), c.ruido);
        EXPECT_EQ(e.recibidos(), total);
        EXPECT_EQ(e.pendiente(), c.pendiente);
    }
}

// Escucha weighs one attempt: heard frames go in through oir, then veredicto takes the unfinished
// rest, the noise flag and the expected length. The reply is valid whether a stale frame comes
// before or after it, and after a refusal; a refusal alone is invalid yet conclusive. A whole
// frame of another length sets the expected length to its own, here 19; a modem answer or noise
// alone sets it to 0; a frame cut short or an unfinished rest counts as short.
TEST(Escucha, HowAnAttemptCounts)
{
    using V = framing::Escucha::Veredicto;
    const QString pedido = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    const QString buena = tramaDe(QStringLiteral("010310") + QString(32, u'1'));
    // An echo of a write, which does not answer this read.
    const QString vieja = QStringLiteral(":011003F00020DC\r\n");
    const struct {
        const char* nombre;
        QStringList oidas;
        QString resto;
        bool ruido;
        V esperado;
        int control; // after the verdict; it starts at 43
        bool concluyente;
    } casos[] = {
        {"nothing", {}, "", false, V::SinRespuesta, 43, false},
        {"the reply", {buena}, "", false, V::Valida, 43, true},
        {"a stale frame, then the reply", {vieja, buena}, "", false, V::Valida, 43, true},
        {"the reply, then a stale frame", {buena, vieja}, "", false, V::Valida, 43, true},
        {"a refusal, then the reply", {tramaDe(QStringLiteral("018302")), buena}, "", false, V::Valida, 43, true},
        {"a refusal", {tramaDe(QStringLiteral("018302"))}, "", false, V::Invalida, 43, true},
        {"a whole frame of another length", {tramaDe(QStringLiteral("0103040A0B0C0D"))}, "", false, V::Invalida, 19, false},
        {"a damaged frame", {buena.left(39) + QStringLiteral("00\r\n")}, "", false, V::Invalida, 43, false},
        {"a frame cut short", {buena.left(37) + CRLF}, "", false, V::Corta, 43, false},
        {"a modem answer", {QStringLiteral("OK")}, "", false, V::Invalida, 0, false},
        {"an unfinished frame", {}, buena.left(20), true, V::Corta, 43, false},
        {"noise only", {}, "", true, V::Invalida, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        framing::Escucha e(pedido);
        for (const QString& t : c.oidas)
            e.oir(t);
        EXPECT_EQ(e.oyoAlgo(), !c.oidas.isEmpty());
        EXPECT_EQ(e.concluyente(), c.concluyente);
        int16_t control = 43;
        EXPECT_EQ(e.veredicto(c.resto, c.ruido, control), c.esperado);
        EXPECT_EQ(control, c.control);
        // valida holds the accepted reply only when the verdict is Valida.
        EXPECT_EQ(e.valida(), c.esperado == V::Valida ? buena : QString());
    }
}
