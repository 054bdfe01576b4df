// The lock indicators as the X11 keyboard extension reports them. The program does not link
// the X11 library: it is taken at run time when the program runs on the xcb platform, so
// that the program also starts where it is missing (the panels then show their names greyed).
// This file includes the X11 headers last, since their macros clash with Qt's names.

#include "KeyboardIndicators.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <dlfcn.h>
#include <X11/XKBlib.h>

namespace {

struct Xkb {
    decltype(&::XInternAtom) internAtom = nullptr;
    decltype(&::XkbGetNamedIndicator) namedIndicator = nullptr;
};

const Xkb& xkb()
{
    static const Xkb loaded = [] {
        Xkb x;
        void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return x;
        x.internAtom = reinterpret_cast<decltype(&::XInternAtom)>(::dlsym(library, "XInternAtom"));
        x.namedIndicator =
            reinterpret_cast<decltype(&::XkbGetNamedIndicator)>(::dlsym(library, "XkbGetNamedIndicator"));
        return x;
    }();
    return loaded;
}

} // namespace
#endif

std::optional<KeyboardLocks> KeyboardIndicators::systemLocks()
{
#if QT_CONFIG(xcb)
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    const Xkb& f = xkb();
    if (!display || !f.internAtom || !f.namedIndicator)
        return std::nullopt;
    KeyboardLocks locks;
    const struct {
        const char* name;
        bool* state;
    } indicators[] = {{"Caps Lock", &locks.capsLock}, {"Num Lock", &locks.numLock}};
    for (const auto& indicator : indicators) {
        // Only an indicator the server knows by that name counts.
        const Atom atom = f.internAtom(display, indicator.name, True);
        int index = 0;
        Bool on = False;
        if (atom == None || !f.namedIndicator(display, atom, &index, &on, nullptr, nullptr))
            return std::nullopt;
        *indicator.state = on;
    }
    return locks;
#else
    return std::nullopt;
#endif
}
