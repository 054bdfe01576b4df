#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// The source tree, for fixtures kept beside the tests.
QString sourceDir();

// A fresh temporary folder that is removed when the returned object goes away.
std::unique_ptr<QTemporaryDir> makeTempDir();

// Reads a whole file as bytes (empty when it cannot be read).
QByteArray readFile(const QString& path);

} // namespace testsupport
