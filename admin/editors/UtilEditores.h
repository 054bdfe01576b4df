#pragma once
// What the editor windows share: numbers read from text boxes, the key filters of their
// numeric boxes, numbers in the user's regional format, the function-16 write through the
// program's Comunicador and the guard of a window while a write waits for the RTU.

#include <QObject>
#include <QString>
#include <cstdint>

class QDialog;
class QLineEdit;
class QWidget;

namespace editores {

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

// The yes of a yes/no text box: "Sí" or "Si" in any case, blanks around it ignored.
bool EsSi(const QString& texto);

// A name or unit text as a text box shows it: the RTU pads its texts with blanks up to the
// width of their field, and those blanks would fill the box up to its length limit, so
// that nothing could be typed at the end of the name. The record pads the text again when
// it is written, so the bytes sent stay the same. Leading blanks are kept.
QString SinBlancosFinales(const QString& texto);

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

// Writes a data field (hexadecimal text) to holding registers from `registro` on with
// function 16, through the program's one Comunicador, to the RTU ComIdent: `esperar`
// seconds per attempt, `veces` retries. True when the RTU answered. The library's errors
// reach the caller.
bool EscribirRegistros(int registro, const QString& datos, double esperar, int16_t veces,
                       double puntos = 0);

// A window that talks to the RTU: while an object of this type lives the window is
// disabled and refuses to be closed; the hourglass shows. At the end the window is enabled
// again unless `dejarDeshabilitada()` was called.
class EsperaEscritura {
public:
    explicit EsperaEscritura(QDialog& ventana);
    ~EsperaEscritura();
    EsperaEscritura(const EsperaEscritura&) = delete;
    EsperaEscritura& operator=(const EsperaEscritura&) = delete;
    void dejarDeshabilitada() { habilitarAlFinal_ = false; }
    // Whether a write of this window is waiting.
    static bool Esperando(const QWidget& ventana);

private:
    QDialog& ventana_;
    bool habilitarAlFinal_ = true;
};

// Lets pending window events run.
void ProcesarEventos();

} // namespace editores
