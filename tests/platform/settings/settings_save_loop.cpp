// Saves two different settings contents in turn to the file named on the command line,
// without end, printing "listo" once the first save is on disk.
#include "PropertyBag.h"
#include "SettingsFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    PropertyBag a, b;
    a.writeValue(QStringLiteral("Clave"), QString(2'000'000, QLatin1Char('a')));
    a.writeValue(QStringLiteral("PUERTO"), 1);
    b.writeValue(QStringLiteral("Clave"), QString(3'000'000, QLatin1Char('b')));
    b.writeValue(QStringLiteral("PUERTO"), 2);
    const QByteArray contents[2] = {a.contents(), b.contents()};
    for (unsigned long i = 0;; ++i) {
        if (!settingsfile::writeRecord(path, contents[i % 2]))
            return 1;
        if (i == 0) {
            std::puts("listo");
            std::fflush(stdout);
        }
    }
}
