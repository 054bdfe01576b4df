// Renders the main window and the connection dialog, keeps the images in the build folder
// (bin/capturas) and checks their geometry and texts: every control inside its window,
// no two controls on top of each other, no text cut short.
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "Iconos.h"
#include "IpAddressEdit.h"
#include "ListaAcciones.h"
#include "ShellFixture.h"
#include "frmPpal.h"
#include "frmPresentacion.h"

#include <QDate>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QListView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <set>

namespace {

QString carpetaCapturas()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(dir);
    return dir;
}

// Saves the window's image and checks that it is a real picture of it.
QImage capturar(QWidget& w, const QString& nombre)
{
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    EXPECT_EQ(img.size(), w.size() * img.devicePixelRatio());
    EXPECT_TRUE(img.save(carpetaCapturas() + QLatin1Char('/') + nombre));
    std::set<QRgb> colores;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            colores.insert(img.pixel(x, y));
    EXPECT_GT(colores.size(), 20u) << qPrintable(nombre);
    return img;
}

QRect enVentana(QWidget* c, QWidget& ventana)
{
    return QRect(c->mapTo(&ventana, QPoint(0, 0)), c->size());
}

// The visible controls with a text or a value: inside the window, not overlapping, their
// text not cut.
void revisarControles(QWidget& ventana, const QList<QWidget*>& controles)
{
    const QRect marco = ventana.rect();
    for (QWidget* c : controles) {
        SCOPED_TRACE(qPrintable(c->objectName()));
        ASSERT_TRUE(c->isVisible());
        const QRect r = enVentana(c, ventana);
        EXPECT_TRUE(marco.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GE(r.width(), c->minimumSizeHint().width());
        EXPECT_GE(r.height(), c->minimumSizeHint().height());
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap()) {
            EXPECT_GE(r.width(), l->fontMetrics().horizontalAdvance(QString(l->text()).remove('&')));
        }
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            EXPECT_GE(r.width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')));
        }
    }
    for (int i = 0; i < controles.size(); ++i)
        for (int j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(enVentana(controles[i], ventana).intersects(enVentana(controles[j], ventana)))
                << qPrintable(controles[i]->objectName()) << " / " << qPrintable(controles[j]->objectName());
}

using Captura = ShellTest;

TEST_F(Captura, MainWindowAfterAReadOverTcp)
{
    MapaPuertos mapa;
    EnlaceFalso enlace;
    ventanas->then([](QDialog& d) {
        control<QRadioButton>(d, "optMedio_1")->click();
        control<IpAddressEdit>(d, "DirIP")->setAddress(QStringLiteral("127.0.0.1"));
        control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
        pulsar(d, "AceptarLecturaCFG");
    });
    frmPpal w;
    w.Form_Load();
    w.resize(720, 420);
    w.show();
    const QImage img = capturar(w, QStringLiteral("frmPpal.png"));

    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 1"));
    auto* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    auto* lista = w.findChild<ListaAcciones*>(QStringLiteral("Lista"));
    auto* estado = w.statusBar();
    // Menu bar, toolbar, list and status bar from top to bottom, each inside the window.
    EXPECT_LE(enVentana(w.menuBar(), w).bottom(), enVentana(barra, w).top());
    EXPECT_LE(enVentana(barra, w).bottom(), enVentana(lista, w).top());
    EXPECT_LE(enVentana(lista, w).bottom(), enVentana(estado, w).top());
    EXPECT_EQ(enVentana(estado, w).bottom(), w.rect().bottom());
    EXPECT_EQ(lista->width(), w.width());
    // The status bar shows the link; its panels are wide enough for their texts.
    QList<QWidget*> paneles;
    for (const char* n : {"PUERTO", "Velocidad", "Mayusculas", "NumLock", "Insertar", "Fecha"})
        paneles << w.findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(n)));
    revisarControles(w, paneles);
    EXPECT_EQ(static_cast<QLabel*>(paneles[0])->text(), QStringLiteral("Puerto: 1000 "));
    EXPECT_EQ(static_cast<QLabel*>(paneles[1])->text(), QStringLiteral(" IP: 127.0.0.1 "));
    // The date panel shows the day as dd/mm/yyyy, whatever the process locale.
    EXPECT_EQ(static_cast<QLabel*>(paneles[5])->text().trimmed(),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The ten actions in the report view, with the "Acciones" column.
    EXPECT_EQ(lista->Cantidad(), 10);
    EXPECT_EQ(lista->Encabezado(), QStringLiteral("Acciones"));
    const QRect primera = lista->Detalles()->visualRect(lista->Detalles()->model()->index(0, 0));
    const QRect ultima = lista->Detalles()->visualRect(lista->Detalles()->model()->index(9, 0));
    EXPECT_TRUE(lista->Detalles()->viewport()->rect().contains(primera));
    EXPECT_TRUE(lista->Detalles()->viewport()->rect().contains(ultima));
    // No caption is cut short in the column.
    for (int f = 0; f < lista->Cantidad(); ++f)
        EXPECT_GE(lista->AnchoColumna(),
                  lista->Detalles()->fontMetrics().horizontalAdvance(lista->Texto(f)) + 16)
            << qPrintable(lista->Texto(f));
    // The list area is light, the toolbar's icons are drawn.
    EXPECT_GT(qGray(img.pixel(enVentana(lista, w).center() + QPoint(200, 0))), 200);

    w.mnuViewLargeIcons_Click();
    capturar(w, QStringLiteral("frmPpal_iconos.png"));
    for (int f = 0; f < lista->Cantidad(); ++f)
        EXPECT_TRUE(lista->Iconos()->viewport()->rect().intersects(
            lista->Iconos()->visualRect(lista->Iconos()->model()->index(f, 0))))
            << f;
}

TEST_F(Captura, ConnectionDialogAndItsProgressPanel)
{
    MapaPuertos mapa;
    mapa.enlazar(1);
    mapa.enlazar(2);
    frmPresentacion d;
    d.show();
    d.adjustSize();
    capturar(d, QStringLiteral("frmPresentacion.png"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración"));
    const std::pair<const char*, const char*> textos[] = {
        {"CGeneral", "General"}, {"CSalidas", "Salidas"}, {"CEntradas", "Entradas"},
        {"optMedio_0", "Serial"}, {"optMedio_1", "TCP/IP"}, {"chkTelefono", "Teléfono"},
        {"lblSerie_0", "Puerto de comunicaciones"}, {"lblSerie_1", "Velocidad:"},
        {"lblSerie_2", "Comandos del MODEM"}, {"lblLAN_0", "Dirección IP"}, {"lblLAN_1", "Puerto"},
        {"Label3", "Identificador MODBUS"}, {"AceptarLecturaCFG", "Aceptar"},
        {"CancelarLecturaCFG", "Cancelar"}, {"cmdAyuda", "A&yuda"}};
    QList<QWidget*> controles;
    for (const auto& [nombre, texto] : textos) {
        QWidget* c = d.findChild<QWidget*>(QString::fromLatin1(nombre));
        ASSERT_NE(c, nullptr) << nombre;
        if (auto* l = qobject_cast<QLabel*>(c))
            EXPECT_EQ(l->text(), QString::fromUtf8(texto));
        else
            EXPECT_EQ(static_cast<QAbstractButton*>(c)->text(), QString::fromUtf8(texto));
        controles << c;
    }
    for (const char* nombre : {"cboPuertos", "CVelocidad", "txtTelefono", "txtComandos", "DirIP", "txtPuertoIP",
                               "txtModbus"})
        controles << d.findChild<QWidget*>(QString::fromLatin1(nombre));
    revisarControles(d, controles);
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), QStringLiteral("Lectura de configuración"));
    EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("OptionRTU"))->isVisible());
    EXPECT_FALSE(d.picInfo->isVisible());

    // As the progress panel of the read.
    d.Progreso->setValue(60);
    d.picInfo->setVisible(true);
    d.EnProgreso(true);
    d.adjustSize();
    capturar(d, QStringLiteral("frmPresentacion_progreso.png"));
    auto* aviso = d.findChild<QLabel*>(QStringLiteral("Label2"));
    EXPECT_EQ(aviso->text(), QStringLiteral("Esta operación demorará unos instantes. Por favor espere..."));
    revisarControles(d, {aviso, d.Progreso, d.findChild<QWidget*>(QStringLiteral("Frame1"))});
    EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("AceptarLecturaCFG"))->isEnabled());
}

} // namespace

namespace {

// Every toolbar key and every action caption has its own image in the program's
// resources, whatever icon theme the desktop has.
TEST(Imagenes, EveryKeyAndCaptionHasItsShippedImages)
{
    EXPECT_EQ(Iconos::ClavesBarra().size(), 11);
    EXPECT_EQ(Iconos::TitulosAcciones().size(), 17);
    for (const QString& clave : Iconos::ClavesBarra() + Iconos::TitulosAcciones()) {
        SCOPED_TRACE(qPrintable(clave));
        const QIcon propio = Iconos::Propio(clave);
        ASSERT_FALSE(propio.isNull());
        for (int lado : {16, 32}) {
            const QImage img = propio.pixmap(lado, lado).toImage();
            EXPECT_LE(img.width(), lado);
            EXPECT_GE(img.width(), 16);
            int opacos = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opacos += qAlpha(img.pixel(x, y)) > 128;
            EXPECT_GT(opacos, img.width() * img.height() / 10) << lado;
        }
        EXPECT_FALSE(Iconos::Barra(clave).isNull() && Iconos::Accion(clave).isNull());
    }
    EXPECT_TRUE(Iconos::Propio(QStringLiteral("Sin imagen")).isNull());
}

} // namespace
