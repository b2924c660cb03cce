// bqdm check and merge of many extracts in one call, as a night run does
// them: each extract on its own, one line each, a summary, and the exit
// status of the worst. With one file named, check and merge are as before.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/extract_list.h"
#include "cli/json.h"
#include "cli/problem_report.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "schema/text.h"
#include "shell/messages.h"
#include "verify/merge_output.h"
#include "verify/verification_session.h"

namespace bq::cli {
namespace {

// What became of one extract.
enum class Outcome { Valid, Rejected, Unreadable };

// The first bad value, which ends an extract's verification here.
struct FirstBadValue {
    ValueProblem problem;
};

// `text` on one line: its line breaks as single blanks.
std::string OneLine(std::string_view text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool isBreak = text[i] == '\r' || text[i] == '\n';
        if (!isBreak)
            line += text[i];
        else if (i > 0 && text[i - 1] != '\r' && text[i - 1] != '\n')
            line += ' ';
    }
    return line;
}

std::string Records(size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

struct Tally {
    size_t valid = 0, rejected = 0, unreadable = 0;
    void Count(Outcome outcome) {
        switch (outcome) {
            case Outcome::Valid:
                ++valid;
                break;
            case Outcome::Rejected:
                ++rejected;
                break;
            case Outcome::Unreadable:
                ++unreadable;
                break;
        }
    }
    int Status() const { return unreadable ? kIoFailure : rejected ? kRejected : kOk; }
};

}  // namespace

std::optional<ExtractList> ExtractsOfBatch(const Arguments& args) {
    const Recursive recursive = args.Has(option::kRecursive) ? Recursive::Yes : Recursive::No;
    if (args.operands.size() != 1) {
        if (args.operands.empty()) return std::nullopt;
        return ListExtracts(args.operands, recursive);
    }
    const std::string& only = args.operands[0];
    if (only == "-" || RegularFileExists(only)) return std::nullopt;
    ExtractList list = ListExtracts({only}, recursive);
    // A name that is no file, folder or pattern is the one extract, whose opening tells why.
    if (!FolderExists(only) && list.extracts.size() == 1 && list.extracts.front().path == only)
        return std::nullopt;
    return list;
}

namespace {

// What verifying, and for a merge writing, one extract gave.
struct Result {
    Outcome outcome = Outcome::Valid;
    std::string line;  // what is told after the extract's path
};

// One extract done, on any thread, to be told in argument order.
struct Done {
    Result result;
    std::unique_ptr<ProblemReport> report;  // its warnings; with --json its whole report
    bool valid = false;
    std::string output;          // the merge output written; empty when none was
    std::string instructions;    // its import instructions
    std::exception_ptr failure;  // what no line can tell (memory running out)
};

Outcome OutcomeOf(int status) {
    return status == kOk ? Outcome::Valid : status == kRejected ? Outcome::Rejected : Outcome::Unreadable;
}

// The extracts of one call, each on its own, on any of the jobs' threads.
class BatchRun {
  public:
    BatchRun(const Arguments& args, Batch batch, Streams& io, size_t jobs)
        : args_(args),
          io_(io),
          merge_(batch == Batch::Merge),
          json_(args.Has(option::kJson)),
          strict_(args.Has(option::kStrict)),
          threads_(jobs > 1 ? 1 : 0),
          outputFolder_(merge_ ? OutputFolder(args) : nullptr) {}

    // Verifies, and for a merge writes, the extract at `path`.
    Done One(const std::string& path) {
        Done done;
        try {
            if (json_ && !merge_) {
                CheckedExtract checked = CheckForJson(path, args_, io_);
                done.result.outcome = OutcomeOf(checked.status);
                done.report = std::move(checked.report);
                done.valid = checked.valid;
                return done;
            }
            done.report = json_ ? std::make_unique<ProblemReport>(path, 0, ReportFormat::Json)
                                : std::make_unique<ProblemReport>(path, 100);
            done.result = Attempt(path, done);
        } catch (...) {
            done.failure = std::current_exception();
        }
        done.valid = done.result.outcome == Outcome::Valid;
        return done;
    }

  private:
    Result Attempt(const std::string& path, Done& done) {
        ProblemReport& report = *done.report;
        try {
            return merge_ ? Merge(path, done) : Check(path, report);
        } catch (const FirstBadValue& bad) {
            const ValueProblem& p = bad.problem;
            return {Outcome::Rejected, "rejected: line " + std::to_string(p.line) + " record " +
                                           std::to_string(p.record) + " field " +
                                           std::to_string(p.fieldOrdinal) + " \"" + p.caption +
                                           "\": " + std::string(p.rejected) + " \"" + p.rawValue + "\"" +
                                           " [" + std::string(p.code) + "]"};
        } catch (const ExtractError& e) {
            report.SetFault({e.code, e.line, e.what(), e.text, e.hint});
            return {Outcome::Rejected, "rejected: " + OneLine(e.text) + " [" + std::string(e.code) + "]"};
        } catch (const Error& e) {
            report.SetFault(
                {"cannot-open", 0, e.what(), e.what(), "check the file's name and that it may be read"});
            return {Outcome::Unreadable, OneLine(e.what())};
        }
    }

    VerifyOptions OptionsFor(ProblemReport& report) const {
        VerifyOptions options;
        options.threads = threads_;
        options.onProblem = [&report, json = json_](const ValueProblem& p) {
            if (p.error && json) report.Add(p);
            if (p.error) throw FirstBadValue{p};
            report.Add(p);
        };
        return options;
    }

    void RefuseWarnings(const ProblemReport& report, const std::string& path,
                        std::string_view command) const {
        if (strict_ && report.Warnings() != 0)
            throw ExtractError("warnings fail the " + std::string(command) + " (--strict)", path, "strict", 0,
                               {});
    }

    Result Check(const std::string& path, ProblemReport& report) {
        VerificationSession session;
        session.SetExtractFile(path);
        session.LoadExtract();
        session.Verify(OptionsFor(report));
        RefuseWarnings(report, path, "check");
        report.SetOutcome(session.FormName(), session.OutputRowCount());
        return {Outcome::Valid, "valid, " + Records(session.OutputRowCount())};
    }

    Result Merge(const std::string& path, Done& done) {
        VerificationSession session;
        session.SetExtractFile(path);
        session.LoadExtract();
        MergeOutput output(session, outputFolder_.get());
        // Into one folder, two extracts of the same name would give one output.
        const std::string name = UpperCaseAscii(FileNamePart(output.Path()));
        if (const std::string earlier = Claim(name, path); !earlier.empty())
            throw CannotCreateFile(output.Path(), "It is the output of " + earlier + ", merged before it");
        try {
            output.Verify(OptionsFor(*done.report));
            done.report->SetOutcome(session.FormName(), session.OutputRowCount());
            RefuseWarnings(*done.report, path, "merge");
            // TextDirectory is recorded once, for the last output, when all are done.
            done.instructions = output.Save(NoRegistry());
        } catch (...) {
            done.report->SetOutcome(session.FormName(), session.OutputRowCount());
            Claim(name, {});
            throw;
        }
        done.output = output.Path();
        return {Outcome::Valid, "written to " + output.Path() + ", " + Records(session.OutputRowCount())};
    }

    // Takes the output name `name` for `path`, or gives it back when `path`
    // is empty; the extract that has it already, or empty.
    std::string Claim(const std::string& name, const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock_);
        if (path.empty()) {
            written_.erase(name);
            return {};
        }
        const auto [at, added] = written_.emplace(name, path);
        return added ? std::string() : at->second;
    }

    const Arguments& args_;
    Streams& io_;
    bool merge_, json_, strict_;
    // The threads each verification takes: with several jobs, the jobs are the threads.
    size_t threads_;
    std::unique_ptr<Folder> outputFolder_;
    std::mutex lock_;
    std::map<std::string, std::string> written_;  // the outputs' names, upper-cased, and their extracts
};

// How many extracts are done at a time: --jobs N, or one per core.
size_t JobsOf(const Arguments& args) {
    const std::optional<std::string> n = args.Value(option::kJobs);
    if (!n) return std::max(1u, std::thread::hardware_concurrency());
    if (n->empty() || n->size() > 4 || n->find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(*n) == 0)
        throw UsageError("--jobs needs a number from 1, not '" + *n + "'");
    return std::stoul(*n);
}

// Runs `one` for every index below `count` on `jobs` threads, and hands
// each result to `tell` in index order, on the calling thread. Results run
// at most a few ahead of what is told, so that memory stays flat.
void InOrder(size_t count, size_t jobs, const std::function<Done(size_t)>& one,
             const std::function<void(size_t, Done&)>& tell) {
    const size_t ahead = 4 * jobs;
    std::vector<std::optional<Done>> done(count);
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0, told = 0;
    auto work = [&] {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return next == count || next < told + ahead; });
            if (next == count) return;
            const size_t i = next++;
            hold.unlock();
            Done result = one(i);
            hold.lock();
            done[i] = std::move(result);
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(jobs, count); ++t) threads.emplace_back(work);
    if (threads.empty()) {
        for (size_t i = 0; i < count; ++i) {
            Done result = one(i);
            tell(i, result);
        }
        return;
    }
    std::exception_ptr failure;
    for (; told < count; ++told) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return done[told].has_value(); });
        Done result = std::move(*done[told]);
        done[told].reset();
        changed.notify_all();
        hold.unlock();
        if (!failure) try {
                tell(told, result);
            } catch (...) {
                failure = std::current_exception();
            }
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

Registry& NoRegistry() {
    // Records nothing, for a filing product that does not run here.
    static class : public Registry {
      public:
        void SetTextDirectory(std::string_view) override {}
    } none;
    return none;
}

int RunBatch(const ExtractList& list, const Arguments& args, Streams& io, Batch batch) {
    const bool json = args.Has(option::kJson);
    if (args.Has(option::kAll)) throw UsageError("--all takes one extract; name it alone");
    const bool quiet = args.Has(option::kQuiet);
    const bool record = batch == Batch::Merge && !args.Has(option::kNoRegistry);
    const size_t jobs = JobsOf(args);
    BatchRun run(args, batch, io, jobs);
    Tally tally;
    std::string lastOutput, lastInstructions;
    const auto one = [&](size_t i) {
        const NamedExtract& named = list.extracts[i];
        if (!named.fault.empty()) {
            Done done;
            done.result = {Outcome::Unreadable, named.fault};
            done.report = std::make_unique<ProblemReport>(named.path, 0, ReportFormat::Json);
            done.report->SetFault({"cannot-open", 0, named.fault, named.fault, "check the file's name"});
            return done;
        }
        return run.One(AbsolutePath(named.path));
    };
    const auto tell = [&](size_t i, Done& done) {
        if (done.failure) std::rethrow_exception(done.failure);
        tally.Count(done.result.outcome);
        if (!done.output.empty()) lastOutput = done.output, lastInstructions = done.instructions;
        if (json) {
            done.report->WriteJson(io.out, done.valid, [&](JsonWriter& j) {
                if (batch != Batch::Merge) return;
                if (done.output.empty())
                    j.Null("output");
                else
                    j.Member("output", done.output);
                if (done.output.empty() || !record)
                    j.Null("textDirectory");
                else
                    j.Member("textDirectory", FolderPart(done.output));
            });
            return;
        }
        done.report->WriteProblems(io.err, io.errPaint);
        if (quiet && done.result.outcome == Outcome::Valid) return;
        io.outPaint.Put(io.out, Ink::Bold, list.extracts[i].path);
        io.out << ": ";
        const std::string_view line = done.result.line;
        if (done.result.outcome == Outcome::Valid) {
            io.out << line << "\n";
            return;
        }
        // "rejected" in red, or the whole reason an extract could not be read.
        const size_t word = done.result.outcome == Outcome::Rejected ? line.find(':') : line.size();
        io.outPaint.Put(io.out, Ink::Red, line.substr(0, word));
        io.out << line.substr(word) << "\n";
    };
    InOrder(list.extracts.size(), jobs, one, tell);
    int status = tally.Status();
    if (record && !lastOutput.empty()) {
        try {
            OpenUserRegistry()->SetTextDirectory(FolderPart(lastOutput));
        } catch (const RegistryError& e) {
            ReportMessage(io, e.reason.empty() ? std::string(e.what())
                                               : DisplayedMessage(e.what()) + "\r\n" + e.reason);
            status = kIoFailure;
        }
    }
    if (quiet || json) return status;
    const size_t total = list.extracts.size();
    io.out << total << (total == 1 ? " extract: " : " extracts: ") << tally.valid << " valid, "
           << tally.rejected << " rejected, " << tally.unreadable << " could not be read; " << list.skipped
           << " skipped\n";
    if (!lastInstructions.empty()) io.out << "\n" << WithNewlines(lastInstructions, "\n") << "\n";
    return status;
}

}  // namespace bq::cli
