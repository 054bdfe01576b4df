#pragma once
// The library's readers and device commands against the RTU simulator, over TCP on
// 127.0.0.1 and over a pseudo-terminal mapped as a COM port.
//
// Replies come within milliseconds; only silence costs time. The fault tests therefore run
// on a pump that lets real events run for a short while and then moves a virtual clock on
// to the deadline, so that an attempt without reply costs a fraction of a second.

#include "Clock.h"
#include "Comunicador.h"
#include "EventPump.h"
#include "PortMap.h"
#include "RtuSimulator.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace lectores {

// Real events for up to `presupuestoMs` of real time per wait for a reply; then the virtual
// clock jumps to the wait's deadline. The short pauses between attempts (at most
// `pausaMs`) only let pending events run.
class PumpAvanceRapido : public EventPump {
public:
    explicit PumpAvanceRapido(qint64 presupuestoMs = 250, qint64 pausaMs = 100)
        : presupuesto_(presupuestoMs), pausa_(pausaMs) {}
    const Clock& clock() const override { return reloj_; }
    void processPending() override { real_.processPending(); }
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override
    {
        if (done && done())
            return true;
        const qint64 resta = deadlineMs - reloj_.nowMs();
        if (resta <= pausa_) {
            real_.processPending();
            if (done && done())
                return true;
            if (resta > 0)
                reloj_.set(deadlineMs);
            return done && done();
        }
        const qint64 inicio = Clock::system().nowMs();
        const bool listo = real_.waitFor(std::min(resta, presupuesto_), done);
        if (listo) {
            reloj_.advance(std::min(resta, Clock::system().nowMs() - inicio));
            return true;
        }
        reloj_.set(deadlineMs);
        return done && done();
    }
    qint64 virtualMs() const { return reloj_.nowMs(); }

private:
    ManualClock reloj_;
    QtEventPump real_{Clock::system()};
    qint64 presupuesto_;
    qint64 pausa_;
};

enum class Medio { Tcp, Pty };

inline void PrintTo(Medio m, std::ostream* os) { *os << (m == Medio::Tcp ? "TCP" : "pseudoterminal"); }

inline std::string nombreMedio(const ::testing::TestParamInfo<Medio>& info)
{
    return info.param == Medio::Tcp ? "Tcp" : "Pty";
}

class ReadersFixture : public ::testing::TestWithParam<Medio> {
protected:
    static constexpr int16_t kId = 1;
    static constexpr int kCom = 3;

    void SetUp() override
    {
        tmp_ = testsupport::makeTempDir();
        ASSERT_TRUE(tmp_ && tmp_->isValid());
        com_ = std::make_unique<Comunicador>();
        com_->setLogFolder(tmp_->path());
        rtu_ = std::make_unique<RtuSimulator>(kId);
        if (GetParam() == Medio::Tcp) {
            ASSERT_TRUE(rtu_->listenTcp()) << rtu_->lastError().toStdString();
        } else {
            ASSERT_TRUE(rtu_->openPty()) << rtu_->lastError().toStdString();
            const QString mapa = tmp_->path() + QStringLiteral("/puertos");
            ASSERT_TRUE(QDir().mkpath(mapa));
            ASSERT_TRUE(QFile::link(rtu_->ptyPath(), mapa + QStringLiteral("/com%1").arg(kCom)));
            PortMap::setFolder(mapa);
        }
        conectar();
    }

    void TearDown() override
    {
        if (com_)
            com_->CerrarPuerto();
        com_.reset();
        rtu_.reset();
        PortMap::setFolder(QString());
    }

    // The connection texts the program passes before a read.
    void conectar()
    {
        if (GetParam() == Medio::Tcp)
            com_->ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu_->tcpPort()));
        else
            com_->ConfigurarPort(QStringLiteral("9600,n,8,1"), QString::number(kCom));
    }

    // Silence then costs a fraction of a second per attempt.
    void usarPumpRapido()
    {
        pumpRapido_ = std::make_unique<PumpAvanceRapido>();
        com_->setTiming(&pumpRapido_->clock(), pumpRapido_.get());
    }

    QString bitacora() const
    {
        return QString::fromUtf8(testsupport::readFile(com_->ArchivoBitacora()));
    }
    QString errores() const
    {
        return QString::fromUtf8(testsupport::readFile(com_->ArchivoErrores()));
    }

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<RtuSimulator> rtu_;
    std::unique_ptr<Comunicador> com_;
    std::unique_ptr<PumpAvanceRapido> pumpRapido_;
};

// The error number a call raises, 0 when it raises none.
template <typename F>
int errorDe(F&& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace lectores
