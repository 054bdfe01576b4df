// A level read from the RTU is shown in the user's regional format, with its own minus sign
// and digits, and goes back to the RTU unchanged when the user accepts the channel as shown.
#include "ConRtu.h"

#include "CajasTexto.h"
#include "Comunicador.h"
#include "Conversions.h"
#include "frmParamCfg.h"
#include "frmParametrizacion.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QKeyEvent>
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

class SignoRegional : public ConRtu {
protected:
    // The four inputs as the main window reads them from the RTU and hands them to the list;
    // null when the read fails.
    std::unique_ptr<frmParametrizacion> ListaLeida()
    {
        RecordsetPtr leidas = oComunicador().CargarConfiguracionEAnalogicas(1, 4);
        if (!leidas || leidas->recordCount() != 4)
            return nullptr;
        auto lista = std::make_unique<frmParametrizacion>();
        for (leidas->moveFirst(); !leidas->eof(); leidas->moveNext()) {
            auto coleccion = lista->ColeccionCFG();
            coleccion->Add(int16_t(coleccion->counT() + 1), leidas);
        }
        lista->RecargarListaParam(lista->ColeccionCFG());
        lista->show();
        return lista;
    }
};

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

        auto lista = ListaLeida();
        ASSERT_TRUE(lista) << c.locale;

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

// A user who deletes the minus of a level the editor shows in a regional format whose minus
// carries a direction mark leaves the invisible mark behind: the box shows the positive level,
// which is accepted and goes to the RTU as such.
TEST_F(SignoRegional, ALevelWhoseMinusIsDeletedGoesToTheRtuAsThePositiveShown)
{
    const char* const locales[] = {"ar_EG", "he_IL", "fa_IR", "sv_SE"};
    for (const char* locale : locales) {
        for (int n = 1; n <= 4; ++n)
            rtu.setAnalogInput(n, EntradaBajoCero(n));
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        mensajes.clear();
        rtu.clearRequestLog();

        auto lista = ListaLeida();
        ASSERT_TRUE(lista) << locale;

        // In the first channel the user deletes the minus of the low alarm (-5) and accepts.
        QString queda;
        QStringList rechazos;
        bool acepto = false;
        dialogos.then([&](QDialog& d) {
            auto& editor = static_cast<frmParamCfg&>(d);
            auto* caja = editor.findChild<QLineEdit*>("Alarmas_1");
            const QString texto = caja->text();
            qsizetype menos = texto.indexOf(u'-');
            if (menos < 0)
                menos = texto.indexOf(QChar(0x2212));
            caja->setFocus();
            caja->setCursorPosition(int(menos + 1));
            QKeyEvent baja(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            QCoreApplication::sendEvent(caja, &baja);
            QKeyEvent alta(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            QCoreApplication::sendEvent(caja, &alta);
            queda = caja->text();
            editor.findChild<QPushButton*>("cmd_0")->click();
            rechazos = mensajes.texts();
            acepto = editor.Acepto();
        });
        lista->Lista->clearSelection();
        lista->Lista->topLevelItem(0)->setSelected(true);
        lista->Lista_DblClick();
        EXPECT_EQ(queda.size(), cajas::TextoRegional(-5).size() - 1) << locale;
        EXPECT_TRUE(rechazos.isEmpty()) << locale << ": " << rechazos.join(u'|').toStdString();
        EXPECT_TRUE(acepto) << locale;
        EXPECT_EQ(lista->ColeccionCFG()->Item(1)->AlarmaBaja, 5) << locale;

        // Written by the list: 5 on the curve is 1050 counts, 80 counts from the -3 at which
        // the alarm ends.
        mensajes.answer(MessageAnswer::Yes);
        lista->cmd[0]->click();
        EXPECT_EQ(mensajes.shown().size(), 1u) << locale << ": " << mensajes.texts().join(u'|').toStdString();
        rtusim::RtuAnalogInput esperada = EntradaBajoCero(1);
        esperada.low = 1050;
        esperada.histLow = 80;
        EXPECT_EQ(rtu.analogInput(1), esperada) << locale;
        for (int n = 2; n <= 4; ++n)
            EXPECT_EQ(rtu.analogInput(n), EntradaBajoCero(n)) << locale << " input " << n;
    }
    QLocale::setDefault(QLocale::c());
}
