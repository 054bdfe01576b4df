#pragma once
// What the text boxes of every window share: the number of a box's text, numbers in the
// user's regional format, and the key filters of the numeric boxes.

#include <QString>
#include <cstdint>

class QLineEdit;

namespace cajas {

// The number of a text box: the decimal number at the start of its text (0 when there is
// none), rounded to a whole number with a half to the even neighbour. Numbers too large for
// any field come back at ±10^15, so that range checks still refuse them.
int64_t NumeroDeTexto(const QString& texto);

// True when the decimal separator of the user's regional format is a point.
bool DecimalEsPunto();
// A number in the user's regional format: the locale's decimal separator, no group
// separator, no fixed number of decimals.
QString TextoRegional(double valor);
// The number at the start of a text in the user's regional format: optional blanks, an
// optional minus sign, digits and the locale's decimal separator; 0 when the text does not
// begin with a number.
double NumeroRegional(const QString& texto);
// The same with a point or a comma as the decimal mark, whatever the locale (a value typed
// on one system and pasted on another); for numbers without thousands, such as a current.
double NumeroDecimal(const QString& texto);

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
