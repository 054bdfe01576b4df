// The pseudo-terminal as the program's serial port sees it: opened, used, closed and
// opened again through Qt's serial port class, as the serial control does.

#include "RtuSimulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray exchange(QSerialPort& port, const QByteArray& request, int expected)
{
    QByteArray received;
    port.write(request);
    QElapsedTimer t;
    t.start();
    while (received.size() < expected && t.elapsed() < 1000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        received += port.readAll();
    }
    return received;
}

TEST(SimulatorSerialPort, TheProgramsSerialClassTalksToThePseudoTerminal)
{
    RtuSimulator rtu(1);
    ASSERT_TRUE(rtu.openPty());
    for (int round = 0; round < 2; ++round) {
        QSerialPort port(rtu.ptyPath());
        port.setBaudRate(9600);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        EXPECT_EQ(exchange(port, ":018679\r\n", 15), QByteArray(":018602000077\r\n"));
        port.close();
    }
    EXPECT_EQ(rtu.requestLog().size(), 2);
}

} // namespace
