// The telephone link: modem initialisation, dial and carrier, against a scripted modem in
// virtual time, through the library's real receive window and its modem-answer scan.
#include "Comunicador.h"
#include "EventPump.h"
#include "TestPaths.h"
#include "modem_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The default initialisation text as it goes out, with a CR appended. It is also what goes out
// when no text is given.
const QString kInit = QStringLiteral("ATZ0E0V1\r");
// The dial is lower-case "atdt", then the number exactly as passed, then CR.
const QString kDial = QStringLiteral("atdt5551234\r");
const QString kNumber = QStringLiteral("5551234");
const QString kOk = QStringLiteral("OK");
// The virtual clock starts here, so write times and port events read kStart plus their offset.
constexpr qint64 kStart = 1'000'000;

// What the modem does: its answer to the initialisation (empty: silence), what it says after
// each dial, and on which dial the carrier comes up (0: never).
struct Script {
    // The default is a silent modem that never raises the carrier. The init answer comes after 100
    // ms, and both the dial answer and the carrier come carrierDelayMs after the dial.
    Script(QString init = {}, qint64 initDelay = 100, QString dial = {}, int carrierDial = 0,
           qint64 carrierDelay = 20'000)
        : initAnswer(std::move(init)), initDelayMs(initDelay), dialAnswer(std::move(dial)),
          carrierOnDial(carrierDial), carrierDelayMs(carrierDelay)
    {
    }
    QString initAnswer;
    qint64 initDelayMs;
    QString dialAnswer;
    // Compared with the 1-based count of dials, so 0 never matches.
    int carrierOnDial;
    qint64 carrierDelayMs;
};

// One library object on a scripted modem, in virtual time, with its logs in a fresh folder.
struct ModemRig {
    // setTiming hands the library the virtual clock and pump, so its waits advance virtual time
    // and take no real time. setMedia gives it the scripted modem as its serial line and no
    // socket.
    ModemRig()
    {
        clock.set(kStart);
        com = std::make_unique<Comunicador>();
        com->setTiming(&clock, &pump);
        com->setLogFolder(dir->path());
        com->setMedia(&modem, nullptr);
    }
    // Destroys the library object while the modem, pump and log folder it uses still exist.
    ~ModemRig() { com.reset(); }

    void play(const Script& s)
    {
        // Captures the script by value so the handler outlives the argument. Every write that does
        // not start with "atdt" is answered as an initialisation.
        modem.onCommand = [this, s](const QString& command, int) {
            if (command.startsWith(QLatin1String("atdt"))) {
                ++dials;
                if (!s.dialAnswer.isEmpty())
                    modem.answerIn(s.carrierDelayMs, s.dialAnswer);
                // The carrier comes only on the dial whose count matches carrierOnDial, even when
                // a dial answer is also scheduled.
                if (dials == s.carrierOnDial)
                    modem.carrierIn(s.carrierDelayMs);
            } else if (!s.initAnswer.isEmpty()) {
                modem.answerIn(s.initDelayMs, s.initAnswer);
            }
        };
    }

    // Keeps the modem's writes that start with the prefix, in the order they were written.
    QStringList writesStartingWith(const QString& prefix) const
    {
        QStringList l;
        for (const QString& t : modem.texts())
            if (t.startsWith(prefix))
                l << t;
        return l;
    }

    QString logText() const
    {
        return QString::fromUtf8(testsupport::readFile(com->ArchivoBitacora()));
    }

    // The procedure names (last field) of the error log's records, in order.
    QStringList loggedProcedures() const
    {
        QStringList procs;
        const QString all = QString::fromUtf8(testsupport::readFile(com->ArchivoErrores()));
        // Error records are CRLF-separated; the last comma-separated field, with its quotes
        // removed, is the procedure name.
        for (const QString& line : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            procs << line.section(QLatin1Char(','), -1).remove(QLatin1Char('"'));
        return procs;
    }

    // Virtual milliseconds used since the rig was built.
    qint64 elapsed() const { return clock.nowMs() - kStart; }

    ManualClock clock;
    // The pump takes the clock and the modem takes the pump by reference, so their declaration
    // order here must stay clock, pump, modem.
    VirtualEventPump pump{clock};
    ScriptedModem modem{pump};
    // A fresh folder per rig keeps one case's logs out of the next case.
    std::unique_ptr<QTemporaryDir> dir = testsupport::makeTempDir();
    std::unique_ptr<Comunicador> com;
    // Counts the dial commands, for the script's carrierOnDial check.
    int dials = 0;
};

QStringList times(int n, const QString& text)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << text;
    return l;
}

} // namespace

TEST(ModemDialUp, EveryAnswerOfTheModemTakesItsPath)
{
    struct Case {
        const char* what;
        Script script;
        bool result;
        int initWrites;
        int dialWrites;
        bool logged;
        qint64 elapsedMs;
    };
    // Times add up from the tries: a silent initialisation costs 3 × 2000 = 6000 ms, and a failed
    // dial costs 100 + 1000 + 3 × 90,000 = 271,100 ms.
    const Case cases[] = {
        // OK at once: one initialisation, RTS and one second, carrier 20 s into the dial.
        {"success", {kOk, 100, QStringLiteral("CONNECT 9600"), 1}, true, 1, 1, true,
         100 + 1000 + 20'000},
        // Answers delivered without OK end each try at once.
        {"BUSY to the initialisation", {QStringLiteral("BUSY")}, false, 3, 0, false, 3 * 100},
        {"NO CARRIER to the initialisation", {QStringLiteral("NO CARRIER")}, false, 3, 0, false,
         3 * 100},
        // ERROR is not delivered: each try runs its two seconds.
        {"ERROR to the initialisation", {QStringLiteral("ERROR")}, false, 3, 0, false, 3 * 2000},
        {"no answer to the initialisation", {QString()}, false, 3, 0, false, 3 * 2000},
        {"lower-case ok is no OK", {QStringLiteral("ok")}, false, 3, 0, false, 3 * 2000},
        // The dial waits only for the carrier: three full 90-second tries.
        {"BUSY to the dial", {kOk, 100, QStringLiteral("BUSY")}, false, 1, 3, true,
         100 + 1000 + 3 * 90'000},
        {"NO CARRIER to the dial", {kOk, 100, QStringLiteral("NO CARRIER")}, false, 1, 3, true,
         100 + 1000 + 3 * 90'000},
        {"ERROR to the dial", {kOk, 100, QStringLiteral("ERROR")}, false, 1, 3, true,
         100 + 1000 + 3 * 90'000},
        {"CONNECT without carrier", {kOk, 100, QStringLiteral("CONNECT 9600")}, false, 1, 3, true,
         100 + 1000 + 3 * 90'000},
        {"no carrier at all", {kOk}, false, 1, 3, true, 100 + 1000 + 3 * 90'000},
        {"carrier during the second dial", {kOk, 100, QString(), 2}, true, 1, 2, true,
         100 + 1000 + 90'000 + 20'000},
        {"carrier during the third dial", {kOk, 100, QStringLiteral("CONNECT 2400"), 3}, true, 1,
         3, true, 100 + 1000 + 2 * 90'000 + 20'000},
        {"OK just before the deadline", {kOk, 1900}, false, 1, 3, true, 1900 + 1000 + 3 * 90'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModemRig rig;
        rig.play(c.script);

        // The second argument is the initialisation text.
        EXPECT_EQ(rig.com->ComunicarsePorTe(kNumber, QStringLiteral("ATZ0E0V1")), c.result);
        EXPECT_EQ(rig.writesStartingWith(QStringLiteral("ATZ")), times(c.initWrites, kInit));
        EXPECT_EQ(rig.writesStartingWith(QStringLiteral("atdt")), times(c.dialWrites, kDial));
        // The total equals the initialisation writes plus the dial writes, so nothing else is ever
        // written.
        EXPECT_EQ(rig.modem.writes.size(), size_t(c.initWrites + c.dialWrites));
        // The log line appears only where an OK to the initialisation was accepted.
        EXPECT_EQ(rig.logText(), c.logged ? QStringLiteral("Modem mando OK\r\n") : QString());
        EXPECT_EQ(rig.elapsed(), c.elapsedMs);
        // None of these paths writes an error record.
        EXPECT_TRUE(rig.loggedProcedures().isEmpty());
        for (const ScriptedModem::Write& w : rig.modem.writes) {
            if (w.text.startsWith(QLatin1String("atdt"))) {
                EXPECT_TRUE(w.rts) << "RTS is up before each dial";
            }
        }
        // The port is left open (with RTS set after a successful initialisation).
        EXPECT_TRUE(rig.modem.portOpen());
        // RTS stays on exactly in the cases where the initialisation succeeded.
        EXPECT_EQ(rig.modem.rtsEnable(), c.logged);
    }
}

// The port is already open before the call, and the events are cleared so that only the call's own
// events are compared.
TEST(ModemDialUp, OpenPortIsClosedForASecondThenOpenedForTheInitialisation)
{
    ModemRig rig;
    rig.modem.setPortOpen(true);
    rig.modem.events.clear();
    // The carrier comes up 500 ms into the first dial.
    rig.play({kOk, 100, QString(), 1, 500});

    EXPECT_TRUE(rig.com->ComunicarsePorTe(kNumber));
    // Closed at once, reopened one second later for the initialisation; then the RTS step
    // closes and opens it again at 1100 ms.
    const QStringList expected = {QStringLiteral("close@%1").arg(kStart),
                                  QStringLiteral("open@%1").arg(kStart + 1000),
                                  QStringLiteral("close@%1").arg(kStart + 1100),
                                  QStringLiteral("open@%1").arg(kStart + 1100)};
    EXPECT_EQ(rig.modem.events, expected);
    ASSERT_FALSE(rig.modem.writes.empty());
    // The first write, the initialisation, goes out right after the reopen at 1000 ms with RTS
    // still off.
    EXPECT_EQ(rig.modem.writes[0].atMs, kStart + 1000);
    EXPECT_FALSE(rig.modem.writes[0].rts);
}

// Only blanks around the whole text are trimmed, then one CR is appended: " AT&F \r\nATX3 " keeps
// the blank after "AT&F" but loses the outer ones.
TEST(ModemDialUp, InitialisationTextIsSentInOneWriteWithOnlyBlanksTrimmed)
{
    struct Case {
        const char* what;
        QString cat;
        QString sent;
    };
    const Case cases[] = {
        {"an empty text sends a lone CR", QString(), QStringLiteral("\r")},
        {"blanks around are removed", QStringLiteral("  ATZ  "), QStringLiteral("ATZ\r")},
        {"a command file's lines go out as they stand",
         QStringLiteral("AT&F\r\nATZ0E0V1\r\n"), QStringLiteral("AT&F\r\nATZ0E0V1\r\n\r")},
        {"blanks inside the lines stay", QStringLiteral(" AT&F \r\nATX3 "),
         QStringLiteral("AT&F \r\nATX3\r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModemRig rig;
        rig.play({kOk, 100, QString(), 1});
        EXPECT_TRUE(rig.com->ComunicarsePorTe(kNumber, c.cat));
        // Exactly one initialisation write and one dial write.
        ASSERT_EQ(rig.modem.writes.size(), 2u);
        EXPECT_EQ(rig.modem.writes[0].text, c.sent);
        EXPECT_EQ(rig.modem.writes[1].text, kDial);
    }
}

TEST(ModemDialUp, DefaultInitialisationAndNumberAsGiven)
{
    ModemRig rig;
    rig.play({kOk, 100, QString(), 1});
    // Commas, spaces and dashes in the number are sent unchanged.
    EXPECT_TRUE(rig.com->ComunicarsePorTe(QStringLiteral("0,11 4555-1234")));
    EXPECT_EQ(rig.modem.texts(),
              QStringList({kInit, QStringLiteral("atdt0,11 4555-1234\r")}));
}

// During the first initialisation the modem rings at 100 ms and says RING at 200 ms, before its OK
// at 700 ms. The first try still succeeds: 700 + 1000 + 300 = 2000 ms in all.
TEST(ModemDialUp, RingBeforeTheAnswerDoesNotEndTheTry)
{
    ModemRig rig;
    rig.play({kOk, 700, QString(), 1, 300});
    // Wraps the script: the previous handler, copied in as inner, still runs after the extra
    // events are scheduled.
    rig.modem.onCommand = [&rig, inner = rig.modem.onCommand](const QString& c, int n) {
        if (n == 1) {
            rig.modem.ringIn(100);
            rig.modem.answerIn(200, QStringLiteral("RING"));
        }
        inner(c, n);
    };
    EXPECT_TRUE(rig.com->ComunicarsePorTe(kNumber));
    EXPECT_EQ(rig.writesStartingWith(QStringLiteral("ATZ")).size(), 1);
    EXPECT_EQ(rig.elapsed(), 700 + 1000 + 300);
}

// The OK to the first write comes at 2500 ms, after that try's two seconds have run out. It lands
// 500 ms into the second try, which accepts it, and the dial gets its carrier 400 ms later: 2500 +
// 1000 + 400 = 3900 ms.
TEST(ModemDialUp, LateAnswerToTheFirstTryEndsTheSecondTry)
{
    ModemRig rig;
    rig.modem.onCommand = [&rig](const QString& c, int n) {
        if (n == 1)
            rig.modem.answerIn(2500, kOk);   // after the first try's two seconds
        if (c.startsWith(QLatin1String("atdt")))
            rig.modem.carrierIn(400);
    };
    EXPECT_TRUE(rig.com->ComunicarsePorTe(kNumber));
    EXPECT_EQ(rig.writesStartingWith(QStringLiteral("ATZ")), times(2, kInit));
    EXPECT_EQ(rig.modem.writes[1].atMs, kStart + 2000);
    EXPECT_EQ(rig.elapsed(), 2500 + 1000 + 400);
}

// Each failure comes back with its own number and the modem's source name. It is logged first by
// the routine it happened in, then by ComunicarsePorTe.
TEST(ModemDialUp, FailuresAreLoggedByEachRoutineAndRaisedUnchanged)
{
    struct Case {
        const char* what;
        int openError;                 // the port cannot be opened
        bool failAfterInit;            // ...only from the RTS step on
        bool failDialWrite;            // the dial cannot be written
        int32_t number;
        QStringList procedures;
    };
    const Case cases[] = {
        {"port held by another program", ErrorNumber::PortInUse, false, false,
         ErrorNumber::PortInUse, {"MandarAlComModem", "ComunicarsePorTe"}},
        {"port number unknown", ErrorNumber::PortInvalid, false, false, ErrorNumber::PortInvalid,
         {"MandarAlComModem", "ComunicarsePorTe"}},
        {"port lost at the RTS step", ErrorNumber::PortOpenFailed, true, false,
         ErrorNumber::PortOpenFailed, {"Prender RTS", "ComunicarsePorTe"}},
        {"dial cannot be written", 0, false, true, ErrorNumber::PortNotOpen,
         {"ConectarPorTe", "ComunicarsePorTe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModemRig rig;
        rig.play({kOk, 100, QString(), 1});
        if (c.failAfterInit) {
            auto inner = rig.modem.onCommand;
            // Setting openError only after a command is handled lets the first opening succeed.
            // The reopen in the RTS step is then the one that fails.
            rig.modem.onCommand = [&rig, inner, c](const QString& cmd, int n) {
                inner(cmd, n);
                rig.modem.openError = c.openError;
            };
        } else {
            // Here the very first opening of the port already fails.
            rig.modem.openError = c.openError;
        }
        if (c.failDialWrite)
            rig.modem.failOutput = [](const QString& t) {
                return t.startsWith(QLatin1String("atdt")) ? int(ErrorNumber::PortNotOpen) : 0;
            };
        // If nothing is raised, raised stays 0 and source stays empty, so the checks below fail.
        int32_t raised = 0;
        QString source;
        try {
            rig.com->ComunicarsePorTe(kNumber);
        } catch (const RuntimeError& e) {
            raised = e.number();
            source = e.source();
        }
        EXPECT_EQ(raised, c.number);
        EXPECT_EQ(source, QStringLiteral("ScriptedModem"));
        EXPECT_EQ(rig.loggedProcedures(), c.procedures);
    }
}
