// The general-configuration editor on the offscreen platform, writing to the simulated RTU.
#include "ConRtu.h"

#include "EstadoPrograma.h"
#include "frmCfgGeneral.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace prueba;

namespace {

// The tests drive the editor against the fixture's simulated RTU (rtu), its scripted message boxes
// (mensajes) and its log of sent requests (Peticiones). The program-wide modRTU::Estado() that
// several tests change comes from outside the editor.
class CfgGeneral : public ConRtu {
protected:
    // The editor as the main window prepares it.
    std::unique_ptr<frmCfgGeneral> Abrir(const General& g)
    {
        // LoginDone and Configurar are set before loading, as the main window does. The one record
        // built from g is added at key counT()+1, which is 1 in an empty collection. Showing the
        // window makes the isVisible checks meaningful.
        auto f = std::make_unique<frmCfgGeneral>();
        f->LoginDone = true;
        f->Configurar = true;
        RecordsetPtr rs = RecCFGGral(g);
        auto coleccion = f->ColeccionCFG();
        coleccion->Add(int16_t(coleccion->counT() + 1), rs);
        f->CargarListaParamGral(f->ColeccionCFG());
        f->show();
        return f;
    }
    template <class T>
    static T* control(QWidget& f, const char* nombre)
    {
        // A control missing under that object name records a failed expectation that names it.
        T* c = f.findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_TRUE(c) << nombre;
        return c;
    }
    // Fills the controls with the worked example of the record.
    static void Ejemplo(frmCfgGeneral& f)
    {
        // These values are the ones encoded in the write request that
        // AcceptingWritesTheRecordToTheRtu checks: serial 1234, identification 1, 9600 baud, delay
        // 10, backlight and memory on, panel indexes 0 and 1, the fourth pulse option, and a
        // period of 15. The spaces around " 15 " are trimmed when the box is read.
        control<QLineEdit>(f, "NSerie")->setText("1234");
        control<QLineEdit>(f, "Identificacion")->setText("1");
        control<QComboBox>(f, "BaudRate")->setEditText("9600");
        control<QLineEdit>(f, "RTSTX")->setText("10");
        control<QComboBox>(f, "Backlight")->setEditText("Si");
        control<QComboBox>(f, "VPanel1")->setCurrentIndex(0);
        control<QComboBox>(f, "VPanel2")->setCurrentIndex(1);
        control<QRadioButton>(f, "optPulsos_3")->click();
        control<QComboBox>(f, "CMemoria")->setEditText("si");
        control<QLineEdit>(f, "RAlarmas")->setText(" 15 ");
        control<QCheckBox>(f, "chkReset")->setChecked(false);
        control<QCheckBox>(f, "chkVeleta")->setChecked(false);
    }
};

} // namespace

TEST_F(CfgGeneral, LoadingShowsTheValues)
{
    // Panel codes 6 and 3 show as "S4-20" and "EA4". A memPresente or dispBack of 0 shows as "No",
    // and RAlarmas shows memPeriodo. EVoltaje is disabled and read-only, so it only shows the
    // count that the pulse option sets.
    General g;
    g.nroSerie = 4660;
    g.comIdent = 7;
    g.comBaud = 19200;
    g.comDelRtsTx = 12;
    g.dispVar1 = 6;
    g.dispVar2 = 3;
    g.memPresente = 0;
    g.memPeriodo = 30;
    g.dispBack = 0;
    auto f = Abrir(g);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuración General"));
    EXPECT_EQ(control<QLineEdit>(*f, "NSerie")->text(), "4660");
    EXPECT_EQ(control<QLineEdit>(*f, "Identificacion")->text(), "7");
    EXPECT_EQ(control<QComboBox>(*f, "BaudRate")->currentText(), "19200");
    EXPECT_EQ(control<QLineEdit>(*f, "RTSTX")->text(), "12");
    EXPECT_EQ(control<QComboBox>(*f, "VPanel1")->currentText(), "S4-20");
    EXPECT_EQ(control<QComboBox>(*f, "VPanel2")->currentText(), "EA4");
    EXPECT_EQ(control<QComboBox>(*f, "CMemoria")->currentText(), "No");
    EXPECT_EQ(control<QComboBox>(*f, "Backlight")->currentText(), "No");
    EXPECT_EQ(control<QLineEdit>(*f, "RAlarmas")->text(), "30");
    EXPECT_FALSE(control<QLineEdit>(*f, "EVoltaje")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(*f, "EVoltaje")->isReadOnly());
}

TEST_F(CfgGeneral, PulseInputByFirmwareTable)
{
    struct Caso {
        const char* nombre;
        int firmware, entVoltaje, pluviometro, reset, veleta;
        int opcion;                 // the option selected
        const char* eVoltaje;
        bool pluvioHabilitado, resetHabilitado, resetMarcado, veletaVisible, veletaMarcada;
    };
    // Each row gives the firmware major and the loaded flags, then the option and voltage count
    // the editor must show. For example, firmware 1 with the rain gauge on and entVoltaje 4
    // selects option 2 and shows "3": the option decides the count, not the stored value. At
    // firmware 0 the rain-gauge option is disabled, and the vane box is visible only at firmware
    // 2.
    const Caso casos[] = {
        {"fw 0, 3 inputs", 0, 3, 0, 1, 1, 1, "3", false, true, false, false, false},
        {"fw 0, 2 inputs", 0, 2, 1, 0, 0, 0, "2", false, true, false, false, false},
        {"fw 0, 4 inputs", 0, 4, 0, 0, 0, 3, "4", false, false, false, false, false},
        {"fw 0, 1 input keeps its count", 0, 1, 0, 0, 0, 3, "1", false, false, false, false, false},
        {"fw 1, rain gauge", 1, 4, 1, 1, 0, 2, "3", true, false, false, false, false},
        {"fw 1, 2 inputs, reset", 1, 2, 0, 1, 0, 0, "2", true, true, true, false, false},
        {"fw 1, none, reset read", 1, 4, 0, 1, 0, 3, "4", true, true, true, false, false},
        {"fw 2, rain gauge and vane", 2, 3, 1, 0, 1, 2, "3", true, false, false, true, true},
        {"fw 2, 3 inputs", 2, 3, 0, 0, 0, 1, "3", true, true, false, true, false},
    };
    for (const Caso& c : casos) {
        // The editor reads FirmwareMayor from the shared state while loading, so it must be set
        // before Abrir for each case.
        modRTU::Estado().FirmwareMayor = int16_t(c.firmware);
        General g;
        g.entVoltaje = c.entVoltaje;
        g.Pluviometro = c.pluviometro;
        g.ResetExterno = c.reset;
        g.Veleta = c.veleta;
        auto f = Abrir(g);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f->optPulsos[size_t(i)]->isChecked(), i == c.opcion) << c.nombre << " option " << i;
        EXPECT_EQ(f->EVoltaje->text(), QString::fromLatin1(c.eVoltaje)) << c.nombre;
        EXPECT_EQ(f->optPulsos[2]->isEnabled(), c.pluvioHabilitado) << c.nombre;
        EXPECT_EQ(f->chkReset->isEnabled(), c.resetHabilitado) << c.nombre;
        EXPECT_EQ(f->chkReset->isChecked(), c.resetMarcado) << c.nombre;
        EXPECT_EQ(f->chkVeleta->isVisible(), c.veletaVisible) << c.nombre;
        EXPECT_EQ(f->chkVeleta->isChecked(), c.veletaMarcada) << c.nombre;
    }
}

TEST_F(CfgGeneral, PulseOptionRules)
{
    // Clicking options 0 to 3 sets the count to 2, 3, 3 and 4. Option 1 keeps a checked reset.
    // Option 2 both disables and clears the reset box.
    modRTU::Estado().FirmwareMayor = 2;
    auto f = Abrir(General{});
    f->chkReset->setChecked(false);
    f->optPulsos[0]->click();
    EXPECT_EQ(f->EVoltaje->text(), "2");
    EXPECT_TRUE(f->chkReset->isEnabled());
    f->chkReset->setChecked(true);
    f->optPulsos[1]->click();
    EXPECT_EQ(f->EVoltaje->text(), "3");
    EXPECT_TRUE(f->chkReset->isChecked());
    f->optPulsos[2]->click();
    EXPECT_EQ(f->EVoltaje->text(), "3");
    EXPECT_FALSE(f->chkReset->isEnabled());
    EXPECT_FALSE(f->chkReset->isChecked());
    f->optPulsos[3]->click();
    EXPECT_EQ(f->EVoltaje->text(), "4");
}

TEST_F(CfgGeneral, BaudRateDisabledOnTcpAndTelephoneLinks)
{
    const struct {
        const char* nombre;
        int puerto;
        bool telefono;
        bool habilitado;
    } casos[] = {{"tcp", 1000, false, false}, {"serial", 3, false, true}, {"telephone", 3, true, false}};
    for (const auto& c : casos) {
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, c.puerto);
        modRTU::Estado().ModoTelefono = c.telefono;
        auto f = Abrir(General{});
        EXPECT_EQ(f->BaudRate->isEnabled(), c.habilitado) << c.nombre;
        EXPECT_EQ(f->Label6->isEnabled(), c.habilitado) << c.nombre;
    }
}

TEST_F(CfgGeneral, APanelCodeOfNoEntryFailsTheLoading)
{
    General g;
    // Panel code 7 has no entry in the panel list, so loading throws RuntimeError. The editor is
    // built without Abrir, so it is never shown.
    g.dispVar1 = 7;
    frmCfgGeneral f;
    f.ColeccionCFG()->Add(1, RecCFGGral(g));
    EXPECT_THROW(f.CargarListaParamGral(f.ColeccionCFG()), RuntimeError);
}

TEST_F(CfgGeneral, InvalidEntriesGiveTheirMessagesAndNothingIsSent)
{
    const struct {
        const char* nombre;
        const char* serie;
        const char* ident;
        const char* rtstx;
        const char* texto;
    } casos[] = {
        {"limits pass", "65535", "255", "255", nullptr},
        {"serial above", "65536", "1", "0", "El número de serie no puede ser mayor a 65535\r\n"},
        {"both", "70000", "256", "0",
         "El número de serie no puede ser mayor a 65535\r\nEl número de identificación no puede ser "
         "mayor a 255\r\n"},
        {"delay above a byte", "1", "1", "300",
         "El valor de Delay RTS y TX debe estar entre 0 y 255 (es 300)\r\n"},
    };
    // Range checks run before the confirmation. Serial above 65535, identification above 255 and a
    // delay outside 0 to 255 each add a CR LF-terminated line to one OkCancel message titled like
    // the window, and Acepto stays false. When everything passes, the first message is the YesNo
    // question. That question is answered No, so in every case no request is sent, the window
    // stays open, and only the passing case leaves Acepto true.
    for (const auto& c : casos) {
        auto f = Abrir(General{});
        f->NSerie->setText(c.serie);
        f->Identificacion->setText(c.ident);
        f->RTSTX->setText(c.rtstx);
        mensajes.clear();
        mensajes.answer(MessageAnswer::No);  // to the confirmation, if it comes
        f->cmdOK->click();
        ASSERT_FALSE(mensajes.shown().empty()) << c.nombre;
        if (c.texto) {
            EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(c.texto)) << c.nombre;
            EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::OkCancel) << c.nombre;
            EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Configuración General"));
            EXPECT_FALSE(f->Acepto) << c.nombre;
        } else {
            EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::YesNo) << c.nombre;
            EXPECT_TRUE(f->Acepto) << c.nombre;
        }
        EXPECT_TRUE(f->isVisible()) << c.nombre;
    }
    EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(CfgGeneral, AcceptingWritesTheRecordToTheRtu)
{
    modRTU::Estado().FirmwareMayor = 2;
    auto f = Abrir(General{});
    Ejemplo(*f);
    bool habilitadaDuranteEscritura = true;
    bool visibleTrasCerrar = false;
    // The slot runs while the write request is being handled. At that moment the editor is
    // disabled, and a close request does not hide it (visibleTrasCerrar is true). After the write
    // succeeds the editor hides itself.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, f.get(), [&] {
        habilitadaDuranteEscritura = f->isEnabled();
        f->close();
        visibleTrasCerrar = f->isVisible();
    });
    mensajes.answer(MessageAnswer::Yes);
    f->cmdOK->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("En esta acción se va a escribir la configuarción general\r\n¿Desea continuar?"));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Question);
    // The frame is ":", identifier 01, function 10, register 03E8, 8 registers and 16 bytes,
    // followed by the record. D204 is the serial 1234 and 8025 is the speed 9600, both low byte
    // first.
    EXPECT_EQ(Peticiones(), QStringList{QStringLiteral(":011003E8000810D2040180250A0100000104010F00000050")});
    rtusim::RtuGeneralConfig esperado;
    esperado.nroSerie = 1234;
    esperado.comIdent = 1;
    esperado.comBaud = 9600;
    esperado.comDelRtsTx = 10;
    esperado.dispBack = 1;
    esperado.dispVar1 = 0;
    esperado.dispVar2 = 1;
    esperado.entVoltaje = 4;
    esperado.memPresente = 1;
    esperado.memPeriodo = 15;
    EXPECT_EQ(rtu.generalConfig(), esperado);
    EXPECT_TRUE(f->Acepto);
    EXPECT_TRUE(f->Grabar);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(habilitadaDuranteEscritura);
    EXPECT_TRUE(visibleTrasCerrar);
    // On a TCP link the setting keeps the IP address.
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(), "127.0.0.1");
}

TEST_F(CfgGeneral, ASerialLinkStoresTheNewBaudRate)
{
    // Telephone mode disables the box, but setEditText still changes its text. The new speed is
    // written to the RTU, stored under kVelocidad, and saved to the settings file.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    modRTU::Estado().ModoTelefono = true;
    auto f = Abrir(General{});
    Ejemplo(*f);
    f->BaudRate->setEditText("19200");
    mensajes.answer(MessageAnswer::Yes);
    f->cmdOK->click();
    EXPECT_TRUE(f->Grabar);
    EXPECT_EQ(rtu.generalConfig().comBaud, 19200);
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(), "19200");
    EXPECT_TRUE(QFile::exists(modRTU::ArchivoAjustes()));
}

TEST_F(CfgGeneral, NoAnswerKeepsTheDialogOpenAndSaysTheWriteFailed)
{
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("9600"));
    auto f = Abrir(General{});
    f->BaudRate->setEditText(QStringLiteral("19200"));
    // With the RTU switched off, the request is sent four times. A second message, with Ok only
    // and no icon, then reports the failure. The stored speed stays at 9600, Acepto stays true
    // while Grabar stays false, and the editor is left visible and enabled.
    rtu.setSwitchedOff(true);
    mensajes.answer(MessageAnswer::Yes);
    f->cmdOK->click();
    EXPECT_EQ(Peticiones().size(), 4);  // the retry count 3: four attempts
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Error grabando la configuración general"));
    EXPECT_EQ(mensajes.shown()[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::None);
    EXPECT_EQ(mensajes.shown()[1].title, QStringLiteral("Configuración General"));
    // Nothing is stored as written: the program keeps its speed.
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(), "9600");
    EXPECT_TRUE(f->Acepto);
    EXPECT_FALSE(f->Grabar);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(CfgGeneral, NoToTheQuestionAndCancel)
{
    // Answering No leaves Acepto true and the dialog open. Cancel then clears Acepto and hides the
    // dialog, and no request is ever sent.
    auto f = Abrir(General{});
    mensajes.answer(MessageAnswer::No);
    f->cmdOK->click();
    EXPECT_TRUE(f->Acepto);
    EXPECT_FALSE(f->Grabar);
    EXPECT_TRUE(f->isVisible());
    f->cmdCancel->click();
    EXPECT_FALSE(f->Acepto);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(CfgGeneral, DigitBoxesDropOtherKeysWithABeep)
{
    auto f = Abrir(General{});
    // Each box drops the three keys that are not digits ("a", "-" and "."), beeping once for each.
    // pitidos is cleared per box, so the count of 3 belongs to that box alone.
    for (QLineEdit* caja : {f->NSerie, f->Identificacion, f->RTSTX, f->RAlarmas}) {
        caja->clear();
        pitidos.clear();
        Teclear(caja, "1a2-3.");
        EXPECT_EQ(caja->text(), "123") << caja->objectName().toStdString();
        EXPECT_EQ(pitidos.size(), 3u);
    }
}

TEST_F(CfgGeneral, HelpShowsItsTopic)
{
    auto f = Abrir(General{});
    // Help is asked for with context 3.
    f->cmdAyuda->click();
    ASSERT_EQ(ayuda.calls().size(), 1u);
    EXPECT_EQ(ayuda.calls()[0].context, 3);
}

TEST_F(CfgGeneral, TheCloseBoxOnlyHidesAndEscCancels)
{
    // close() only hides the editor and leaves Acepto as the OK button set it. Esc hides the
    // second editor and clears its Acepto, even though it had been set to true.
    auto f = Abrir(General{});
    mensajes.answer(MessageAnswer::No);
    f->cmdOK->click();
    ASSERT_TRUE(f->Acepto);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Acepto);  // the main window then says the configuration was not written

    auto g = Abrir(General{});
    g->Acepto = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(g.get(), &esc);
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->Acepto);
}

TEST_F(CfgGeneral, BaudRateMustBeASpeedOfTheConnectionDialog)
{
    // A serial link: a speed that passes becomes the program's own.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    const char* const lista = "El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200\r\n";
    const char* const noEsNumero = "El valor de Baud Rate no es un número válido\r\n";
    // Text containing letters, such as "96OO", gets the not-a-number line. A number outside the
    // six speeds, 0 or an empty box gets the list line. A refusal sends nothing and leaves the
    // stored speed at 9600. Every accepted speed is written to the RTU and stored as its decimal
    // text. Each case first resets the stored speed, the RTU record and the request log, so the
    // checks see only that case.
    const struct {
        const char* texto;
        int escrita;            // 0: refused before any request
        const char* mensaje;    // of a refusal
    } casos[] = {{"96OO", 0, noEsNumero}, {"96", 0, lista}, {"1920O", 0, noEsNumero}, {"38400", 0, lista},
                 {"0", 0, lista}, {"", 0, lista}, {"300", 300, nullptr}, {"1200", 1200, nullptr},
                 {"2400", 2400, nullptr}, {"4800", 4800, nullptr}, {"9600", 9600, nullptr},
                 {"19200", 19200, nullptr}};
    for (const auto& c : casos) {
        modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("9600"));
        rtu.setGeneralConfig(rtusim::RtuGeneralConfig{});
        rtu.clearRequestLog();
        mensajes.clear();
        auto f = Abrir(General{});
        Ejemplo(*f);
        f->BaudRate->setEditText(QString::fromLatin1(c.texto));
        mensajes.answer(MessageAnswer::Yes);
        f->cmdOK->click();
        ASSERT_FALSE(mensajes.shown().empty()) << c.texto;
        if (c.escrita == 0) {
            EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(c.mensaje)) << c.texto;
            EXPECT_TRUE(Peticiones().isEmpty()) << c.texto;
            EXPECT_FALSE(f->Acepto) << c.texto;
            EXPECT_TRUE(f->isVisible()) << c.texto;
            EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(), "9600") << c.texto;
        } else {
            EXPECT_EQ(rtu.generalConfig().comBaud, c.escrita) << c.texto;
            EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(),
                      QString::number(c.escrita))
                << c.texto;
        }
    }
}

TEST_F(CfgGeneral, SiWithOrWithoutItsAccentMeansYes)
{
    // "Si" counts as yes in any letter case, with or without the accent and with outer spaces. Any
    // other text, including "S", "Sin" and an empty box, writes 0. The ASSERT on Grabar shows that
    // none of these texts stops the write.
    const struct {
        const char* texto;
        int valor;
    } casos[] = {{"Sí", 1}, {"Si", 1}, {"si", 1}, {"SÍ", 1}, {"sí", 1}, {" Sí ", 1},
                 {"No", 0}, {"no", 0}, {"S", 0}, {"Sin", 0}, {"", 0}};
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        rtu.setGeneralConfig(rtusim::RtuGeneralConfig{});
        mensajes.clear();
        auto f = Abrir(General{});
        Ejemplo(*f);
        f->Backlight->setEditText(texto);
        f->CMemoria->setEditText(texto);
        mensajes.answer(MessageAnswer::Yes);
        f->cmdOK->click();
        ASSERT_TRUE(f->Grabar) << c.texto;
        EXPECT_EQ(rtu.generalConfig().dispBack, c.valor) << c.texto;
        EXPECT_EQ(rtu.generalConfig().memPresente, c.valor) << c.texto;
    }
}

TEST_F(CfgGeneral, AnEmptyNumberIsRefusedNamingItsField)
{
    const struct {
        const char* caja;
        const char* texto;   // what is left in it
        const char* mensaje;
    } casos[] = {{"NSerie", "", "Debe indicar el valor de Número de Serie\r\n"},
                 {"Identificacion", "", "Debe indicar el valor de Identificación\r\n"},
                 {"RTSTX", "", "Debe indicar el valor de Delay RTS y TX\r\n"},
                 {"RAlarmas", "  ", "Debe indicar el valor de Periodo de registro(min)\r\n"}};
    // An empty box, or one holding only spaces like RAlarmas, is refused with the field named in
    // the message. Nothing is sent, so the RTU keeps the serial number it already held.
    for (const auto& c : casos) {
        mensajes.clear();
        auto f = Abrir(General{});
        Ejemplo(*f);
        control<QLineEdit>(*f, c.caja)->setText(QString::fromLatin1(c.texto));
        mensajes.answer(MessageAnswer::Yes);
        f->cmdOK->click();
        ASSERT_FALSE(mensajes.shown().empty()) << c.caja;
        EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(c.mensaje)) << c.caja;
        EXPECT_FALSE(f->Acepto) << c.caja;
    }
    EXPECT_TRUE(Peticiones().isEmpty());
    EXPECT_EQ(rtu.generalConfig().nroSerie, 1203);
}

TEST_F(CfgGeneral, AStoredSpeedOutsideTheListGoesBackAsReadWhenLeftUnchanged)
{
    // The speeds the RTU may hold that the program's list lacks, and the two bytes they take
    // in the record, low byte first.
    const struct {
        const char* nombre;
        bool telefono;
        int baudios;
        const char* bytes;
    } casos[] = {{"tcp, 38400", false, 38400, "0096"},
                 {"tcp, 57600", false, 57600, "00E1"},
                 {"tcp, 600", false, 600, "5802"},
                 {"telephone, 38400", true, 38400, "0096"}};
    // A speed the RTU holds that is not in the list is not checked while the box is disabled, and
    // goes back as read. 38400 is 0x9600 and goes out as "0096", 57600 as "00E1" and 600 as
    // "5802". In the record, B304 is the serial 1203, low byte first.
    for (const auto& c : casos) {
        // The TCP cases use the simulator's own TCP port, and the telephone case uses serial port
        // 3 with telephone mode on. Either one disables the box.
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, c.telefono ? 3 : int(rtu.tcpPort()));
        modRTU::Estado().ModoTelefono = c.telefono;
        rtu.setGeneralConfig(rtusim::RtuGeneralConfig{});
        rtu.clearRequestLog();
        mensajes.clear();
        General g;
        g.comBaud = c.baudios;
        auto f = Abrir(g);
        ASSERT_FALSE(f->BaudRate->isEnabled()) << c.nombre;
        mensajes.answer(MessageAnswer::Yes);
        f->cmdOK->click();
        ASSERT_EQ(Peticiones().size(), 1) << c.nombre;
        // ":" identifier 01, function 10, register 03E8, 8 registers, 16 bytes, then the record.
        EXPECT_EQ(Peticiones()[0].mid(1, 14), QStringLiteral("011003E8000810")) << c.nombre;
        // The record is the 32 hex characters after the 15-character header, that is, its 16
        // bytes.
        EXPECT_EQ(Peticiones()[0].mid(15, 32),
                  QStringLiteral("B30401") + QString::fromLatin1(c.bytes)
                      + QStringLiteral("050100000104010F000000"))
            << c.nombre;
        EXPECT_EQ(rtu.generalConfig().comBaud, c.baudios) << c.nombre;
        EXPECT_TRUE(f->Grabar) << c.nombre;
        EXPECT_FALSE(f->isVisible()) << c.nombre;
    }
}

TEST_F(CfgGeneral, ASpeedOutsideTheListIsRefusedWhenTyped)
{
    // A serial link: the box is enabled and the RTU holds 9600.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    // On a serial link the box is enabled, so the same speeds that go back unchanged over TCP or
    // telephone are refused here with the list message, and nothing is sent.
    for (const char* tecleada : {"38400", "600"}) {
        mensajes.clear();
        auto f = Abrir(General{});
        f->BaudRate->setEditText(QString::fromLatin1(tecleada));
        mensajes.answer(MessageAnswer::Yes);
        f->cmdOK->click();
        ASSERT_FALSE(mensajes.shown().empty()) << tecleada;
        EXPECT_EQ(mensajes.shown()[0].text,
                  QStringLiteral("El valor de Baud Rate debe ser 300, 1200, 2400, 4800, 9600 o 19200\r\n"))
            << tecleada;
        EXPECT_FALSE(f->Acepto) << tecleada;
    }
    EXPECT_TRUE(Peticiones().isEmpty());
}
