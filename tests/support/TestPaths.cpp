/*
 * Test helpers: the source folder fixed at build time by HV_SOURCE_DIR, a temporary folder checked
 * with EXPECT, and whole-file reads.
 */
#include "TestPaths.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

QString sourceDir()
{
    return QString::fromUtf8(HV_SOURCE_DIR);
}

std::unique_ptr<QTemporaryDir> makeTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    EXPECT_TRUE(dir->isValid());
    return dir;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
