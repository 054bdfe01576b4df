#pragma once
// What the text boxes of every window share: the one reading of the numbers typed in them,
// numbers in the user's regional format, and the key filters of the numeric boxes.

#include <QString>
#include <QStringList>
#include <cstdint>

class QLineEdit;

namespace cajas {

// The one reading of the number boxes of every window. A box holds a number when its text,
// blanks around it aside, is an optional minus sign and digits with at most one decimal
// separator among or around them (the point, or the locale's separator), e.g. "15", "-7",
// "2.5", ".5". The user's regional format reads as well: its own minus sign, digits and
// decimal separator, as TextoRegional writes them ("−5" in Swedish, "١٢٫٥" in Arabic).
// Direction marks (U+200E, U+200F, U+061C), which some formats put beside their minus sign,
// are invisible and not read wherever they stand: a box holding only marks and blanks is
// empty, and a shown negative whose minus the user deleted reads as the positive. Any other
// text is no number ("4..5", "1.2.3", "19200abc", "1 5", "1e3"). A number beyond 10^15
// in size fits no field of the RTU: it is out of range.
enum class Lectura { Numero, Vacia, NoEsNumero, FueraDeRango };
struct NumeroLeido {
    Lectura lectura = Lectura::Vacia;
    double valor = 0;   // the number when there is one, else 0
};
NumeroLeido LeerNumero(const QString& texto);
// The same, turned into a whole number by rounding, a half to the even neighbour.
NumeroLeido LeerEntero(const QString& texto);

// The lines that tell a box whose text is no number, or out of range, by its field.
QString NoEsNumero(const QString& campo);
QString FueraDeRango(const QString& campo);

// Reads the boxes of one window by the one rule: each box whose text is no number or is out
// of range reads 0 and adds its line; nothing may be sent while there is a line. An empty
// box reads 0 with no line: what an empty box means is each window's own. A box whose value
// goes to the RTU is read as required: when empty, its field is added to `vacias` (it holds
// no value, and would otherwise reach the RTU as 0).
class LecturaCajas {
public:
    int64_t Entero(const QString& texto, const QString& campo);
    double Decimal(const QString& texto, const QString& campo);
    int64_t EnteroRequerido(const QString& texto, const QString& campo);
    double DecimalRequerido(const QString& texto, const QString& campo);
    QStringList lineas;
    QStringList vacias;   // the required boxes found empty, by their fields, in reading order

private:
    double anotar(const NumeroLeido& leido, const QString& campo, bool requerido = false);
};

// True when the decimal separator of the user's regional format is a point.
bool DecimalEsPunto();
// A number in the user's regional format: the locale's decimal separator, no group
// separator, no fixed number of decimals, up to 15 significant digits and never an exponent
// (what a box shows reads back by the rule above).
QString TextoRegional(double valor);

// Key filters of the text boxes.
enum class Teclas {
    Digitos,          // control keys and digits; anything else beeps and is dropped
    EnteroConSigno,   // also a minus sign in front of the number (one, at the start)
    Decimal,          // digits, the minus sign and the decimal separator (a point or a comma
                      // typed becomes the locale's separator)
    DecimalSinSigno,  // digits and the decimal separator, no minus sign
};
void FiltrarTeclas(QLineEdit* caja, Teclas teclas);
// The whole text is selected when the box gets the focus.
void SeleccionarAlEnfocar(QLineEdit* caja);

} // namespace cajas
