// The write records as pure functions: worked examples, extreme values and refusals.
#include "CFGEAnalogicas.h"
#include "CFGSalidasDig.h"
#include "Framing.h"
#include "LogicasAvanzadas.h"
#include "RegistrosEscritura.h"
#include "RuntimeError.h"

#include <functional>
#include <gtest/gtest.h>

using namespace registros;

namespace {

// This is the baseline record. Each case changes only a few fields of a fresh copy of it.
ValoresCFGGeneral generalDeEjemplo()
{
    ValoresCFGGeneral v;
    v.nroSerie = 1234;
    v.comIdent = 1;
    v.comBaud = 9600;
    v.comDelRtsTx = 10;
    v.dispBack = 1;
    v.dispVar1 = 0;
    v.dispVar2 = 1;
    v.entVoltaje = 4;
    v.memPresente = 1;
    v.memPeriodo = 15;
    return v;
}

ValoresCFGS4a20 salida(int64_t logInt, int64_t aiSetup, int64_t cta4mA, int64_t cta20mA)
{
    ValoresCFGS4a20 v;
    v.logInt = logInt;
    v.aiSetup = aiSetup;
    v.cta4mA = cta4mA;
    v.cta20mA = cta20mA;
    return v;
}

// The refusal's text, or an empty text when the record was encoded.
QString rechazo(const std::function<QString()>& codificar)
{
    try {
        codificar();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrorCampoFueraDeRango);
        return e.description();
    }
    return {};
}

} // namespace

TEST(RegistroCFGGeneral, WorkedExampleAndFieldsTable)
{
    // The worked example is 32 uppercase hex characters, that is 16 bytes.
    EXPECT_EQ(CodificarCFGGeneral(generalDeEjemplo()), QStringLiteral("D2040180250A0100000104010F000000"));

    struct Caso {
        const char* nombre;
        std::function<void(ValoresCFGGeneral&)> cambio;
        const char* esperado;
    };
    const Caso casos[] = {
        {"baud 1200", [](auto& v) { v.comBaud = 1200; }, "D20401B0040A0100000104010F000000"},
        {"baud 19200", [](auto& v) { v.comBaud = 19200; }, "D20401004B0A0100000104010F000000"},
        {"serial 65535 and 0", [](auto& v) { v.nroSerie = 65535; v.comIdent = 0; },
         "FFFF0080250A0100000104010F000000"},
        {"identifier 255, delay 255, period 255",
         [](auto& v) { v.comIdent = 255; v.comDelRtsTx = 255; v.memPeriodo = 255; },
         "D204FF8025FF010000010401FF000000"},
        {"rain gauge, reset and wind vane",
         [](auto& v) { v.pluviometro = 1; v.resetexterno = 1; v.veleta = 1; v.entVoltaje = 3; },
         "D2040180250A0100000103010F010101"},
        {"panel S4-20 and SD2, no memory",
         [](auto& v) { v.dispVar1 = 6; v.dispVar2 = 5; v.memPresente = 0; v.dispBack = 0; },
         "D2040180250A0000060504000F000000"},
        {"the RTU's own speed outside the list, unchanged",
         [](auto& v) { v.comBaud = 38400; v.comBaudLeido = 38400; },
         "D204010096" "0A0100000104010F000000"},
    };
    // Each case starts from a new copy of the baseline, so the changes never accumulate across
    // rows.
    for (const Caso& c : casos) {
        ValoresCFGGeneral v = generalDeEjemplo();
        c.cambio(v);
        EXPECT_EQ(CodificarCFGGeneral(v), QString::fromLatin1(c.esperado)) << c.nombre;
    }
}

// Validation and encoding must agree. ValidarCFGGeneral lists the lines, and CodificarCFGGeneral
// throws those same lines joined by "\r\n".
TEST(RegistroCFGGeneral, FieldsThatDoNotFitAreRefusedByName)
{
    struct Caso {
        const char* nombre;
        std::function<void(ValoresCFGGeneral&)> cambio;
        QStringList mensajes;
    };
    const Caso casos[] = {
        {"serial 65536", [](auto& v) { v.nroSerie = 65536; },
         {"El número de serie no puede ser mayor a 65535"}},
        {"identifier 256 and serial 70000", [](auto& v) { v.comIdent = 256; v.nroSerie = 70000; },
         {"El número de serie no puede ser mayor a 65535",
          "El número de identificación no puede ser mayor a 255"}},
        {"five voltage inputs", [](auto& v) { v.entVoltaje = 5; },
         {"El número de entradas no puede ser mayor a 4"}},
        {"negative serial", [](auto& v) { v.nroSerie = -1; }, {"El número de serie no puede ser negativo"}},
        {"delay 256", [](auto& v) { v.comDelRtsTx = 256; },
         {"El valor de Delay RTS y TX debe estar entre 0 y 255 (es 256)"}},
        {"period 300", [](auto& v) { v.memPeriodo = 300; },
         {"El valor de Periodo de registro(min) debe estar entre 0 y 255 (es 300)"}},
        {"baud 70000", [](auto& v) { v.comBaud = 70000; },
         {"El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200"}},
        {"baud 38400 typed over the RTU's 9600", [](auto& v) { v.comBaud = 38400; v.comBaudLeido = 9600; },
         {"El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200"}},
        {"baud 0", [](auto& v) { v.comBaud = 0; },
         {"El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200"}},
        {"baud 96, a slip of 9600", [](auto& v) { v.comBaud = 96; },
         {"El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200"}},
        {"baud 38400, no speed of the program", [](auto& v) { v.comBaud = 38400; },
         {"El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200"}},
        {"empty serial and period, named first",
         [](auto& v) { v.vacios = QStringList{"Número de Serie", "Periodo de registro(min)"}; },
         {"Debe indicar el valor de Número de Serie", "Debe indicar el valor de Periodo de registro(min)"}},
        {"a box that is no number: only it and the empty ones are told",
         [](auto& v) {
             // The empty box is reported first, then the unreadable one.
             v.vacios = QStringList{"Delay RTS y TX"};
             v.lecturas = QStringList{"El valor de Baud Rate no es un número válido"};
             // A baud rate of 0 and a serial of 70000 would each be refused on their own. Because
             // lecturas is not empty, only the empty-box and reading lines are reported.
             v.comBaud = 0;
             v.nroSerie = 70000;
         },
         {"Debe indicar el valor de Delay RTS y TX", "El valor de Baud Rate no es un número válido"}},
        {"panel text of no entry", [](auto& v) { v.dispVar2 = -1; },
         {"La segunda variable en panel debe ser una de la lista"}},
    };
    for (const Caso& c : casos) {
        ValoresCFGGeneral v = generalDeEjemplo();
        c.cambio(v);
        EXPECT_EQ(ValidarCFGGeneral(v), c.mensajes) << c.nombre;
        // In the "identifier 256 and serial 70000" case, the serial line comes first even though
        // the identifier was set first. The order follows the fields, not the assignments.
        EXPECT_EQ(rechazo([&] { return CodificarCFGGeneral(v); }), c.mensajes.join("\r\n")) << c.nombre;
    }
}

TEST(RegistroCFGS4a20, ExamplesAndRefusals)
{
    // Each field is one byte, in the order of the salida arguments. Tracing (1, 2, 0, 255) gives
    // 01, 02, 00, FF.
    EXPECT_EQ(CodificarCFGS4a20(salida(1, 2, 0, 255)), QStringLiteral("010200FF"));
    EXPECT_EQ(CodificarCFGS4a20(salida(0, 4, 0, 0)), QStringLiteral("00040000"));
    // The output follows one of the four inputs, or none (0); 5 is no input.
    EXPECT_EQ(CodificarCFGS4a20(salida(0, 0, 0, 0)), QStringLiteral("00000000"));
    EXPECT_EQ(rechazo([] { return CodificarCFGS4a20(salida(0, 5, 0, 0)); }),
              QStringLiteral("El valor de Conectada a entrada debe estar entre 0 y 4 (es 5)"));
    EXPECT_EQ(rechazo([] { return CodificarCFGS4a20(salida(0, 1, 0, 1023)); }),
              QStringLiteral("El valor de Cuenta a 20 mA debe estar entre 0 y 255 (es 1023)"));
    // Both faults are reported, the input first, then the 4 mA count. Each line states the range
    // and the value given.
    EXPECT_EQ(rechazo([] { return CodificarCFGS4a20(salida(0, 256, -1, 0)); }),
              QStringLiteral("El valor de Conectada a entrada debe estar entre 0 y 4 (es 256)\r\n"
                             "El valor de Cuenta a 4 mA debe estar entre 0 y 255 (es -1)"));
    // A box whose text was no number: its line alone, whatever the values.
    ValoresCFGS4a20 ilegible = salida(0, 9, 0, 0);
    ilegible.lecturas = QStringList{QStringLiteral("El valor de Cuenta a 4 mA no es un número válido")};
    EXPECT_EQ(rechazo([&] { return CodificarCFGS4a20(ilegible); }),
              QStringLiteral("El valor de Cuenta a 4 mA no es un número válido"));
    // An empty box reads 0, a value every field takes: the record is refused all the same,
    // the empty boxes named first.
    ValoresCFGS4a20 vacia = salida(0, 0, 0, 9);
    vacia.vacios = QStringList{QStringLiteral("Conectada a entrada")};
    vacia.lecturas = QStringList{QStringLiteral("El valor de Cuenta a 20 mA no es un número válido")};
    EXPECT_EQ(ValidarCFGS4a20(vacia),
              (QStringList{QStringLiteral("Debe indicar el valor de Conectada a entrada"),
                           QStringLiteral("El valor de Cuenta a 20 mA no es un número válido")}));
    // With the reading line gone, only the empty box remains, so the record is refused for it
    // alone, although its 0 would fit.
    vacia.lecturas.clear();
    EXPECT_EQ(rechazo([&] { return CodificarCFGS4a20(vacia); }),
              QStringLiteral("Debe indicar el valor de Conectada a entrada"));
}

TEST(RegistroCFGEAnalogicas, FieldByFieldEncoding)
{
    ValoresCFGEAnalogicas v;
    v.ident = QStringLiteral("EA1");
    v.units = QStringLiteral("mm");
    v.hab = 1;
    v.prom = 20;
    v.low = 1023;
    v.histLow = 255;
    v.histHigh = 7;
    v.high = 65535;
    v.temp = 3;
    v.decimales = 2;
    // Each curve has nine points. These extremes test the signed 16-bit bounds of cta and ui.
    v.cta = {0, 1023, -32768, 32767, 0, 0, 0, 0, 0};
    v.ui = {-1, 5000, 0, 0, 0, 0, 0, 0, 1};
    const QString esperado = QStringLiteral("45413120202020202020") + QStringLiteral("6D6D202020202020")
        + QStringLiteral("0114") + QStringLiteral("FF03") + QStringLiteral("FF07") + QStringLiteral("FFFF")
        + QStringLiteral("0302") + QStringLiteral("0000FFFF") + QStringLiteral("FF038813")
        + QStringLiteral("00800000") + QStringLiteral("FF7F0000") + QStringLiteral("00000000").repeated(4)
        + QStringLiteral("00000100");
    const QString datos = CodificarCFGEAnalogicas(v, 1);
    // The channel record is 128 hex characters, that is 64 bytes.
    EXPECT_EQ(datos.size(), 128);
    EXPECT_EQ(datos, esperado);

    // An empty name is ten blanks; a unit of exactly eight characters gets no padding; a
    // character of the code page goes as its byte.
    v.ident.clear();
    // "m3/h°C12" has exactly eight characters, so no blank follows it.
    v.units = QStringLiteral("m3/h°C12");
    const QString otro = CodificarCFGEAnalogicas(v, 1);
    // left(36) covers the 20 hex characters of the name and the 16 of the unit. The reference text
    // is cut at 16, which drops its trailing 00.
    EXPECT_EQ(otro.left(36), QStringLiteral("20202020202020202020") + QStringLiteral("6D332F68B043313200").left(16));
}

TEST(RegistroCFGEAnalogicas, ValuesThatDoNotFitAreRefusedWithChannelAndField)
{
    struct Caso {
        const char* nombre;
        std::function<void(ValoresCFGEAnalogicas&)> cambio;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"name of 11", [](auto& v) { v.ident = QStringLiteral("ABCDEFGHIJK"); },
         "Canal 3: El texto de Identificación no puede tener más de 10 caracteres"},
        {"unit of 9", [](auto& v) { v.units = QStringLiteral("123456789"); },
         "Canal 3: El texto de Unidades no puede tener más de 8 caracteres"},
        {"unit outside the code page", [](auto& v) { v.units = QStringLiteral("m\u00B3\u2082"); },
         "Canal 3: El texto de Unidades tiene caracteres que la UTR no admite"},
        // Codes up to 0x21 read back as blanks: they are refused, the blank itself is not.
        {"control character in the name", [](auto& v) { v.ident = QStringLiteral("Pozo\t1"); },
         "Canal 3: El texto de Identificación tiene caracteres que la UTR no admite"},
        {"exclamation mark in the unit", [](auto& v) { v.units = QStringLiteral("m!"); },
         "Canal 3: El texto de Unidades no puede llevar el carácter \"!\""},
        {"hysteresis 300", [](auto& v) { v.histHigh = 300; },
         "Canal 3: El valor de la histéresis de la alarma máxima (cuentas) debe estar entre 0 y 255 (es 300)"},
        {"negative low", [](auto& v) { v.low = -5; },
         "Canal 3: El valor de la alarma mínima (cuentas) debe estar entre 0 y 65535 (es -5)"},
        {"high 65536", [](auto& v) { v.high = 65536; },
         "Canal 3: El valor de la alarma máxima (cuentas) debe estar entre 0 y 65535 (es 65536)"},
        {"curve 32768", [](auto& v) { v.ui[8] = 32768; },
         "Canal 3: El valor de Unidad 9 debe estar entre -32768 y 32767 (es 32768)"},
    };
    // Each row starts from a default record, so it tests only its own fault. Channel 3 is passed
    // so every line must begin "Canal 3:".
    for (const Caso& c : casos) {
        ValoresCFGEAnalogicas v;
        c.cambio(v);
        EXPECT_EQ(rechazo([&] { return CodificarCFGEAnalogicas(v, 3); }), QString::fromUtf8(c.mensaje))
            << c.nombre;
    }
}

// ValidarNivelesAlarma returns its lines instead of throwing. An empty list means every level
// converted to a count.
TEST(RegistroCFGEAnalogicas, AlarmLevelsWithoutACountAreRefusedWithChannelAndLevel)
{
    // A new input: the curve (0, 0) to (1023, 5000), no decimals, every level converted.
    struct Caso {
        const char* nombre;
        std::function<void(CFGEAnalogicas&)> cambio;
        QStringList lineas;
    };
    const QString fuera = QStringLiteral("Canal 3: El valor de %1 está fuera del rango que admite la UTR");
    const Caso casos[] = {
        {"levels on the curve", [](CFGEAnalogicas& e) { e.AlarmaAlta = 4000; e.HisterAlta = 3900; }, {}},
        {"high activation 99999999", [](CFGEAnalogicas& e) { e.AlarmaAlta = 99999999; },
         {fuera.arg("la activación de la alarma máxima")}},
        {"both low levels -99999999",
         [](CFGEAnalogicas& e) { e.AlarmaBaja = -99999999; e.HisterBaja = -99999999; },
         {fuera.arg("la activación de la alarma mínima"),
          fuera.arg("la desactivación de la alarma mínima")}},
        {"a hysteresis wider than 16 bits",
         [](CFGEAnalogicas& e) { e.AlarmaAlta = 6000; e.HisterAlta = -160000; },
         {fuera.arg("la histéresis de la alarma máxima")}},
        {"a curve of one usable point", [](CFGEAnalogicas& e) { e.setCta(2, 0); },
         {QStringLiteral("Canal 3: La curva de escalado tiene un solo punto utilizable: no se pueden "
                         "convertir los niveles de alarma")}},
    };
    for (const Caso& c : casos) {
        CFGEAnalogicas entrada;
        // Point 3 is set to (1023, 5000), which gives the curve of the comment above.
        entrada.setCta(2, 1023);
        entrada.setUi(2, 5000);
        c.cambio(entrada);
        EXPECT_EQ(ValidarNivelesAlarma(entrada, 3), c.lineas) << c.nombre;
    }
}

TEST(RegistroCFGSalidasDig, WorkedExampleWithItsFrame)
{
    ValoresCFGSalidasDig v;
    v.ident = QStringLiteral("BOMBA 1");
    v.textON = QStringLiteral("MARCHA");
    v.textOFF = QStringLiteral("PARADA");
    v.logInt = 1;
    v.aiSwitchStat = {2, 0, 0, 4};
    // This is 64 hex characters, that is 32 bytes: three texts of eight bytes each, the logic
    // byte, and the four EA conditions.
    const QString datos = CodificarCFGSalidasDig(v, 1);
    EXPECT_EQ(datos, QStringLiteral("424F4D424120312020204D415243484120205041524144412020010002000004"));
    // With function 16 and unit 1, the frame carries datos unchanged between its header and a
    // two-character check, then ends with CRLF.
    EXPECT_EQ(framing::ArmarPaqueteModbus(16, 1, RegistroCFGSalidasDig(1), 0, datos),
              QStringLiteral(":01100470001020424F4D424120312020204D415243484120205041524144412020010002000004"
                             "5D\r\n"));

    // "Válvula" has seven characters, so the name gets three blanks; "á" goes as one byte.
    // "ABIERTAS" fills its eight characters exactly.
    v.ident = QStringLiteral("Válvula");
    v.textON = QStringLiteral("ABIERTAS");
    EXPECT_EQ(CodificarCFGSalidasDig(v, 2).left(36),
              QStringLiteral("56E16C76756C61202020") + QStringLiteral("4142494552544153"));
    EXPECT_EQ(RegistroCFGSalidasDig(2), 1152);
}

TEST(RegistroCFGSalidasDig, Refusals)
{
    ValoresCFGSalidasDig v;
    v.textOFF = QStringLiteral("DEMASIADO");
    v.textON = QStringLiteral("Marcha!");
    v.logInt = 3;
    v.aiSwitchStat = {0, 8, 0, 0};
    // The four faults come back in one message, one line each. Text ON comes before Text OFF, and
    // both come before the logic and the conditions.
    EXPECT_EQ(rechazo([&] { return CodificarCFGSalidasDig(v, 2); }),
              QStringLiteral("Salida 2: El texto de Text ON no puede llevar el carácter \"!\"\r\n"
                             "Salida 2: El texto de Text OFF no puede tener más de 8 caracteres\r\n"
                             "Salida 2: El valor de la lógica interna debe estar entre 0 y 2 (es 3)\r\n"
                             "Salida 2: El valor de las condiciones de EA2 debe estar entre 0 y 7 (es 8)"));
}

TEST(TablaLogicaAvanzada, CodesFromTheTermsInPositionOrder)
{
    CFGSalidasDig salida;
    auto lista = salida.ColLogAvanzada();
    // NOT (high alarm EA1) AND (sensor failure EA2) OR (accumulator alarm), then empty terms.
    const int codigos[] = {0x91, 0x25, 0x0C};
    // Twenty terms are added with Orden 0 to 19. Only the first three carry a code.
    for (int p = 0; p < 20; ++p)
        lista->Add(int16_t(p), int16_t(p < 3 ? codigos[p] : 0));
    // The parts of a term decide its code, whatever code it was read with.
    auto termino = lista->ItemByOrden(2);
    ASSERT_TRUE(termino);
    EXPECT_EQ(termino->Orden, 2);
    CodigosTabla tabla = LeerTablaLogica(*lista);
    // The table is one byte per term: 20 terms give 40 hex characters. Count 10 in the frame means
    // 10 registers, which is 20 bytes.
    EXPECT_EQ(CodificarTablaLogica(tabla, 1), QStringLiteral("91250C") + QString(34, u'0'));
    EXPECT_EQ(framing::ArmarPaqueteModbus(16, 1, RegistroTablaLogica(1), 10,
                                          CodificarTablaLogica(tabla, 1)).left(15),
              QStringLiteral(":011004E8000A14"));

    auto cuarto = lista->ItemByOrden(3);
    cuarto->EsteOperando = 5;
    cuarto->EsteOperador = 32;
    cuarto->Negado = 128;
    cuarto->ValorNumerico = 0;
    tabla = LeerTablaLogica(*lista);
    // The term's code is the sum of its parts: 5 + 32 + 128 = 165 = 0xA5. ValorNumerico 0 adds
    // nothing.
    EXPECT_EQ(tabla[3], 0xA5);

    tabla[7] = 256;
    // Index 7 is reported as term 8, because term numbers in messages start at 1.
    EXPECT_EQ(rechazo([&] { return CodificarTablaLogica(tabla, 2); }),
              QStringLiteral("Salida 2: El valor de el término 8 de la lógica avanzada debe estar entre 0 y 255 (es 256)"));
}

TEST(TablaLogicaAvanzada, AListNeverLoadedIsAnError)
{
    CFGSalidasDig salida;
    // The list is never filled, so reading it throws instead of giving a table of zeros.
    EXPECT_THROW(LeerTablaLogica(*salida.ColLogAvanzada()), RuntimeError);
}
