#pragma once

#include "automation/error.h"
#include "office_formats.h"
#include "private_folder.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace wordproc::convert {

// The program's way to LibreOffice: converts the documents it reads for us to .docx and our
// .docx results to the formats it writes, in a private folder, starting it once per batch of
// files rather than once per file. Each file is copied in under a safe name, so no name
// reaches LibreOffice as anything but a path of ours, and the user's file is never written.
// Threads may share it: one call runs at a time.
class Converter {
public:
    // The program's converter; its folder is made on first use and removed at exit.
    static Converter& shared();
    Converter() = default;
    ~Converter();

    // Converts now, in one start, every input read through LibreOffice; docxFor then takes
    // their results (or their refusals). Results of an earlier call not taken are dropped.
    void prepare(const QStringList& inputs, const std::function<void()>& idle = {});
    // The .docx LibreOffice made of `input`, inside the private folder, converting it now when
    // prepare did not; the caller reads it and removes it with discard(). Raises an open
    // error naming `input` when it cannot be converted.
    QString docxFor(const QString& input);
    void discard(const QString& path);

    // A new path in the private folder where a .docx to export is saved first.
    QString stagingPath();
    struct Export {
        QString docx;   // from stagingPath(), removed by exportAll
        QString target; // where the user wants the result
        OfficeFormat format;
    };
    // Converts every staged .docx (one start per format) and writes each at its target; per
    // export, the save error when it was not written.
    std::vector<std::optional<automation::Error>> exportAll(const std::vector<Export>& exports,
                                                            const std::function<void()>& idle = {});

private:
    struct Converted {
        QString output;                         // the file made, when made
        std::optional<automation::Error> error; // the open error of the input otherwise
    };

    PrivateFolder& folder();
    QString profileUrl();
    QProcessEnvironment environment();
    // Converts staged files into `outputFolder`; per file, the output or why there is none.
    std::vector<std::pair<QString, QString>> convertAll(const QString& program,
                                                        const QStringList& staged,
                                                        const OfficeFormat& format,
                                                        const std::function<void()>& idle);
    void dropPrepared();

    std::recursive_mutex mutex_; // calls such as docxFor call others
    std::unique_ptr<PrivateFolder> folder_;
    QString profile_;
    int staged_ = 0;
    std::map<QString, Converted> prepared_; // by the input's absolute path
};

} // namespace wordproc::convert
