#include "cli_run.h"

#include "app/services/error_trap.h"
#include "app/services/location_tags.h"
#include "automation/variant.h"
#include "cli/output_rules.h"
#include "cli/stream_dialogs.h"
#include "engine/document_steps.h"

#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <exception>

namespace cli {

namespace {

constexpr std::int32_t DocumentFormat = 16;
constexpr std::int32_t TextFormat = 2;

class NoYield : public platform::MessageLoop {
public:
    void yield() override {}
};

std::int32_t formatFor(const QString& input) {
    return QFileInfo(input).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0
               ? TextFormat
               : DocumentFormat;
}

// Why the working copy must not be saved; empty when it may be.
QString unsaveable(const engine::WorkingCopy& copy) {
    if (!copy.opened)
        return QStringLiteral("it cannot be opened");
    if (!copy.created)
        return QStringLiteral("no working copy could be made");
    if (!copy.copied)
        return QStringLiteral("its content could not be copied");
    if (copy.stillProtected)
        return QStringLiteral("its working copy stays protected");
    if (!copy.prepared)
        return QStringLiteral("its working copy could not be prepared");
    return {};
}

bool save(const engine::WorkingCopy& copy, const QString& input, const QString& output,
          StreamDialogs& dialogs) {
    try {
        copy.document.callNamed(QStringLiteral("SaveAs2"),
                                {{QStringLiteral("FileName"), QFileInfo(output).absoluteFilePath()},
                                 {QStringLiteral("FileFormat"), formatFor(input)}});
        return true;
    } catch (const std::exception& failure) {
        dialogs.tell(app::describe(failure));
        return false;
    }
}

// The application is invisible and nobody else will close it.
void quit(const engine::WorkingCopy& copy) {
    try {
        copy.application.call(QStringLiteral("Quit"));
    } catch (const std::exception&) {
    }
}

} // namespace

int RunFiles(const CliOptions& options, automation::ClassRegistry& registry, QTextStream& out,
             QTextStream& err) {
    StreamDialogs dialogs(err);
    NoYield loop;
    app::ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    engine::DocumentSteps steps(trap, dialogs, loop, registry);
    OutputRules rules(options.outputDir, options.files, options.force);
    QDir().mkpath(options.outputDir);

    int exitCode = ExitWritten;
    for (const QString& input : options.files) {
        dialogs.setSubject(input);
        const QString output = rules.outputFor(input);
        QString reason = rules.refusal(output).value_or(QString());
        if (reason.isEmpty()) {
            const engine::WorkingCopy copy =
                steps.run([&] { return QFileInfo(input).absoluteFilePath(); },
                          [&] { return options.linesMode; });
            reason = unsaveable(copy);
            if (reason.isEmpty() && !rules.clear(output))
                reason = output + QStringLiteral(" is a symbolic link that cannot be removed");
            if (reason.isEmpty() && !save(copy, input, output, dialogs))
                reason = QStringLiteral("it could not be saved");
            quit(copy);
        }
        if (!reason.isEmpty()) {
            dialogs.tell(QStringLiteral("not written: ") + reason);
            exitCode = ExitNotWritten;
            continue;
        }
        rules.written(output);
        out << input << QStringLiteral(" -> ") << output << Qt::endl;
    }
    return exitCode;
}

} // namespace cli
