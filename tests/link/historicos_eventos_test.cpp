// The library's decode of the historical pages lets pending events run while it works: when
// it starts and then after every 50 ms or so of work, not once per record.
#include "Comunicador.h"
#include "EventPump.h"
#include "ReplyFrames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace tramas;

// A clock on which time passes as the work goes on: each reading is 1 ms later.
class RelojQueAvanza : public Clock {
public:
    qint64 nowMs() const override { return ahora_++; }
    qint64 sinLeer() const { return ahora_; }

private:
    mutable qint64 ahora_ = 0;
};

// A pump on that clock that notes when it was let run.
class PumpQueAnota : public EventPump {
public:
    explicit PumpQueAnota(const Clock& reloj, const RelojQueAvanza* avanza = nullptr)
        : reloj_(reloj), avanza_(avanza) {}
    const Clock& clock() const override { return reloj_; }
    void processPending() override { corridas.push_back(avanza_ ? avanza_->sinLeer() : 0); }
    bool waitUntil(qint64, const std::function<bool()>& done) override { return done && done(); }
    std::vector<qint64> corridas;

private:
    const Clock& reloj_;
    const RelojQueAvanza* avanza_;
};

// `paginas` page replies of eight records each, then the first page 0 and the total.
QString textoHistorico(int paginas)
{
    QString texto;
    for (int p = 0; p < paginas; ++p) {
        Bytes recs;
        for (int j = 0; j < 8; ++j) {
            const int n = 8 * p + j;
            Bytes r{uint8_t(24), uint8_t(1 + n % 12), uint8_t(1 + n % 28), uint8_t(n % 24),
                    uint8_t(n % 60), 0};
            le16(r, n);
            le16(r, -n);
            le16(r, 2 * n);
            le16(r, 100);
            r.push_back(0);
            r.push_back(0);
            append(recs, r);
        }
        texto += paginaHistorica(recs);
    }
    return texto + QStringLiteral("@@@@0@@@@%1").arg(8 * paginas);
}

TEST(DecodificacionHistorica, ALongDecodeLetsEventsRunEveryFiftyMillisecondsOfWork)
{
    RelojQueAvanza reloj;
    PumpQueAnota pump(reloj, &reloj);
    QTemporaryDir logs;
    Comunicador com;
    com.setLogFolder(logs.path());
    com.setTiming(&reloj, &pump);

    constexpr int kPaginas = 500; // 4000 records
    RecordsetPtr rs = com.GuardarDatosHisto(textoHistorico(kPaginas));
    ASSERT_EQ(rs->recordCount(), 8 * kPaginas);
    rs->moveLast();
    EXPECT_EQ(rs->value("nroReg").toInt(), 8 * kPaginas - 1);
    EXPECT_EQ(rs->value("EA2").toDouble(), -(8 * kPaginas - 1));

    const auto& c = pump.corridas;
    ASSERT_GE(c.size(), 2u);
    // Not once per record: far fewer runs than records.
    EXPECT_LE(c.size(), size_t(8 * kPaginas / 10));
    // Events run as soon as the decode starts, and never wait much more than 50 ms of work.
    EXPECT_LE(c.front(), 5);
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_LE(c[i] - c[i - 1], 60) << "run " << i;
    EXPECT_LE(reloj.sinLeer() - c.back(), 60);
}

TEST(DecodificacionHistorica, EventsRunOnceForAShortDecodeEvenOnAStillClock)
{
    ManualClock reloj;
    PumpQueAnota pump(reloj);
    QTemporaryDir logs;
    Comunicador com;
    com.setLogFolder(logs.path());
    com.setTiming(&reloj, &pump);

    RecordsetPtr rs = com.GuardarDatosHisto(textoHistorico(2));
    EXPECT_EQ(rs->recordCount(), 16);
    EXPECT_EQ(pump.corridas.size(), 1u);
}

} // namespace
