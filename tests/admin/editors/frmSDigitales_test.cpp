// The digital-output editor and the advanced-logic term editor on the offscreen platform.
#include "ConRtu.h"

#include "CFGSalidasDigColl.h"
#include "EstadoPrograma.h"
#include "LogicasAvanzadas.h"
#include "frmSDigitales.h"
#include "frmlogAvanzada.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace prueba;

namespace {

// Term codes: operand + 16 AND / 32 OR + 128 NOT.
constexpr int Y = 16, O = 32, NO = 128;

RecordsetPtr nombresEntradas()
{
    std::vector<Entrada> e(4);
    e[0].ident = QStringLiteral("Nivel");
    e[1].ident = QStringLiteral("Caudal");
    e[2].ident = QStringLiteral("Presion");
    e[3].ident = QStringLiteral("Lluvia");
    return RecCFGEAnalogicas(e);
}

class SDigitales : public ConRtu {
protected:
    // Builds a one-row output record set from s and adds it as item 1. It then loads the table of
    // term codes into that output's advanced logic. The returned pointer is the one the collection
    // holds, so the editor's changes can be read back through it.
    std::shared_ptr<CFGSalidasDig> Salida1(const Salida& s, const std::vector<int>& tabla)
    {
        RecordsetPtr rs = RecCFGSDigitales({s});
        // One output at a time: the one added before goes.
        if (coleccion.counT() > 0)
            coleccion.Remove(QVariant(QStringLiteral("C1")));
        auto salida = coleccion.Add(1, rs);
        // Each table entry becomes one term, in order. The codes follow the constants above:
        // operand, plus 16 for AND or 32 for OR, plus 128 for NOT.
        salida->ColLogAvanzada()->LoadAdvancedLogic(RecLogAvanzadaDigitales({tabla}), 1);
        return salida;
    }
    // With the default argument the editor gets the four named inputs. Passing nullptr skips
    // setRecordEA, so labels and term texts keep the names EA1 to EA4.
    std::unique_ptr<frmSDigitales> Abrir(std::shared_ptr<CFGSalidasDig> salida, RecordsetPtr entradas = nombresEntradas())
    {
        auto f = std::make_unique<frmSDigitales>();
        f->setWindowTitle(QStringLiteral("Salida Digital 1"));
        if (entradas)
            f->setRecordEA(entradas);
        f->setConfiguracion(std::move(salida));
        f->show();
        return f;
    }
    // Reads the text of column 0 from each top-level row, in display order. The tests use it to
    // count the terms shown and to look for input names.
    static QStringList terminos(const frmSDigitales& f)
    {
        QStringList t;
        for (int i = 0; i < f.lstAdvanced->topLevelItemCount(); ++i)
            t << f.lstAdvanced->topLevelItem(i)->text(0);
        return t;
    }
    // Clears the selection first so that exactly one row is selected when Delete or Open acts on
    // it.
    static void Seleccionar(frmSDigitales& f, int fila)
    {
        f.lstAdvanced->clearSelection();
        f.lstAdvanced->topLevelItem(fila)->setSelected(true);
    }
    // Reads all twenty positions by order, including the empty ones after the last term. Each term
    // is recalculated before its ValorNumerico is read, so edited terms come out in the operand +
    // 16/32 + 128 form.
    static std::vector<int> codigos(CFGSalidasDig& s)
    {
        std::vector<int> c;
        for (int p = 0; p < 20; ++p) {
            auto t = s.ColLogAvanzada()->ItemByOrden(int16_t(p));
            t->RecalcularValorNumerico();
            c.push_back(t->ValorNumerico);
        }
        return c;
    }
    // Shared by every Salida1 call in a test. Each call replaces the previous output, but editors
    // already opened keep the pointer they were given.
    CFGSalidasDigColl coleccion;
};

} // namespace

// Firmware major and stored logInt together decide which radio button is checked and which frame
// is enabled. With firmware 1, a stored advanced logic is shown as conventional and saved back as
// 1.
TEST_F(SDigitales, LogicByStoredValueAndFirmwareTable)
{
    struct Caso {
        const char* nombre;
        int logInt, firmware;
        bool marcada, convencional, avanzada, marcoConv, marcoAv;
        int guardado;   // logInt after "Aceptar"
    };
    const Caso casos[] = {
        {"none", 0, 2, false, false, false, false, false, 0},
        {"conventional", 1, 2, true, true, false, true, false, 1},
        {"advanced", 2, 2, true, false, true, false, true, 2},
        {"advanced on firmware 1", 2, 1, true, true, false, true, false, 1},
    };
    for (const Caso& c : casos) {
        // Global program state, read when the editor opens, so it is set for each case before
        // Abrir.
        modRTU::Estado().FirmwareMayor = int16_t(c.firmware);
        Salida s;
        s.logInt = c.logInt;
        s.ret = 1;
        s.aiSwitchStat = {6, 1, 0, 7};
        // 0x11 is 16 + 1 (AND, operand 1). 0x02 is operand 2 with no operator, so it ends the
        // expression: two terms in all.
        auto salida = Salida1(s, {0x11, 0x02});
        auto f = Abrir(salida);
        EXPECT_EQ(f->LogicaInterna->isChecked(), c.marcada) << c.nombre;
        EXPECT_EQ(f->optLogica[0]->isChecked(), c.convencional) << c.nombre;
        EXPECT_EQ(f->optLogica[1]->isChecked(), c.avanzada) << c.nombre;
        EXPECT_EQ(f->optLogica[0]->isEnabled(), c.marcada) << c.nombre;
        EXPECT_EQ(f->findChild<QGroupBox*>("Frame9")->isEnabled(), c.marcoConv) << c.nombre;
        EXPECT_EQ(f->findChild<QGroupBox*>("fraAvanzada")->isEnabled(), c.marcoAv) << c.nombre;
        // On firmware below 2 the list stays empty even though the table holds two terms.
        EXPECT_EQ(f->lstAdvanced->topLevelItemCount(), c.firmware >= 2 ? 2 : 0) << c.nombre;
        // aiSwitchStat1 6: high alarm and sensor failure of input 1.
        EXPECT_FALSE(f->findChild<QCheckBox*>("Check1_0")->isChecked());
        EXPECT_TRUE(f->findChild<QCheckBox*>("Check1_1")->isChecked());
        EXPECT_TRUE(f->findChild<QCheckBox*>("Check1_2")->isChecked());
        EXPECT_TRUE(f->findChild<QCheckBox*>("Check1_3")->isChecked());
        EXPECT_TRUE(f->findChild<QCheckBox*>("Check1_11")->isChecked());
        f->findChild<QPushButton*>("cmd_0")->click();
        // The grid was not touched, so the switch-state values come back unchanged. Modificado is
        // set even in the "none" case.
        EXPECT_TRUE(f->Acepto()) << c.nombre;
        EXPECT_EQ(salida->logInt, c.guardado) << c.nombre;
        EXPECT_EQ(salida->ret, 1) << c.nombre;
        EXPECT_EQ(salida->aiSwitchStat1, 6) << c.nombre;
        EXPECT_EQ(salida->aiSwitchStat2, 1) << c.nombre;
        EXPECT_EQ(salida->aiSwitchStat4, 7) << c.nombre;
        EXPECT_TRUE(salida->Modificado);
    }
}

// Texts, one grid box and the retain box are copied into the output on accept. Unchecking the
// internal logic saves logInt 0.
TEST_F(SDigitales, TextsAndGridAreCopiedBackOnAccept)
{
    auto salida = Salida1(Salida{}, {0});
    auto f = Abrir(salida);
    EXPECT_EQ(f->Salida->text(), QStringLiteral("Bomba 1"));
    f->Salida->setText("Válvula");
    f->TextON->setText("ABIERTA");
    f->TextOFF->setText("CERRADA");
    f->Check1[8]->setChecked(true);
    f->Retiene->setChecked(true);
    f->LogicaInterna->click();  // off
    f->cmd[0]->click();
    EXPECT_EQ(salida->ident, QStringLiteral("Válvula"));
    EXPECT_EQ(salida->TextON, QStringLiteral("ABIERTA"));
    EXPECT_EQ(salida->TextOFF, QStringLiteral("CERRADA"));
    EXPECT_EQ(salida->logInt, 0);
    EXPECT_EQ(salida->ret, 1);
    EXPECT_EQ(salida->aiSwitchStat3, 4);
    EXPECT_EQ(salida->aiSwitchStat1, 2);
}

TEST_F(SDigitales, PaddedTextsCanBeExtendedAtTheirEnd)
{
    // As read from the RTU: the name is padded to 10 and the state texts to 8.
    auto salida = Salida1(Salida{}, {0});
    auto f = Abrir(salida);
    const struct {
        QLineEdit* caja;
        const char* tecleado;
        QString esperado;
    } casos[] = {
        {f->Salida, "AB", QStringLiteral("Bomba 1AB")},
        {f->TextON, "ON", QStringLiteral("MarchaON")},
        {f->TextOFF, "OF", QStringLiteral("ParadaOF")},
    };
    for (const auto& c : casos) {
        // The box shows the name without its padding ("Bomba 1" for the stored "Bomba 1   ").
        // Moving to the end without selecting makes the typed letters follow it directly.
        c.caja->end(false);
        Teclear(c.caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(c.caja->text(), c.esperado);
    }
    f->cmd[0]->click();
    EXPECT_EQ(salida->ident, QStringLiteral("Bomba 1AB"));
    EXPECT_EQ(salida->TextON, QStringLiteral("MarchaON"));
    EXPECT_EQ(salida->TextOFF, QStringLiteral("ParadaOF"));
}

TEST_F(SDigitales, TermListShowsTheInputNames)
{
    Salida s;
    s.logInt = 2;
    // NOT high alarm EA1, AND sensor failure EA2, OR accumulator alarm (EA4), end.
    auto salida = Salida1(s, {NO + Y + 1, O + 5, 12});
    auto f = Abrir(salida);
    const QStringList t = terminos(*f);
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[0].contains("Nivel")) << t[0].toStdString();
    EXPECT_TRUE(t[1].contains("Caudal")) << t[1].toStdString();
    EXPECT_FALSE(t[1].contains("EA2"));
    EXPECT_EQ(f->LblEA[1]->text(), QStringLiteral("Caudal"));
    // Without the analog-input record set the labels keep their own names.
    auto g = Abrir(Salida1(s, {4}), nullptr);
    EXPECT_EQ(g->LblEA[1]->text(), QStringLiteral("EA2"));
    EXPECT_TRUE(terminos(*g)[0].contains("EA2"));
}

TEST_F(SDigitales, NewTermAfterTheLastOne)
{
    Salida s;
    s.logInt = 2;
    // Three terms; operand 2 carries no operator, so it is the end. Adding a term after it must
    // give it AND (16 + 2) and make the new term the end.
    auto salida = Salida1(s, {Y + 0, Y + 1, 2});
    auto f = Abrir(salida);
    // The handler is queued before the trigger that opens the editor. It checks the defaults for a
    // new term (operand 0, "Final", not negated) and then accepts.
    dialogos.then([](QDialog& d) {
        auto& editor = static_cast<frmlogAvanzada&>(d);
        EXPECT_EQ(editor.cboOperando->currentData().toInt(), 0);
        EXPECT_EQ(editor.cboOperador->currentText(), "Final");
        EXPECT_FALSE(editor.chkNegacion->isChecked());
        // Combo index 7 holds operand 7, as the expected code 128 + 7 shows. The new term has no
        // operator, so it becomes the end.
        editor.cboOperando->setCurrentIndex(7);
        editor.chkNegacion->setChecked(true);
        editor.cmd[0]->click();
    });
    f->findChild<QAction*>("New")->trigger();
    EXPECT_EQ(dialogos.shown(), QStringList{"frmlogAvanzada"});
    EXPECT_EQ(terminos(*f).size(), 4);
    EXPECT_EQ(codigos(*salida).at(2), Y + 2);
    EXPECT_EQ(codigos(*salida).at(3), NO + 7);

    // Twenty terms: nothing more can be added.
    auto llena = Salida1(s, std::vector<int>(20, Y + 3));
    auto g = Abrir(llena);
    EXPECT_EQ(terminos(*g).size(), 20);
    g->findChild<QAction*>("New")->trigger();
    EXPECT_EQ(mensajes.texts(),
              QStringList{QStringLiteral("Se han definido todos los términos posibles para esta salida digital.")});
    EXPECT_EQ(dialogos.shown().size(), 1);
}

TEST_F(SDigitales, DeletingTerms)
{
    Salida s;
    s.logInt = 2;
    auto salida = Salida1(s, {Y + 0, O + 4, 8});
    auto f = Abrir(salida);
    // The middle one: the last moves up and stays the end.
    Seleccionar(*f, 1);
    f->findChild<QAction*>("Delete")->trigger();
    EXPECT_EQ(terminos(*f).size(), 2);
    // Deleting 32+4 from {16, 32+4, 8} leaves {16, 8}. The freed last position reads 0.
    EXPECT_EQ(codigos(*salida), (std::vector<int>{Y + 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The last of several: the one before becomes the end.
    auto otra = Salida1(s, {Y + 0, O + 4, 8});
    auto g = Abrir(otra);
    Seleccionar(*g, 2);
    g->findChild<QAction*>("Delete")->trigger();
    EXPECT_EQ(terminos(*g).size(), 2);
    // With 8 gone, 32+4 loses its operator and becomes the end: 4.
    EXPECT_EQ(codigos(*otra).at(1), 4);
    EXPECT_EQ(otra->ColLogAvanzada()->ItemByOrden(19)->EsteOperando, 0);

    // The only one: the question; No changes nothing, Yes switches to the conventional logic.
    Seleccionar(*g, 0);
    g->findChild<QAction*>("Delete")->trigger();  // deletes term 0 (AND): one term left
    ASSERT_EQ(terminos(*g).size(), 1);
    Seleccionar(*g, 0);
    // No keeps advanced logic selected and the term in place.
    mensajes.answer(MessageAnswer::No);
    g->findChild<QAction*>("Delete")->trigger();
    EXPECT_TRUE(g->optLogica[1]->isChecked());
    Seleccionar(*g, 0);
    mensajes.answer(MessageAnswer::Yes);
    g->findChild<QAction*>("Delete")->trigger();
    // Only the two deletions of a lone term asked a question; the earlier deletions showed no
    // message.
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(
        "El término que desea eliminar es el último presente en la lógica interna avanzada.\r\n"));
    EXPECT_TRUE(g->optLogica[0]->isChecked());
    EXPECT_TRUE(g->findChild<QGroupBox*>("Frame9")->isEnabled());
    // After Yes the logic is conventional, yet the list still shows the one term.
    EXPECT_EQ(terminos(*g).size(), 1);
}

TEST_F(SDigitales, CancelKeepsNeitherTermEditsNorTheFields)
{
    Salida s;
    s.logInt = 2;
    auto salida = Salida1(s, {Y + 0, 1});
    auto f = Abrir(salida);
    dialogos.then([](QDialog& d) {
        auto& editor = static_cast<frmlogAvanzada&>(d);
        // Index 2 of the operator combo is OR. This changes term 0 in the collection straight
        // away, so Cancel has to undo it.
        editor.cboOperador->setCurrentIndex(2);  // OR
        editor.cmd[0]->click();
    });
    Seleccionar(*f, 0);
    f->findChild<QAction*>("Open")->trigger();
    f->Salida->setText("Otro");
    f->cmd[1]->click();
    EXPECT_FALSE(f->Acepto());
    // The name is still the padded value as stored, so Cancel copied nothing back.
    EXPECT_EQ(salida->ident, QStringLiteral("Bomba 1   "));
    EXPECT_EQ(codigos(*salida).at(0), Y + 0);
}

TEST_F(SDigitales, TermEditorShowsAndTakesBackATerm)
{
    LogicaAvanzada t;
    // 128 + 32 + 5 = 165. AsignarValores splits it into Negado 128, operand 5 and operator OR, as
    // the combos then show.
    t.ValorNumerico = NO + O + 5;
    t.AsignarValores();
    auto termino = std::make_shared<LogicaAvanzada>(t);
    frmlogAvanzada f;
    f.setRecordEAs(nombresEntradas());
    f.setLogica(termino);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Logica Avanzada"));
    // Thirteen operands, 0 to 12. The combo index equals the operand in these tests, so operand 13
    // finds no entry.
    ASSERT_EQ(f.cboOperando->count(), 13);
    EXPECT_TRUE(f.cboOperando->itemText(4).contains("Caudal"));
    EXPECT_EQ(f.cboOperador->itemText(1), "AND");
    EXPECT_EQ(f.cboOperando->currentData().toInt(), 5);
    EXPECT_EQ(f.cboOperador->currentData().toInt(), O);
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("chkNegación"))->isChecked());
    f.show();
    f.cmd[0]->click();
    EXPECT_TRUE(f.Acepto());
    EXPECT_EQ(termino->Negado, NO);
    EXPECT_EQ(termino->EsteOperando, 5);

    // Cancel leaves the term as it was.
    auto otro = std::make_shared<LogicaAvanzada>(t);
    // No record set is given here, so the entries keep the EA names.
    frmlogAvanzada g;
    g.setLogica(otro);
    EXPECT_TRUE(g.cboOperando->itemText(0).contains("EA1"));
    g.cboOperando->setCurrentIndex(0);
    g.chkNegacion->setChecked(false);
    g.cmd[1]->click();
    EXPECT_FALSE(g.Acepto());
    EXPECT_EQ(otro->EsteOperando, 5);
    EXPECT_EQ(otro->Negado, NO);
}

// An operand with no combo entry leaves the selection at -1. Accept then shows an error, logs it
// and keeps the dialog open, and the term stays unchanged.
TEST_F(SDigitales, TermWithAnOperandOfNoEntryCannotBeAccepted)
{
    auto termino = std::make_shared<LogicaAvanzada>();
    termino->EsteOperando = 13;
    frmlogAvanzada f;
    f.setLogica(termino);
    f.show();
    EXPECT_EQ(f.cboOperando->currentIndex(), -1);
    f.cmd[0]->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith("La operación solicitada no puede ser completada\r\n["));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Acepto());
    EXPECT_EQ(termino->EsteOperando, 13);
    EXPECT_TRUE(RegistroErrores().contains("\"frmLogAvanzada\",\"cmd_Click 0\""));
}

TEST_F(SDigitales, DeletingATermNeverAddsOne)
{
    Salida s;
    s.logInt = 2;
    struct Caso {
        const char* nombre;
        bool ultimoFinal;   // the twentieth term ends the expression (else it carries AND)
        int borrar;         // the position deleted
    };
    const Caso casos[] = {{"all AND, first", false, 0},    {"all AND, middle", false, 7},
                          {"all AND, 19th", false, 18},    {"all AND, 20th", false, 19},
                          {"last ends, middle", true, 7},  {"last ends, 20th", true, 19}};
    for (const Caso& c : casos) {
        // Operands 1 to 12 in turn: no term is the low alarm of the first input, which is
        // what an emptied term reads as.
        std::vector<int> tabla;
        for (int p = 0; p < 20; ++p)
            tabla.push_back(Y + 1 + p % 12);
        if (c.ultimoFinal)
            tabla[19] -= Y;
        auto salida = Salida1(s, tabla);
        auto f = Abrir(salida);
        ASSERT_EQ(terminos(*f).size(), 20) << c.nombre;
        Seleccionar(*f, c.borrar);
        f->findChild<QAction*>("Delete")->trigger();

        // Nineteen terms: the others in their order, the last of them the end; then an
        // empty term.
        std::vector<int> esperado = tabla;
        esperado.erase(esperado.begin() + c.borrar);
        esperado[18] &= ~(Y | O);
        esperado.push_back(0);
        EXPECT_EQ(codigos(*salida), esperado) << c.nombre;
        const QStringList lista = terminos(*f);
        EXPECT_EQ(lista.size(), 19) << c.nombre;
        // The row of the term that now ends the expression ends with "---".
        EXPECT_TRUE(lista.last().endsWith(QStringLiteral("---"))) << c.nombre;
        // The emptied twentieth term would read as operand 0 of the first input; it must not be
        // listed.
        EXPECT_FALSE(lista.join('|').contains(QStringLiteral("Alarma de Baja Nivel"))) << c.nombre;
        // With more than one term, no question is asked.
        EXPECT_TRUE(mensajes.shown().empty()) << c.nombre;
    }
}

// Each edit to the term list changes the collection at once. Cancel, or closing the window, must
// restore both the codes and the keys of all twenty positions.
TEST_F(SDigitales, CancelLeavesTheTermsAsTheyWere)
{
    Salida s;
    s.logInt = 2;
    const std::vector<int> tabla = {Y + 0, O + 4, NO + 8};
    struct Caso {
        const char* nombre;
        const char* orden;   // toolbar key
        int fila;            // the row selected first (-1: none)
        bool cajaDeCierre;   // closed with the window's close box instead of "Cancelar"
    };
    const Caso casos[] = {{"new term", "New", -1, false},  {"edited term", "Open", 1, false},
                          {"deleted term", "Delete", 0, false}, {"deleted last term", "Delete", 2, false},
                          {"new term, close box", "New", -1, true}, {"deleted term, close box", "Delete", 1, true}};
    for (const Caso& c : casos) {
        auto salida = Salida1(s, tabla);
        const std::vector<int> antes = codigos(*salida);
        // Keys are recorded so the check also covers which term objects sit at each position, not
        // just their codes.
        std::vector<QString> claves;
        for (int p = 0; p < 20; ++p)
            claves.push_back(salida->ColLogAvanzada()->ItemByOrden(int16_t(p))->Key);
        auto f = Abrir(salida);
        // Delete opens no editor, so a handler is queued only for New and Open. The final pending
        // count of 0 shows every queued handler ran.
        if (QLatin1String(c.orden) != QLatin1String("Delete")) {
            dialogos.then([](QDialog& d) {
                auto& editor = static_cast<frmlogAvanzada&>(d);
                editor.cboOperando->setCurrentIndex(5);
                editor.cboOperador->setCurrentIndex(2);  // OR
                editor.cmd[0]->click();
            });
        }
        if (c.fila >= 0)
            Seleccionar(*f, c.fila);
        f->findChild<QAction*>(QString::fromLatin1(c.orden))->trigger();
        // Proves the collection changed before Cancel. Without this, restoring the terms would be
        // untested.
        ASSERT_NE(codigos(*salida), antes) << c.nombre;  // the list changed at once
        if (c.cajaDeCierre)
            f->close();
        else
            f->cmd[1]->click();
        EXPECT_FALSE(f->isVisible()) << c.nombre;
        EXPECT_FALSE(f->Acepto()) << c.nombre;
        EXPECT_EQ(codigos(*salida), antes) << c.nombre;
        for (int p = 0; p < 20; ++p)
            EXPECT_EQ(salida->ColLogAvanzada()->ItemByOrden(int16_t(p))->Key, claves[size_t(p)]) << c.nombre << p;
        // Opened again, it shows the three terms it had.
        auto g = Abrir(salida);
        EXPECT_EQ(terminos(*g).size(), 3) << c.nombre;
    }
    EXPECT_EQ(dialogos.pending(), 0u);
}

TEST_F(SDigitales, AcceptKeepsTheTermEdits)
{
    Salida s;
    s.logInt = 2;
    auto salida = Salida1(s, {Y + 0, O + 4, NO + 8});
    auto f = Abrir(salida);
    Seleccionar(*f, 1);
    f->findChild<QAction*>("Delete")->trigger();
    f->cmd[0]->click();
    EXPECT_TRUE(f->Acepto());
    // Deleting 32+4 from {16, 32+4, 128+8} keeps {16, 128+8} after accept. The 128+8 already
    // carried no operator.
    EXPECT_EQ(codigos(*salida), (std::vector<int>{Y + 0, NO + 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Each "EAn" becomes the ident of row n, scanning the original text only. "EA2" inside an inserted
// name is therefore not replaced again. A number with no row, or a null record set, leaves the
// text as it is.
TEST(PersonalizarNombre, SubstitutionTable)
{
    std::vector<Entrada> e(3);
    e[0].ident = QStringLiteral("Tanque EA2");
    e[1].ident = QStringLiteral("Caudal");
    e[2].ident = QStringLiteral("Presion");
    RecordsetPtr rs = RecCFGEAnalogicas(e);
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {" Alarma de Alta EA1", " Alarma de Alta Tanque EA2"},   // not replaced again
        {" Falla EA2 EA2", " Falla Caudal Caudal"},
        {" Alarma EA4", " Alarma EA4"},                         // no fourth row
        {"sin entrada", "sin entrada"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PersonalizarNombre(QString::fromUtf8(c.texto), rs), QString::fromUtf8(c.esperado)) << c.texto;
    EXPECT_EQ(PersonalizarNombre(" EA1", nullptr), " EA1");
}
