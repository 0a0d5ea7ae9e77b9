#include "cli_run.h"

#include "cli/file_worker.h"
#include "cli/output_rules.h"
#include "cli/stream_dialogs.h"
#include "filename/native_files.h"
#include "run_report.h"
#include "wordproc/convert/converter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

namespace {

// Raises automation::Error naming the report when the rules of the paths written refuse it.
void checkReport(const QString& path, const OutputRules& rules) {
    if (const std::optional<QString> reason = rules.reportRefusal(path))
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("The report %1 cannot be written: %2").arg(path, *reason));
}

// Writes the results LibreOffice makes, then reports each as written or not; false when any
// was not.
bool finishExports(std::vector<PendingExport>& pending, OutputRules& rules, QTextStream& out,
                   QTextStream& err, RunReport& report) {
    std::vector<wordproc::convert::Converter::Export> files;
    for (const PendingExport& item : pending)
        files.push_back(item.file);
    const auto errors = wordproc::convert::Converter::shared().exportAll(files);
    StreamDialogs dialogs(err);
    bool allWritten = true;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        InputOutcome& outcome = pending[i].outcome;
        dialogs.setSubject(outcome.input);
        if (errors[i]) {
            dialogs.tell(errors[i]->description());
            dialogs.tell(QStringLiteral("not written: it could not be saved"));
            outcome.reason = QStringLiteral("it could not be saved");
            outcome.before.reset();
            outcome.after.reset();
            allWritten = false;
        } else {
            rules.written(outcome.output);
            out << writtenLine(outcome) << Qt::flush;
        }
        if (!outcome.reason.isEmpty())
            outcome.output.clear();
        report.add(outcome);
    }
    return allWritten;
}

// The inputs in the order workers take them, as lists one worker handles in order: inputs
// whose outputs may be the same file go together, so that which of them is written is
// decided as one after the other would decide it. One worker takes the inputs as listed.
std::vector<std::vector<int>> workOrder(const OutputRules& rules, int inputs, int workers) {
    std::vector<std::vector<int>> lists;
    if (workers <= 1) {
        lists.emplace_back();
        for (int i = 0; i < inputs; ++i)
            lists.back().push_back(i);
        return lists;
    }
    std::map<int, std::size_t> listOfGroup;
    const std::vector<int> groups = rules.sharedOutputs();
    for (int i = 0; i < inputs; ++i) {
        const auto [found, added] = listOfGroup.emplace(groups[i], lists.size());
        if (added)
            lists.emplace_back();
        lists[found->second].push_back(i);
    }
    return lists;
}

// The inputs' results as workers finish them, taken in list order.
class OrderedResults {
public:
    explicit OrderedResults(std::size_t count) : results_(count), failures_(count) {}

    void put(int index, FileResult result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
        }
        ready_.notify_all();
    }
    void fail(int index, std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            failures_[index] = std::move(failure);
        }
        ready_.notify_all();
    }
    // Waits for the result; raises what its worker raised.
    FileResult take(int index) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return results_[index] || failures_[index]; });
        if (failures_[index])
            std::rethrow_exception(failures_[index]);
        return std::move(*results_[index]);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<FileResult>> results_;
    std::vector<std::exception_ptr> failures_;
};

// Worker threads taking lists of inputs until none is left or the run stops; joined when the
// pool goes.
class WorkerPool {
public:
    WorkerPool(int count, const std::function<void(const std::atomic<bool>&)>& work) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, work] { work(stop_); });
    }
    ~WorkerPool() {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace

int RunFiles(const CliOptions& options, const InstallBackends& install, QTextStream& out,
             QTextStream& err) {
    OutputRules rules(options.outputDir, options.files, options.force, options.format);
    std::optional<RunReport> report;
    try {
        if (!options.reportFile.isEmpty())
            checkReport(options.reportFile, rules);
        report.emplace(options.reportFile);
    } catch (const automation::Error& error) {
        err << Printable(OneLine(error.description())) << Qt::endl;
        return ExitUsage;
    }
    filename::makeFolders(options.outputDir);
    // Every input LibreOffice reads is converted now, in one start.
    wordproc::convert::Converter::shared().prepare(options.files);

    const int inputs = static_cast<int>(options.files.size());
    const std::vector<std::vector<int>> lists =
        workOrder(rules, inputs, std::min(options.jobs, inputs));
    OrderedResults results(options.files.size());
    std::atomic<std::size_t> nextList{0};
    const auto work = [&](const std::atomic<bool>& stop) {
        std::optional<FileWorker> worker;
        for (std::size_t list = nextList++; list < lists.size() && !stop; list = nextList++) {
            for (int index : lists[list]) {
                if (stop)
                    return;
                try {
                    if (!worker)
                        worker.emplace(options, rules, install);
                    results.put(index, worker->process(options.files[index]));
                } catch (...) {
                    results.fail(index, std::current_exception());
                }
            }
        }
    };
    int exitCode = ExitWritten;
    std::vector<PendingExport> pending;
    {
        const WorkerPool pool(std::clamp(options.jobs, 1, static_cast<int>(lists.size())), work);
        for (int index = 0; index < inputs; ++index) {
            FileResult result = results.take(index);
            err << result.err << Qt::flush;
            out << result.out << Qt::flush;
            if (result.failed)
                exitCode = ExitNotWritten;
            if (result.pending)
                pending.push_back(std::move(*result.pending));
            else
                report->add(result.outcome);
        }
    }
    if (!pending.empty() && !finishExports(pending, rules, out, err, *report))
        exitCode = ExitNotWritten;
    try {
        report->finish();
    } catch (const automation::Error& error) {
        err << Printable(OneLine(error.description())) << Qt::endl;
        exitCode = ExitNotWritten;
    }
    return exitCode;
}

} // namespace cli
