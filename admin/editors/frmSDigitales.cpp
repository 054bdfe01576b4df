/*
 * Edits one digital output in place: its name, its ON and OFF texts, whether internal logic is on,
 * conventional or advanced logic, and the retain flag. Conventional logic is a grid of four analog
 * inputs by three alarm kinds; its checks are the low three bits of each input's aiSwitchStat.
 * Advanced logic is the output's list of up to twenty terms, each opened in frmlogAvanzada, and it
 * is listed only when the firmware major version is at least 2. setConfiguracion fills the term
 * list with whatever RecordEA_ holds at that moment, so setRecordEA goes first. Term edits change
 * the output's term collection at once; "Aceptar" then copies the controls into the output, while
 * "Cancelar" and Cerrar restore the copy of the terms taken in setConfiguracion.
 */
#include "frmSDigitales.h"

#include "AyudaPrograma.h"
#include "CamposRegistro.h"
#include "Controles.h"
#include "Conversions.h"
#include "DialogRunner.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "LogicasAvanzadas.h"
#include "MessageService.h"
#include "TextosLogica.h"
#include "UiUtil.h"
#include "UtilEditores.h"
#include "frmlogAvanzada.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

frmSDigitales::frmSDigitales(QWidget* parent) : VentanaEditor(parent)
{
    setObjectName(QStringLiteral("frmSDigitales"));
    help::setHelpContext(this, ContextoAyuda);

    FramePPal = nombrar(new QGroupBox(this), "FramePPal");
    auto texto = [&](const char* nombre, int largo) {
        auto* c = new QLineEdit(FramePPal);
        c->setObjectName(QString::fromLatin1(nombre));
        // The lengths cap what can be typed: 10 characters for the name and 8 for each state text.
        c->setMaxLength(largo);
        return c;
    };
    Salida = texto("Salida", 10);
    TextON = texto("TextON", 8);
    TextOFF = texto("TextOFF", 8);
    auto* ppal = new QFormLayout(FramePPal);
    ppal->addRow(QStringLiteral("Nombre:"), Salida);
    ppal->addRow(QStringLiteral("Text ON:"), TextON);
    ppal->addRow(QStringLiteral("Text OFF:"), TextOFF);

    Frame16 = nombrar(new QGroupBox(QStringLiteral("Configuración"), this), "Frame16");
    LogicaInterna = nombrar(new QCheckBox(QStringLiteral("Habilitar Lógica Interna"), Frame16),
                            "LogicaInterna");
    // The group's ids 0 and 1 are the optLogica indexes used by optLogica_Click, and they equal
    // logInt - 1.
    grupoLogica_ = new QButtonGroup(this);
    const char* const opciones[2] = {"Convencional", "Avanzada"};
    for (int i = 0; i < 2; ++i) {
        optLogica[size_t(i)] = nombrar(new QRadioButton(QString::fromLatin1(opciones[i]), Frame16),
                                       QStringLiteral("optLogica_%1").arg(i));
        grupoLogica_->addButton(optLogica[size_t(i)], i);
    }
    Retiene = nombrar(new QCheckBox(QStringLiteral("Retiene Conmutación "), Frame16), "Retiene");

    Frame9 = nombrar(new QGroupBox(QStringLiteral("Logica Interna convencional"), Frame16), "Frame9");
    auto* g9 = new QGridLayout(Frame9);
    const char* const columnas[3] = {"Alarma Mínima", "Alarma Máxima", "Falla de Sensor"};
    for (int c = 0; c < 3; ++c) {
        lblAlarmas[size_t(c)] = nombrar(new QLabel(QString::fromUtf8(columnas[c]), Frame9),
                                        QStringLiteral("lblAlarmas_%1").arg(c));
        g9->addWidget(lblAlarmas[size_t(c)], 0, c + 1);
    }
    for (int n = 0; n < 4; ++n) {
        LblEA[size_t(n)] = nombrar(new QLabel(QStringLiteral("EA%1").arg(n + 1), Frame9),
                                   QStringLiteral("LblEA_%1").arg(n));
        g9->addWidget(LblEA[size_t(n)], n + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // Check1 holds the grid row by row: index 3n + c is input n + 1 under column c. For
            // example, Check1[7] is EA3 under "Alarma Máxima".
            const int i = 3 * n + c;
            Check1[size_t(i)] = nombrar(new QCheckBox(Frame9), QStringLiteral("Check1_%1").arg(i));
            g9->addWidget(Check1[size_t(i)], n + 1, c + 1, Qt::AlignCenter);
        }
    }

    fraAvanzada = nombrar(new QGroupBox(QStringLiteral("Logica Interna Avanzada"), Frame16), "fraAvanzada");
    Toolbar1 = nombrar(new QToolBar(fraAvanzada), "Toolbar1");
    const struct {
        const char* clave;
        const char* tip;
        QStyle::StandardPixmap icono;
    } botones[] = {{"New", "Nuevo", QStyle::SP_FileIcon},
                   {"Open", "Abrir", QStyle::SP_DialogOpenButton},
                   {nullptr, nullptr, QStyle::SP_CustomBase},
                   {"Delete", "Eliminar", QStyle::SP_TrashIcon}};
    // A null key in the table becomes a separator. Every other entry becomes an action whose key
    // is handed to Toolbar1_ButtonClick.
    for (const auto& b : botones) {
        if (!b.clave) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icono), QString::fromLatin1(b.tip));
        const QString clave = QString::fromLatin1(b.clave);
        a->setObjectName(clave);
        a->setToolTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
    }
    lstAdvanced = nombrar(new QTreeWidget(fraAvanzada), "lstAdvanced");
    lstAdvanced->setRootIsDecorated(false);
    lstAdvanced->setHeaderLabels({QStringLiteral("Termino")});
    lstAdvanced->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lstAdvanced, &QTreeWidget::itemDoubleClicked, this, [this] { lstAdvanced_DblClick(); });
    auto* av = new QVBoxLayout(fraAvanzada);
    av->addWidget(Toolbar1);
    av->addWidget(lstAdvanced);

    auto* g16 = new QGridLayout(Frame16);
    g16->addWidget(LogicaInterna, 0, 0);
    g16->addWidget(optLogica[0], 0, 1);
    g16->addWidget(optLogica[1], 0, 2);
    g16->addWidget(Retiene, 0, 3);
    g16->addWidget(Frame9, 1, 0, 1, 2);
    g16->addWidget(fraAvanzada, 1, 2, 1, 2);

    auto* tira = new QHBoxLayout;
    CrearBotones(this, cmd, cmdAyuda, [this](int i) { cmd_Click(i); }, [this] { cmdAyuda_Click(); });
    tira->addStretch();
    for (QPushButton* b : {cmd[0], cmd[1], cmdAyuda})
        tira->addWidget(b);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(FramePPal);
    todo->addWidget(Frame16);
    todo->addLayout(tira);
    FijarTamano();

    connect(LogicaInterna, &QCheckBox::clicked, this, [this] { LogicaInterna_Click(); });
    // idToggled fires both for the button losing the check and for the one gaining it. Only the
    // latter is passed on, so a switch runs optLogica_Click once.
    connect(grupoLogica_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            optLogica_Click(id);
    });
    modRTU::AplicarAyuda(this);
}

void frmSDigitales::setRecordEA(const RecordsetPtr& entradas)
{
    RecordEA_ = entradas;
    if (!RecordEA_)
        return;
    // Errors while labelling are ignored. Names fill EA1 to EA4 in record order until a record has
    // no Ident or the four labels are done. Labels past the last name keep their previous text.
    campos::ignorandoErrores([&] {
        if (RecordEA_->recordCount() == 0)
            return;
        size_t i = 0;
        for (RecordEA_->moveFirst(); !RecordEA_->eof(); RecordEA_->moveNext(), ++i) {
            const QVariant nombre = RecordEA_->value(QStringLiteral("Ident"));
            if (i >= LblEA.size() || !nombre.isValid() || nombre.isNull())
                break;
            LblEA[i]->setText(rt::toText(nombre));
        }
        RecordEA_->moveFirst();
    });
}

void frmSDigitales::setConfiguracion(std::shared_ptr<CFGSalidasDig> salida)
{
    Configuracion_ = std::move(salida);
    // A null output is raised as an error before any control is touched.
    if (!Configuracion_)
        raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmSDigitales"));
    CFGSalidasDig& s = *Configuracion_;
    Salida->setText(editores::SinBlancosFinales(s.ident));
    TextON->setText(editores::SinBlancosFinales(s.TextON));
    TextOFF->setText(editores::SinBlancosFinales(s.TextOFF));
    const bool avanzadaPosible = modRTU::Estado().FirmwareMayor >= 2;
    // logInt 1 means conventional and 2 means advanced. With firmware below 2 only the checkbox is
    // set here, and LogicaInterna_Click at the end picks the option.
    if (s.logInt != 0) {
        LogicaInterna->setChecked(true);
        if (avanzadaPosible) {
            if (s.logInt == 1)
                optLogica[0]->setChecked(true);
            else if (s.logInt == 2)
                optLogica[1]->setChecked(true);
        }
    } else {
        LogicaInterna->setChecked(false);
    }
    Retiene->setChecked(s.ret == 1);
    for (int n = 1; n <= 4; ++n) {
        // Bit c of an input's aiSwitchStat is the check in column c. For example, a value of 5
        // (binary 101) checks "Alarma Mínima" and "Falla de Sensor".
        const int estado = s.aiSwitchStat(n);
        for (int c = 0; c < 3; ++c)
            Check1[size_t(3 * (n - 1) + c)]->setChecked((estado >> c) & 1);
    }
    // The term list is filled only when advanced logic can exist. With older firmware it stays
    // empty and no missing term is raised.
    if (avanzadaPosible)
        LlenarListaTerminos();
    // "Cancelar" gives the term list back what it holds now.
    terminosRecibidos_.reset();
    if (s.TieneLogAvanzada())
        terminosRecibidos_ = s.ColLogAvanzada()->Copia();
    // This call comes last so that the options and frames are enabled to match what was just
    // loaded.
    LogicaInterna_Click();
}

void frmSDigitales::DescartarTerminos()
{
    // Nothing is restored when no copy was taken, which is the case for an output that had no
    // advanced logic when it was handed in.
    if (Configuracion_ && terminosRecibidos_ && Configuracion_->TieneLogAvanzada())
        Configuracion_->ColLogAvanzada()->Restaurar(*terminosRecibidos_);
}

void frmSDigitales::Cerrar()
{
    DescartarTerminos();
    VentanaEditor::Cerrar();
}

void frmSDigitales::LlenarListaTerminos()
{
    lstAdvanced->clear();
    // Positions 0 to 19 are read in order, and the list stops after the Fin term, which is itself
    // shown. For example, terms 0, 1 and 2 with 2 as Fin give three rows and ultimoMostrado_ 2. A
    // position with no term is raised as an error, and the rows already added stay in the list.
    auto lista = Configuracion_->ColLogAvanzada();
    for (int p = 0; p < 20; ++p) {
        auto termino = lista->ItemByOrden(int16_t(p));
        if (!termino)
            raiseError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("frmSDigitales"),
                       QStringLiteral("La lógica avanzada de la salida no fue leída"));
        auto* item = new QTreeWidgetItem(lstAdvanced);
        item->setText(0, PersonalizarNombre(termino->ToString(), RecordEA_));
        // Each row keeps its position, which TagSeleccionado returns, and the term's Key.
        item->setData(0, Qt::UserRole, p);
        item->setData(0, Qt::UserRole + 1, termino->Key);
        ultimoMostrado_ = p;
        if (termino->EsteOperador == CodigoTerminoLogica::Fin)
            break;
    }
}

void frmSDigitales::Marco(QGroupBox* marco, bool habilitado)
{
    BusyCursor espera;
    editores::ProcesarEventos();
    marco->setEnabled(habilitado);
    for (QWidget* w : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setEnabled(habilitado);
    editores::ProcesarEventos();
}

void frmSDigitales::LogicaInterna_Click()
{
    const bool marcada = LogicaInterna->isChecked();
    optLogica[0]->setEnabled(marcada);
    optLogica[1]->setEnabled(marcada);
    // Unchecking disables both logic frames but leaves the output's logInt as it is until
    // CargarSalidasDigitales writes 0.
    if (!marcada) {
        Marco(Frame9, false);
        Marco(fraAvanzada, false);
        return;
    }
    // The option comes from the stored logInt, not from the last one chosen on screen. The
    // explicit call below is needed because setChecked on a button that is already checked emits
    // no toggle.
    const int opcion = (Configuracion_ && Configuracion_->logInt == 2) ? 1 : 0;
    optLogica[size_t(opcion)]->setChecked(true);
    optLogica_Click(opcion);
}

void frmSDigitales::optLogica_Click(int Index)
{
    if (Index == 0) {
        Marco(Frame9, true);
        Marco(fraAvanzada, false);
    } else if (modRTU::Estado().FirmwareMayor >= 2) {
        Marco(Frame9, false);
        Marco(fraAvanzada, true);
    } else {
        optLogica[0]->setChecked(true);
        optLogica_Click(0);
    }
}

void frmSDigitales::CargarSalidasDigitales()
{
    CFGSalidasDig& s = *Configuracion_;
    s.ident = Salida->text();
    s.TextON = TextON->text();
    s.TextOFF = TextOFF->text();
    // logInt is written as 0 for off, 1 for conventional and 2 for advanced, the same coding that
    // setConfiguracion reads.
    if (!LogicaInterna->isChecked())
        s.logInt = 0;
    else
        s.logInt = optLogica[0]->isChecked() ? 1 : 2;
    s.ret = Retiene->isChecked() ? 1 : 0;
    for (int n = 1; n <= 4; ++n) {
        int valor = 0;
        // Each input's three checks are packed back as bits 0 to 2. For example, "Alarma Mínima"
        // and "Falla de Sensor" checked give 1 + 4 = 5.
        for (int c = 0; c < 3; ++c)
            valor += (Check1[size_t(3 * (n - 1) + c)]->isChecked() ? 1 : 0) << c;
        s.aiSwitchStat(n) = int16_t(valor);
    }
    // Modificado is set on every accept, whether or not a field changed.
    s.Modificado = true;
}

int frmSDigitales::TagSeleccionado() const
{
    const auto seleccion = lstAdvanced->selectedItems();
    // -1 marks no selection, and every caller returns without doing anything on it.
    if (seleccion.isEmpty())
        return -1;
    return seleccion.front()->data(0, Qt::UserRole).toInt();
}

void frmSDigitales::EditarAvanzada(bool nuevo)
{
    std::optional<BusyCursor> espera(std::in_place);
    std::unique_ptr<frmlogAvanzada> editor;
    try {
        auto lista = Configuracion_->ColLogAvanzada();
        int posicion;
        if (nuevo) {
            // A new term goes one position past the last one shown, so with twenty rows there is
            // no place left. For example, with rows 0 to 2 shown the new term goes at position 3.
            if (lstAdvanced->topLevelItemCount() >= 20) {
                espera.reset();
                MessageService::current().show(
                    this,
                    QStringLiteral("Se han definido todos los términos posibles para esta salida digital."),
                    MessageButtons::Ok, MessageIcon::Information, windowTitle());
                return;
            }
            posicion = ultimoMostrado_ + 1;
        } else {
            posicion = TagSeleccionado();
            if (posicion < 0)
                return;
        }
        auto termino = lista->ItemByOrden(int16_t(posicion));
        // The term at that position must already exist in the collection, and it is that object
        // that is handed to the editor.
        if (!termino)
            raiseError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("frmSDigitales"),
                       QStringLiteral("La lógica avanzada no tiene el término %1").arg(posicion + 1));
        editor = std::make_unique<frmlogAvanzada>(this);
        editor->setRecordEAs(RecordEA_);
        editor->setLogica(termino);
        espera.reset();
        DialogRunner::current().run(*editor);
        if (editor->Acepto()) {
            // Only after acceptance is the former last term given the Y operator. That links the
            // new term into the expression, so the refilled list reaches it.
            if (nuevo) {
                if (auto anterior = lista->ItemByOrden(int16_t(ultimoMostrado_)))
                    anterior->EsteOperador = CodigoTerminoLogica::Y;
            }
            LlenarListaTerminos();
        }
        editor.reset();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmSDigitales"),
                                                            QStringLiteral("EditarAvanzada"));
        editor.reset();
        // Editor and cursor are dropped before the message, so the message shows with the normal
        // cursor.
        espera.reset();
        MessageService::current().show(
            this, QStringLiteral("La operación solicitada no puede ser completada\r\n[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::None, QString());
    }
}

void frmSDigitales::EliminarAvanzada()
{
    try {
        const int posicion = TagSeleccionado();
        if (posicion < 0)
            return;
        auto lista = Configuracion_->ColLogAvanzada();
        auto termino = lista->ItemByOrden(int16_t(posicion));
        if (!termino)
            raiseError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("frmSDigitales"),
                       QStringLiteral("La lógica avanzada no tiene el término %1").arg(posicion + 1));
        // The deletion branch is skipped only for a Fin term at position 0, that is, a lone term.
        // In that case the user is asked to switch to conventional logic instead.
        if (termino->EsteOperador != CodigoTerminoLogica::Fin || posicion >= 1) {
            // The deleted term becomes an empty term at the last position. When the
            // expression used all twenty positions, the term now before it must end the
            // expression, or the empty term would join it: a deletion never adds a term.
            const bool llena = ultimoMostrado_ == 19;
            // The last term shown: the one before it becomes the end.
            if (termino->EsteOperador == CodigoTerminoLogica::Fin) {
                if (auto anterior = lista->ItemByOrden(int16_t(posicion - 1)))
                    anterior->EsteOperador = CodigoTerminoLogica::Fin;
            }
            lista->ReordenarColeccion(int16_t(posicion));
            if (llena) {
                if (auto ultimo = lista->ItemByOrden(18))
                    ultimo->EsteOperador = CodigoTerminoLogica::Fin;
            }
            LlenarListaTerminos();
        } else {
            const QString pregunta = QStringLiteral(
                "El término que desea eliminar es el último presente en la lógica interna avanzada.\r\n"
                "Al no quedar ningún término en la misma, la lógica interna a implementar\r\n"
                "deberá ser definida por el mecanismo convencional.\r\n"
                "¿Confirma que desea configurar la lógica interna por el mecanismo convencional?");
            if (MessageService::current().show(this, pregunta, MessageButtons::YesNo,
                                               MessageIcon::Question, windowTitle())
                == MessageAnswer::Yes) {
                // Choosing conventional only changes the option; the terms stay in the output's
                // collection.
                optLogica[0]->setChecked(true);
                optLogica_Click(0);
            }
        }
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmSDigitales"),
                                                            QStringLiteral("EliminarAvanzada"));
        MessageService::current().show(
            this, QStringLiteral("La operación solicitada no puede ser completada\r\n[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
}

void frmSDigitales::Toolbar1_ButtonClick(const QString& Key)
{
    // The keys are the object names given to the toolbar actions; any other key does nothing.
    if (Key == QLatin1String("New"))
        EditarAvanzada(true);
    else if (Key == QLatin1String("Open"))
        EditarAvanzada(false);
    else if (Key == QLatin1String("Delete"))
        EliminarAvanzada();
}

void frmSDigitales::lstAdvanced_DblClick()
{
    EditarAvanzada(false);
}

void frmSDigitales::cmd_Click(int Index)
{
    // On accept the controls are copied back only when an output was set, and term edits are kept
    // as made. Any other button restores the terms taken in setConfiguracion. The window hides in
    // both cases.
    if (Index == 0) {
        if (Configuracion_)
            CargarSalidasDigitales();
        Acepto_ = true;
    } else {
        DescartarTerminos();
    }
    hide();
}

void frmSDigitales::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
