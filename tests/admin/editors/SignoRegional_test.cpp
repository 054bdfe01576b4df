// A level read from the RTU is shown in the user's regional format, with its own minus sign
// and digits, and goes back to the RTU unchanged when the user accepts the channel as shown.
#include "ConRtu.h"

#include "Comunicador.h"
#include "Conversions.h"
#include "frmParamCfg.h"
#include "frmParametrizacion.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

using namespace prueba;

namespace {

// An input whose curve goes from -100 at 0 counts to 300 at 4000 counts, 0 decimals: its
// low alarm at 950 counts is -5, its low hysteresis ends at 970 counts, -3.
rtusim::RtuAnalogInput EntradaBajoCero(int n)
{
    rtusim::RtuAnalogInput a;
    a.ident = QByteArrayLiteral("Nivel ") + QByteArray::number(n) + QByteArrayLiteral("   ");
    a.units = QByteArrayLiteral("m       ");
    a.hab = 1;
    a.prom = 4;
    a.low = 950;
    a.histLow = 20;
    a.high = 3200;
    a.histHigh = 20;
    a.temp = 3;
    a.decimales = 0;
    for (size_t k = 0; k < 9; ++k) {
        a.cta[k] = qint16(500 * k);
        a.ui[k] = qint16(-100 + 50 * int(k));
    }
    return a;
}

class SignoRegional : public ConRtu {};

} // namespace

TEST_F(SignoRegional, ANegativeLevelAcceptedAsShownGoesBackUnchanged)
{
    const struct {
        const char* locale;
        const char* bajaMostrada;   // how the low alarm of -5 is shown
    } casos[] = {
        {"sv_SE", "\xE2\x88\x92" "5"},             // the minus sign U+2212
        {"ar_EG", "\xD8\x9C-\xD9\xA5"},             // a letter mark, the minus, an Arabic-Indic five
        {"fa_IR", "\xE2\x80\x8E\xE2\x88\x92\xDB\xB5"},  // a direction mark, U+2212, an Extended five
        {"C", "-5"},
    };
    for (int n = 1; n <= 4; ++n)
        rtu.setAnalogInput(n, EntradaBajoCero(n));
    for (const auto& c : casos) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        mensajes.clear();
        rtu.clearRequestLog();

        // The inputs as the main window reads them from the RTU and hands them to the list.
        RecordsetPtr leidas = oComunicador().CargarConfiguracionEAnalogicas(1, 4);
        ASSERT_TRUE(leidas && leidas->recordCount() == 4) << c.locale;
        auto lista = std::make_unique<frmParametrizacion>();
        for (leidas->moveFirst(); !leidas->eof(); leidas->moveNext()) {
            auto coleccion = lista->ColeccionCFG();
            coleccion->Add(int16_t(coleccion->counT() + 1), leidas);
        }
        lista->RecargarListaParam(lista->ColeccionCFG());
        lista->show();

        // The first channel is opened and accepted without a change.
        QString bajaMostrada;
        QStringList rechazos;
        dialogos.then([&](QDialog& d) {
            auto& editor = static_cast<frmParamCfg&>(d);
            bajaMostrada = editor.findChild<QLineEdit*>("Alarmas_1")->text();
            editor.findChild<QPushButton*>("cmd_0")->click();
            rechazos = mensajes.texts();
            EXPECT_TRUE(editor.Acepto()) << c.locale;
        });
        lista->Lista->clearSelection();
        lista->Lista->topLevelItem(0)->setSelected(true);
        lista->Lista_DblClick();
        EXPECT_EQ(bajaMostrada, QString::fromUtf8(c.bajaMostrada)) << c.locale;
        EXPECT_TRUE(rechazos.isEmpty()) << c.locale << ": " << rechazos.join(u'|').toStdString();
        EXPECT_EQ(lista->CanalesCambiados, QStringLiteral(" 1#")) << c.locale;
        EXPECT_EQ(lista->ColeccionCFG()->Item(1)->AlarmaBaja, -5) << c.locale;

        // "Aceptar" of the list writes the inputs: the RTU keeps its levels.
        mensajes.answer(MessageAnswer::Yes);
        lista->cmd[0]->click();
        EXPECT_EQ(mensajes.shown().size(), 1u) << c.locale << ": " << mensajes.texts().join(u'|').toStdString();
        int escrituras = 0;
        for (const QString& p : Peticiones())
            escrituras += p.mid(3, 2) == QStringLiteral("10");
        EXPECT_EQ(escrituras, 4) << c.locale;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(rtu.analogInput(n), EntradaBajoCero(n)) << c.locale << " input " << n;
    }
    QLocale::setDefault(QLocale::c());
}
