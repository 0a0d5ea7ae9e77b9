#pragma once

#include <QString>
#include <sys/types.h>

namespace wordproc::convert {

// A folder of our own under the temporary folder, for the converter's profile, inputs and
// outputs; removed with everything in it when this object goes, when the program is
// interrupted or crashes (a signal), and, should even that fail (SIGKILL), by the next
// program that makes one: a folder whose lock nobody holds any more is left over.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const QString& path() const { return path_; }
    // A new empty folder inside, named after `stem` and a number never used before.
    QString newFolder(const QString& stem);

    // The process group of the converter running now (0 when none), killed on a signal.
    static void setRunningGroup(pid_t group);

private:
    QString path_;
    int lock_ = -1;
    int folders_ = 0;
};

} // namespace wordproc::convert
