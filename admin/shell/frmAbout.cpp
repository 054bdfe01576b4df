#include "frmAbout.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "HelpService.h"
#include "MessageService.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#ifndef HV_TITULO
// These defaults apply only when the build does not define the title, version or description; the
// description's default leaves its label empty.
#define HV_TITULO "AdminHv7203"
#endif
#ifndef HV_VERSION
#define HV_VERSION "0.0.0"
#endif
#ifndef HV_DESCRIPCION
#define HV_DESCRIPCION ""
#endif

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    help::setHelpContext(this, ContextoAyuda);

    picIcon = nombrar(new QLabel(this), "picIcon");
    // The icon is the style's standard computer icon, drawn at 48 by 48 pixels.
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    lblTitle = nombrar(new QLabel(this), "lblTitle");
    QFont f = lblTitle->font();
    // The title uses one and a half times the label's default point size, in bold.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblTitle->setFont(f);
    lblVersion = nombrar(new QLabel(this), "lblVersion");
    lblDescription = nombrar(new QLabel(this), "lblDescription");
    lblDescription->setWordWrap(true);
    lblWarning = new QLabel(
        QStringLiteral("Advertencia: este programa está protegido por las leyes de derechos de "
                       "autor. La reproducción o distribución no autorizadas de este programa, o "
                       "de cualquier parte del mismo, pueden dar lugar a sanciones civiles y "
                       "penales."),
        this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    // The two sunken horizontal lines frame the warning and the buttons: Line1[0] sits above them
    // in row 3 and Line1[1] below them in row 6.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = nombrar(new QFrame(this), QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
    }
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("Aceptar"), true);
    cmdSysInfo = botonNombrado(this, "cmdSysInfo", QStringLiteral("&Info. del sistema..."));
    help::setHelpContext(cmdOK, 254);
    help::setHelpContext(cmdSysInfo, 255);

    auto* grid = new QGridLayout(this);
    // The icon spans rows 0 to 2 of column 0, beside the three text labels in columns 1 and 2. The
    // warning spans rows 4 and 5, next to the two stacked buttons in column 2.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1, 1, 2);
    grid->addWidget(lblVersion, 1, 1, 1, 2);
    grid->addWidget(lblDescription, 2, 1, 1, 2);
    grid->addWidget(Line1[0], 3, 0, 1, 3);
    grid->addWidget(lblWarning, 4, 0, 2, 2);
    grid->addWidget(cmdOK, 4, 2);
    grid->addWidget(cmdSysInfo, 5, 2);
    grid->addWidget(Line1[1], 6, 0, 1, 3);
    setMinimumWidth(460);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    // Form_Load runs last because it needs every label it fills to exist already.
    Form_Load();
}

QString frmAbout::Titulo()
{
    return QStringLiteral(HV_TITULO);
}

QString frmAbout::Version()
{
    return QStringLiteral(HV_VERSION);
}

QString frmAbout::Descripcion()
{
    return QString::fromUtf8(HV_DESCRIPCION);
}

void frmAbout::Form_Load()
{
    modRTU::AplicarAyuda(this);
    // The caption is a fixed prefix plus the title; with the default title it reads "Acerca de
    // AdminHv7203".
    setWindowTitle(QStringLiteral("Acerca de ") + Titulo());
    lblVersion->setText(QStringLiteral("Versión ") + Version());
    lblTitle->setText(Titulo());
    lblDescription->setText(Descripcion());
}

void frmAbout::cmdOK_Click()
{
    // The dialog is hidden rather than deleted, so the object stays alive for whoever opened it.
    hide();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    // The message has no icon, and its title is the program title rather than the window caption.
    MessageService::current().show(this,
                                   QStringLiteral("La información del sistema no está disponible en este momento"),
                                   MessageButtons::Ok, MessageIcon::None, Titulo());
}
