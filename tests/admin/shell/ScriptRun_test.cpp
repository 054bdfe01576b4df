// scripts/run: the simulator's TCP port is checked before anything is set up, built or started.
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// A folder of stand-ins for the package tools, the build tools and the two programs: each
// records its call in a file and fails, so that the script can do nothing real and the test
// sees every step it took.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::makeTempDir();
        const QString herramientas = dir_->filePath(QStringLiteral("herramientas"));
        const QString bin = dir_->filePath(QStringLiteral("build/bin"));
        ASSERT_TRUE(QDir().mkpath(herramientas));
        ASSERT_TRUE(QDir().mkpath(bin));
        for (const char* nombre : {"dpkg-query", "apt-get", "sudo", "cmake", "ninja"})
            sustituto(herramientas, QString::fromLatin1(nombre));
        for (const char* nombre : {"rtusim", "AdminHv7203"})
            sustituto(bin, QString::fromLatin1(nombre));
    }

    void sustituto(const QString& carpeta, const QString& nombre)
    {
        QFile f(carpeta + QLatin1Char('/') + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\nexit 1\n").arg(nombre, llamadas()).toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString llamadas() const { return dir_->filePath(QStringLiteral("llamadas.txt")); }

    struct Resultado {
        int codigo = -1;
        QString salida, errores;
    };

    Resultado ejecutar(const QString& puerto)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir_->filePath(QStringLiteral("herramientas"))
                                               + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("HV_BUILD_DIR"), dir_->filePath(QStringLiteral("build")));
        env.insert(QStringLiteral("HV_SIM_PORT"), puerto);
        env.remove(QStringLiteral("HV_NO_SIM"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(testsupport::sourceDir() + QStringLiteral("/scripts/run"), {});
        EXPECT_TRUE(p.waitForFinished(30000));
        Resultado r;
        r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.salida = QString::fromUtf8(p.readAllStandardOutput());
        r.errores = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

TEST_F(ScriptRun, RefusesASimulatorPortOutsideElevenTo65535BeforeAnyStep)
{
    for (const char* puerto : {"abc", "5", "70000", "10", "0", "65536", "-1", "1e3", "0x50", " 80",
                               "99999999999999999999"}) {
        SCOPED_TRACE(puerto);
        const Resultado r = ejecutar(QString::fromLatin1(puerto));
        EXPECT_EQ(r.codigo, 2);
        EXPECT_EQ(r.errores.trimmed().toStdString(),
                  QStringLiteral("HV_SIM_PORT debe ser un número de puerto TCP entre 11 y 65535 "
                                 "(se dio \"%1\"); no se inicia nada.")
                      .arg(QString::fromLatin1(puerto))
                      .toStdString());
        EXPECT_TRUE(r.salida.isEmpty()) << qPrintable(r.salida);
        EXPECT_FALSE(QFile::exists(llamadas())) << qPrintable(QString::fromUtf8(testsupport::readFile(llamadas())));
        QFile::remove(llamadas());
    }
    EXPECT_EQ(QDir(dir_->filePath(QStringLiteral("build"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("bin")});
}

// A port in range passes the check and the script goes on to its set-up (here a stand-in that
// fails, so nothing is installed).
TEST_F(ScriptRun, PortInRangeGoesOnToTheSetUp)
{
    for (const char* puerto : {"11", "1502", "65535", "01000"}) {
        SCOPED_TRACE(puerto);
        const Resultado r = ejecutar(QString::fromLatin1(puerto));
        EXPECT_NE(r.codigo, 0);
        EXPECT_FALSE(r.errores.contains(QStringLiteral("HV_SIM_PORT"))) << qPrintable(r.errores);
        EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(llamadas())).startsWith(QStringLiteral("dpkg-query")))
            << qPrintable(QString::fromUtf8(testsupport::readFile(llamadas())));
        QFile::remove(llamadas());
    }
}

} // namespace
