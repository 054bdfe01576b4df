#pragma once
// Helpers of the connection tests: a port map of links in a folder of its own, the records
// of the program's error log, finding controls by name, choosing the link in the
// connection and port dialogs, and a fast clock for the library's waits.

#include "Clock.h"
#include "EstadoPrograma.h"
#include "IpAddressEdit.h"
#include "PortMap.h"
#include "TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

// The library's waits pass twenty times faster than the real clock; a short timer wakes the
// wait often enough for it to see its deadline.
class RelojVeloz : public Clock {
public:
    RelojVeloz() { t_.start(); }
    qint64 nowMs() const override { return t_.elapsed() * 20; }

private:
    QElapsedTimer t_;
};

// A port map folder: COM n exists when its link points at something that exists.
class MapaPuertos {
public:
    MapaPuertos() : dir_(testsupport::makeTempDir()) { PortMap::setFolder(dir_->path()); }
    // With the ports COM n given linked to something that exists.
    explicit MapaPuertos(std::initializer_list<int> puertos) : MapaPuertos()
    {
        for (int n : puertos)
            enlazar(n);
    }
    ~MapaPuertos() { PortMap::setFolder(QString()); }
    // Links comN to the target (a missing target makes a dangling link).
    void enlazar(int n, const QString& destino = QStringLiteral("/dev/null")) const
    {
        const QString link = dir_->filePath(QStringLiteral("com%1").arg(n));
        QFile::remove(link);
        ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(link).constData()), 0);
    }
    QString carpeta() const { return dir_->path(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The records of the program's error log, each as "object|procedure|number|description".
inline QStringList registrosDeError()
{
    QFile f(modRTU::ArchivoErrores());
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QString l = QString::fromUtf8(linea).trimmed();
        if (l.isEmpty())
            continue;
        // number,"source","description",lastSystemError,#date#,"object","procedure"
        const QString numero = l.section(QLatin1Char(','), 0, 0);
        const QString objeto = l.section(QStringLiteral(",\""), -2, -2).chopped(1);
        const QString proc = l.section(QStringLiteral(",\""), -1).chopped(1);
        const QString descripcion = l.section(QStringLiteral(",\""), 2, 2).section(QLatin1Char('"'), 0, 0);
        out << objeto + QLatin1Char('|') + proc + QLatin1Char('|') + numero + QLatin1Char('|') + descripcion;
    }
    return out;
}

template <class T>
T* control(QWidget& w, const char* nombre)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

// The connection or port dialog on TCP/IP, with the address and the port typed in.
inline void ElegirTcp(QWidget& dialogo, const QString& ip, const QString& puerto)
{
    control<QRadioButton>(dialogo, "optMedio_1")->click();
    control<IpAddressEdit>(dialogo, "DirIP")->setAddress(ip);
    control<QLineEdit>(dialogo, "txtPuertoIP")->setText(puerto);
}

// The connection or port dialog on a serial port of its list (`lista`, the dialog's own
// name for it) at 9600 bit/s.
inline void ElegirSerie(QWidget& dialogo, const char* lista, int com)
{
    control<QRadioButton>(dialogo, "optMedio_0")->click();
    auto* puertos = control<QComboBox>(dialogo, lista);
    puertos->setCurrentIndex(puertos->findData(com));
    auto* velocidades = control<QComboBox>(dialogo, "CVelocidad");
    velocidades->setCurrentIndex(velocidades->findData(9600));
}
