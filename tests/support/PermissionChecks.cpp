/*
 * Implements the two permission guards. EnforcePermissions reads the thread's capabilities with a
 * raw capget, clears the two DAC override bits in the effective set with capset, and keeps the old
 * effective words for the destructor. ReadOnlyFolder sets mode 0555 and restores 0755 when it
 * ends.
 */
#include "PermissionChecks.h"

#include <QFile>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr unsigned int bit(int capability)
{
    // Gives the position within one 32-bit data word, and the caller picks the word; for example,
    // capability 33 gives 1u << 1.
    return 1u << (capability % 32);
}

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    // Version 3 takes two data words, and pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

EnforcePermissions::EnforcePermissions()
{
    if (::geteuid() != 0) {
        active_ = true;
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) {
        ADD_FAILURE() << "capget failed";
        return;
    }
    // Only the effective set is changed; the permitted set stays, so the destructor's capset can
    // raise the bits again.
    savedEffective_[0] = data[0].effective;
    savedEffective_[1] = data[1].effective;
    // Both capabilities are below 32: they live in the first word.
    static_assert(CAP_DAC_OVERRIDE < 32 && CAP_DAC_READ_SEARCH < 32);
    data[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH));
    if (!capabilities(data, true)) {
        ADD_FAILURE() << "capset failed: permission checks do not apply";
        return;
    }
    dropped_ = true;
    active_ = true;
}

EnforcePermissions::~EnforcePermissions()
{
    if (!dropped_)
        return;
    // The current values are read back so that only the effective words are replaced.
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    data[0].effective = savedEffective_[0];
    data[1].effective = savedEffective_[1];
    if (!capabilities(data, true))
        ADD_FAILURE() << "capset failed: the capabilities could not be restored";
}

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path)
{
    EXPECT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
        << path_.toStdString();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

} // namespace testsupport
