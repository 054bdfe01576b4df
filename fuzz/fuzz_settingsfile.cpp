// The settings file as read from disk: the record around the contents, then the property
// bag's own serialised form. Damaged input must give "no contents", never a crash.
// Random bytes almost never carry a correct checksum, so the input is also given to the bag
// as entries with a correct header and checksum around them: the entry parser itself is
// reached.
#include "PropertyBag.h"
#include "SettingsFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto contents = settingsfile::decodeRecord(bytes)) {
        PropertyBag bag;
        bag.setContents(*contents);
    }
    PropertyBag direct;
    direct.setContents(bytes);
    PropertyBag entries;
    entries.setContents(PropertyBag::sealed(bytes));
    return 0;
}
