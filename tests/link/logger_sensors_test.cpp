// Sensor types, number formats and relation strings of the logger's inputs.
#include "LoggerSensors.h"
#include "logger_support.h"

#include <gtest/gtest.h>

using namespace loggertest;

namespace {

// Joins pairs with '/', so two "0/0" pairs give "0/0/0/0", the flat form that the relation strings
// are compared in.
QString pairs(const QStringList& p) { return p.join(QLatin1Char('/')); }
// Returns n copies of the pair; n of 0 or less gives an empty list.
QStringList repeat(const QString& pair, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << pair;
    return l;
}

} // namespace

// Indices 1 to 4 give formats with 0 to 3 decimals after the same ten-digit integer part; every
// other index, including 0 and negatives, gives an empty format.
TEST(LoggerFormats, FormatOfEachResolutionIndex)
{
    struct Case {
        int16_t tipo;
        const char* expected;
    };
    const Case cases[] = {
        {1, "#########0"}, {2, "#########0.0"}, {3, "#########0.00"}, {4, "#########0.000"},
        {0, ""}, {5, ""}, {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::buscarFormato(c.tipo), QString::fromLatin1(c.expected)) << c.tipo;
}

// Only the resolutions 1, 0.1, 0.01 and 0.001 map to 1 to 4, and ".1" maps like "0.1"; other
// steps, finer ones, empty text and non-numbers all give 0.
TEST(LoggerFormats, ResolutionToFormatIndex)
{
    struct Case {
        const char* text;
        int16_t expected;
    };
    const Case cases[] = {
        {"1", 1}, {"0.1", 2}, {"0.01", 3}, {"0.001", 4}, {".1", 2},
        {"0.5", 0}, {"10", 0}, {"", 0}, {"abc", 0}, {"0.0001", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::resolucionAFormato(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(LoggerSensorTypes, NamesClassesAndStacksByCode)
{
    struct Case {
        const char* code;
        const char* nombre;
        bool asignar;    // rounded code
        bool conPila;    // exact code
        // The code that codigoPorTipo returns: in these cases "11" only for code 7 or a value that
        // rounds to it, such as 6.6, and "3" for every other code.
        const char* porTipo;
    };
    const Case cases[] = {
        {"0", "Limnimetro", true, true, "3"},
        {"1", "Meteorologico", true, true, "3"},
        {"2", "VelocidadViento", true, true, "3"},
        {"3", "DireccionViento", true, true, "3"},
        {"4", "SupervisionAnalogica", false, false, "3"},
        {"5", "Pluviometro", true, true, "3"},
        {"6", "", false, false, "3"},
        {"7", "SupervisionDigital", false, false, "11"},
        {"8", "", false, false, "3"},
        {"0.4", "Limnimetro", true, false, "3"},     // rounds to 0, is not exactly 0
        {"6.5", "", false, false, "3"},              // 6.5 rounds to the even 6
        {"6.6", "SupervisionDigital", false, false, "11"},
        {"abc", "Limnimetro", true, true, "3"},      // no number reads as 0
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // Tags each of the four checks with the code, so a failure shows which row it came from.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(logger::buscarTipo(code), QString::fromLatin1(c.nombre));
        EXPECT_EQ(logger::asignarPila(code), c.asignar);
        EXPECT_EQ(logger::tipoConPila(code), c.conPila);
        EXPECT_EQ(logger::codigoPorTipo(code), QString::fromLatin1(c.porTipo));
    }
}

// 40000 is above the 16-bit limit of 32767, so three functions raise Overflow, while tipoConPila
// answers false instead of raising.
TEST(LoggerSensorTypes, CodeBeyondSixteenBitsIsOverflow)
{
    const QString big = QStringLiteral("40000");
    EXPECT_EQ(errorOf([&] { logger::buscarTipo(big); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([&] { logger::asignarPila(big); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([&] { logger::codigoPorTipo(big); }), ErrorNumber::Overflow);
    EXPECT_FALSE(logger::tipoConPila(big));
}

// Matching is exact and case-sensitive: a lower-case class name, a sensor type name or empty text
// gives an empty code.
TEST(LoggerSensorTypes, InputClassNamesAreExact)
{
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"AnalogicaLimnimetros", "0"}, {"AnalogicaMetereologicas", "1"},
        {"AnalogicaSupervision", "4"}, {"DigitalPluviometro", "5"},
        {"DigitalSupervisiones", "7"}, {"analogicalimnimetros", ""},
        {"VelocidadViento", ""},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::codigoDeTipo(QString::fromLatin1(c.name)), QString::fromLatin1(c.code))
            << c.name;
}

// Items are comma-separated and read as numbers: an empty list does not hold 0, "x" reads as 0 and
// so holds it, and the blanks around " 7 " do not stop it matching 7.
TEST(LoggerSensorTypes, NumberInList)
{
    EXPECT_FALSE(logger::noEstaEnLista(3, QStringLiteral("1,3,5")));
    EXPECT_TRUE(logger::noEstaEnLista(4, QStringLiteral("1,3,5")));
    EXPECT_TRUE(logger::noEstaEnLista(0, QString()));
    EXPECT_FALSE(logger::noEstaEnLista(0, QStringLiteral("x")));
    EXPECT_FALSE(logger::noEstaEnLista(7, QStringLiteral(" 7 ,8")));
}

// Inputs are '$'-separated and the result has one pair per input up to the highest one listed.
// Unlisted inputs get "0/0", and listed ones are ranked by number whatever their order, so in
// "3$1$15" input 1 gets 0 and input 3 gets 1. In every case here, input 15 gets 8 whatever its
// rank.
TEST(LoggerRelation, OrdersOfTheListedInputs)
{
    const QString zero = QStringLiteral("0/0");
    struct Case {
        const char* what;
        const char* dat;
        QString expected;
    };
    const Case cases[] = {
        {"input 1", "1", zero},
        {"input 2", "2", pairs({zero, zero})},
        {"inputs 1 and 2", "1$2", QStringLiteral("0/0/1/0")},
        {"input 15", "15", pairs(repeat(zero, 14) << QStringLiteral("8/0"))},
        {"3, 1 and 15", "3$1$15",
         pairs(QStringList{zero, zero, QStringLiteral("1/0")} + repeat(zero, 11)
               << QStringLiteral("8/0"))},
        {"order does not matter", "15$3$1",
         pairs(QStringList{zero, zero, QStringLiteral("1/0")} + repeat(zero, 11)
               << QStringLiteral("8/0"))},
        {"nine inputs", "1$2$3$4$5$6$7$8$9", QStringLiteral("ErrorPluviometro")},
        {"eight inputs and 15", "8$7$6$5$4$3$2$1$15",
         pairs(QStringList{"0/0", "1/0", "2/0", "3/0", "4/0", "5/0", "6/0", "7/0"} + repeat(zero, 6)
               << QStringLiteral("8/0"))},
        {"a trailing $ matches nothing", "1$2$", pairs({zero, zero})},
        {"a repeated input holds back the ones after it", "2$2$3", QStringLiteral("0/0/0/0/0/0")},
        {"no input from 1 on", "0", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logger::armarCadenaDeRelacion(QString::fromLatin1(c.dat)), c.expected);
    }
}

// An empty list raises SubscriptOutOfRange, and an input beyond 16 bits raises Overflow.
TEST(LoggerRelation, EmptyListAndHugeInputAreRefused)
{
    EXPECT_EQ(errorOf([] { logger::armarCadenaDeRelacion(QString()); }),
              ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([] { logger::armarCadenaDeRelacion(QStringLiteral("1$1000000000")); }),
              ErrorNumber::Overflow);
    // The largest 16-bit input still works: one pair per input.
    const QString s = logger::armarCadenaDeRelacion(QStringLiteral("32767"));
    // Each pair holds one '/' and the pairs are joined by '/', so n pairs hold 2n-1 of them: two
    // pairs, "0/0/0/0", hold 3.
    EXPECT_EQ(s.count(QLatin1Char('/')), 2 * 32767 - 1);
    EXPECT_TRUE(s.endsWith(QStringLiteral("0/0")));
}
