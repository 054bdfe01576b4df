/*
 * Tests where the program finds its folders, plus a few UI helpers. The programpaths functions
 * keep a process-wide override, so each test that sets one clears it again, and the default case
 * clears it first. With no override, paths come from the test executable itself. The user's folder
 * comes from HOME and XDG_CONFIG_HOME, which the tests change and then restore. The last tests
 * cover Spanish translations, the beep handler and the nesting of BusyCursor.
 */
#include "PermissionChecks.h"
#include "ProgramPaths.h"
#include "TestPaths.h"
#include "UiUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(ProgramPaths, WritableExecutableFolderIsTheProgramFolder)
{
    // An override left by an earlier test would replace both folders and the name.
    programpaths::clearOverride();
    // The test program's own folder is writable in the build tree.
    EXPECT_EQ(programpaths::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(programpaths::installFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(programpaths::programName(), QStringLiteral("test_platform_ui"));
}

TEST(ProgramPaths, FallbackFolderFollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg-prueba");
    EXPECT_EQ(programpaths::fallbackFolder(), QStringLiteral("/tmp/xdg-prueba/AdminHv7203"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(programpaths::fallbackFolder().endsWith(QStringLiteral("/.config/AdminHv7203")));
    if (!saved.isEmpty())
        qputenv("XDG_CONFIG_HOME", saved);
}

// The user's folder is $XDG_CONFIG_HOME/AdminHv7203 only when that is an absolute path;
// unset, empty or relative, it is ~/.config/AdminHv7203, whatever the working folder.
TEST(ProgramPaths, UserFolderIgnoresARelativeXdgConfigHome)
{
    auto casa = testsupport::makeTempDir();
    const QByteArray homeAntes = qgetenv("HOME"), xdgAntes = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty value both when the variable is unset and when it is set but empty,
    // so whether it existed is kept apart.
    const bool habiaXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // A temporary home makes the expected ~/.config path known in advance.
    qputenv("HOME", casa->path().toLocal8Bit());
    const QString deCasa = casa->path() + QStringLiteral("/.config/AdminHv7203");
    struct Caso {
        const char* xdg; // null: not set
        QString carpeta;
    };
    // Relative values such as cfg and ./cfg fall back just like an unset or empty one; only the
    // absolute /srv/conf is used.
    const Caso casos[] = {{nullptr, deCasa},
                          {"", deCasa},
                          {"cfg", deCasa},
                          {"./cfg", deCasa},
                          {"/srv/conf", QStringLiteral("/srv/conf/AdminHv7203")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(sin XDG_CONFIG_HOME)");
        if (c.xdg)
            qputenv("XDG_CONFIG_HOME", c.xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(programpaths::fallbackFolder().toStdString(), c.carpeta.toStdString());
    }
    qputenv("HOME", homeAntes);
    if (habiaXdg)
        qputenv("XDG_CONFIG_HOME", xdgAntes);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST(ProgramPaths, OverrideNamesFolderAndProgram)
{
    // The arguments are the program folder, the program name and the install folder.
    programpaths::setOverride(QStringLiteral("/tmp/a"), QStringLiteral("AdminHv7203"),
                              QStringLiteral("/opt/b"));
    EXPECT_EQ(programpaths::programFolder(), QStringLiteral("/tmp/a"));
    EXPECT_EQ(programpaths::installFolder(), QStringLiteral("/opt/b"));
    EXPECT_EQ(programpaths::programName(), QStringLiteral("AdminHv7203"));
    programpaths::clearOverride();
}

// While the program folder cannot be written, the user's folder stands in for it (made,
// owner-only, when first needed); both are where the program's files may stand.
TEST(ProgramPaths, UserFolderStandsInWhileTheProgramFolderCannotBeWritten)
{
    auto dir = testsupport::makeTempDir();
    const QString programa = dir->filePath(QStringLiteral("programa"));
    const QString usuario = dir->filePath(QStringLiteral("config/AdminHv7203"));
    ASSERT_TRUE(QDir().mkpath(programa));
    // The install folder is left empty, and a fourth argument names the user's folder.
    programpaths::setOverride(programa, QStringLiteral("AdminHv7203"), {}, usuario);
    EXPECT_EQ(programpaths::programFolders(), (QStringList{programa, usuario}));
    EXPECT_EQ(programpaths::programFolder(), programa);
    EXPECT_FALSE(QFileInfo::exists(usuario)) << "made only when needed";
    {
        // Mode 0555 alone is not enough when the tests run as root, hence the capability drop.
        // With both in place, programFolder() switches to the user's folder and creates it.
        testsupport::ReadOnlyFolder soloLectura(programa);
        testsupport::EnforcePermissions permisos;
        ASSERT_TRUE(permisos.active());
        EXPECT_EQ(programpaths::programFolder(), usuario);
    }
    EXPECT_TRUE(QFileInfo(usuario).isDir());
    // The mask keeps only Qt's permission bits, so the check means the user's folder has owner
    // rights and no group or other rights.
    EXPECT_EQ(QFileInfo(usuario).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    // The ReadOnlyFolder destructor gave write access back, so the program folder is chosen again.
    EXPECT_EQ(programpaths::programFolder(), programa) << "writable again";
    programpaths::clearOverride();
}

TEST(UiUtil, QtOwnTextsAreSpanishOnceTranslationsAreLoaded)
{
    ASSERT_TRUE(ui::installSpanishTranslations(*QCoreApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // remove('&') drops the shortcut marker from the caption.
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Cancelar"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&'), QStringLiteral("Guardar"));
}

TEST(UiUtil, BeepGoesToTheInstalledHandler)
{
    int beeps = 0;
    ui::setBeepHandler([&] { ++beeps; });
    ui::beep();
    ui::beep();
    // The handler captures beeps by reference, so it is cleared before beeps goes out of scope.
    ui::setBeepHandler({});
    EXPECT_EQ(beeps, 2);
}

TEST(UiUtil, BusyCursorLastsAsLongAsItsObject)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // When the inner object ends, the outer override cursor must stay.
            BusyCursor nested;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer one still holds";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
