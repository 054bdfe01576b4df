#pragma once
// Tests that need a folder the program cannot write run as root here, and root passes every
// file permission check. While an EnforcePermissions object lives, the calling thread loses
// the capabilities that override those checks (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from
// its effective set, so a folder of mode 0555 really refuses new files, also to root; the
// destructor gives them back. For a user other than root the checks apply anyway and the
// object does nothing.
//
// Capabilities belong to each thread: the file operations under test must run on the thread
// that created the object (the test's own thread).

#include <QString>

namespace testsupport {

class EnforcePermissions {
public:
    EnforcePermissions();
    ~EnforcePermissions();
    EnforcePermissions(const EnforcePermissions&) = delete;
    EnforcePermissions& operator=(const EnforcePermissions&) = delete;

    // True when permission checks now apply to this thread (the test can rely on them).
    bool active() const { return active_; }

private:
    bool active_ = false;
    bool dropped_ = false;
    unsigned int savedEffective_[2] = {0, 0};
};

// Makes a folder read-only (mode 0555) for the life of the object and writable again
// (0755) afterwards, so that the temporary folder holding it can be removed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString path_;
};

} // namespace testsupport
