#pragma once
// What the editor windows share: the yes of a yes/no box, the texts of names and units,
// the function-16 write through the program's Comunicador and the guard of a window while a
// write waits for the RTU. The numbers of their text boxes are those of every window
// (CajasTexto.h).

#include <QString>
#include <cstdint>

class QDialog;
class QWidget;

namespace editores {

// The yes of a yes/no text box: "Sí" or "Si" in any case, blanks around it ignored.
bool EsSi(const QString& texto);

// A name or unit text as a text box shows it: the RTU pads its texts with blanks up to the
// width of their field, and those blanks would fill the box up to its length limit, so
// that nothing could be typed at the end of the name. The record pads the text again when
// it is written, so the bytes sent stay the same. Leading blanks are kept.
QString SinBlancosFinales(const QString& texto);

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
