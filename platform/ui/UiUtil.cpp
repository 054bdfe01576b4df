/*
 * Small UI helpers: a beep that tests can redirect, loading Qt's Spanish translations, and a
 * scoped wait cursor.
 */
#include "UiUtil.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void beep()
{
    // An empty handler falls back to the system beep, so setBeepHandler({}) restores it.
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

bool installSpanishTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The app owns the translator, but a failed load deletes it so that no empty translator is
        // installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui

BusyCursor::BusyCursor()
{
    // Override cursors stack, and each destructor restores once, so nested BusyCursors unwind in
    // order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}
