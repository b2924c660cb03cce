// bqdm check and merge: the whole conversion without windows.
#include <functional>
#include <istream>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/problem_report.h"
#include "cli/progress.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "schema/text.h"
#include "shell/messages.h"
#include "verify/merge_output.h"
#include "verify/verification_session.h"

namespace bq::cli {
namespace {

struct CheckOptions {
    std::string extract;  // "-" for standard input
    bool all = false;
    bool json = false;
    bool quiet = false;
    bool strict = false;
    std::optional<size_t> maxProblems;
};

CheckOptions ExtractOptions(const Arguments& args) {
    CheckOptions o;
    o.all = args.Has(option::kAll);
    o.json = args.Has(option::kJson);
    o.quiet = args.Has(option::kQuiet);
    o.strict = args.Has(option::kStrict);
    if (const auto n = args.Value(option::kMaxProblems)) {
        if (n->empty() || n->size() > 9 || n->find_first_not_of("0123456789") != std::string::npos)
            throw UsageError("--max-problems needs a number, not '" + *n + "'");
        o.maxProblems = std::stoul(*n);
    }
    if (args.operands.empty()) throw UsageError("which extract? give its file name");
    o.extract = args.operands[0];
    // The folder recorded for the filing product must name a real folder,
    // so a relative name is made absolute before anything else.
    if (o.extract != "-") o.extract = AbsolutePath(o.extract);
    return o;
}

// Problems shown as text unless asked otherwise; a JSON report holds them all.
constexpr size_t kShownProblems = 100;

// Verifies through `verify` with a progress bar on a terminal; throws the first Error.
void Verify(Streams& io, bool drawProgress, VerifyOptions options,
            const std::function<void(const VerifyOptions&)>& verify) {
    Progress progress(io.console.bar ? *io.console.bar : io.err,
                      drawProgress ? io.console.progressColumns : 0);
    options.progress = progress.Callback();
    verify(options);
}

// Opens the extract of `session` (standard input for "-"); false, after
// telling why, when standard input cannot be read. A file that cannot be
// opened throws a Failure with kIoFailure.
bool LoadReported(VerificationSession& session, const std::string& extract, Streams& io) {
    AsIoFailure([&] {
        if (extract != "-") {
            session.SetExtractFile(extract);
            session.LoadExtract();
            return;
        }
        // Standard input is read once, into a temporary file: the checks
        // read the extract twice, and memory stays small at any size.
        session.SetExtractFile(std::string(kStandardInput));
        session.LoadExtractFile(InputFile::Spooled(
            [&io](char* out, size_t size) {
                io.in.read(out, static_cast<std::streamsize>(size));
                return static_cast<size_t>(io.in.gcount());
            },
            std::string(kStandardInput)));
    });
    if (extract == "-" && io.in.bad()) {
        io.err << "bqdm: standard input could not be read\n";
        return false;
    }
    return true;
}

// What the verification tells `report`: every problem with --all or
// --json (without --all only the first bad value), the warnings otherwise.
VerifyOptions ReportingTo(ProblemReport& report, const CheckOptions& o) {
    VerifyOptions options;
    if (o.all || o.json)
        options.onProblem = [all = o.all, &report](const ValueProblem& p) {
            if (all || !p.error || report.Errors() == 0) report.Add(p);
        };
    else
        options.onWarning = [&report](const ValueProblem& p) { report.Add(p); };
    return options;
}

// Whether the check found the extract valid.
bool Valid(const ProblemReport& report, const CheckOptions& o) {
    return !report.HasFault() && report.Errors() == 0 && !(o.strict && report.Warnings() != 0);
}

// The check's report: the JSON document, or the problems on stderr and a
// valid extract's line on stdout.
void WriteOutcome(ProblemReport& report, const VerificationSession& session, const CheckOptions& o,
                  bool valid, Streams& io) {
    if (o.json) {
        report.WriteJson(io.out, valid);
        return;
    }
    report.WriteFault(io.err, io.errPaint);
    report.WriteProblems(io.err, io.errPaint);
    if (o.all) report.WriteSummary(io.err);
    if (o.strict && !report.HasFault() && report.Errors() == 0 && report.Warnings() != 0)
        io.err << "bqdm: warnings fail the check (--strict)\n";
    if (valid)
        io.out << session.FormName() << ": " << session.OutputRowCount()
               << (session.OutputRowCount() == 1 ? " record" : " records") << ", valid\n";
}

}  // namespace

int RunMerge(const Arguments& args, Streams& io) {
    if (const auto batch = ExtractsOfBatch(args)) return RunBatch(*batch, args, io, Batch::Merge);
    // One extract's JSON is a night run's line.
    if (args.Has(option::kJson) && !args.operands.empty() && args.operands[0] != "-")
        return RunBatch({{{args.operands[0], ""}}, 0}, args, io, Batch::Merge);
    const CheckOptions o = ExtractOptions(args);
    // The output goes next to the extract, and standard input has no folder.
    if (o.extract == "-")
        throw UsageError("merge writes next to its extract, so it needs a file name, not -");
    const std::unique_ptr<Folder> outputFolder = OutputFolder(args);
    ProblemReport report(o.extract, o.maxProblems.value_or(kShownProblems));
    VerificationSession session;
    if (!LoadReported(session, o.extract, io)) return kIoFailure;
    MergeOutput output(session, outputFolder.get());
    VerifyOptions options;
    options.onWarning = [&report](const ValueProblem& p) { report.Add(p); };
    Verify(io, !o.quiet, options, [&output](const VerifyOptions& v) { output.Verify(v); });
    report.WriteProblems(io.err, io.errPaint);
    if (o.strict && report.Warnings() != 0) {
        io.err << "bqdm: warnings fail the merge (--strict); nothing was written\n";
        return kRejected;
    }
    const bool record = !args.Has(option::kNoRegistry);
    std::string instructions = AsIoFailure([&output, record] {
        try {
            return record ? output.Save(*OpenUserRegistry()) : output.Save(NoRegistry());
        } catch (const RegistryError& e) {
            // The system's message, and below it why, where that is known.
            if (e.reason.empty()) throw;
            throw Error(DisplayedMessage(e.what()) + "\r\n" + e.reason);
        }
    });
    if (o.quiet) return kOk;
    if (io.console.outIsTerminal)
        instructions =
            ImportInstructions(BreaksShown(o.extract), session.FormName(), BreaksShown(output.Path()));
    io.out << WithNewlines(instructions, "\n") << "\n";
    return kOk;
}

namespace {

// The check of the extract `o` names, reported into `report` as `o` asks; the exit status.
int CheckInto(ProblemReport& report, VerificationSession& session, const CheckOptions& o, Streams& io) {
    int status = kOk;
    try {
        if (o.extract == "-") {
            if (!LoadReported(session, o.extract, io)) return kIoFailure;
        } else {
            session.SetExtractFile(o.extract);
            session.LoadExtract();
        }
        Verify(io, !o.json && !o.quiet, ReportingTo(report, o),
               [&session](const VerifyOptions& options) { session.Verify(options); });
    } catch (const FileError& e) {
        if (!o.json) throw;
        report.SetFault(
            {"cannot-open", 0, e.what(), e.what(), "check the file's name and that it may be read"});
        status = kIoFailure;
    } catch (const ExtractError& e) {
        // Only the first bad value or fault is wanted: the system's message alone.
        if (!o.all && !o.json) throw;
        report.SetFault({e.code, e.line, e.what(), e.text, e.hint});
    }
    if (status == kOk && !Valid(report, o)) status = kRejected;
    report.SetOutcome(session.FormName(), report.HasFault() ? 0 : session.OutputRowCount());
    return status;
}

}  // namespace

CheckedExtract CheckForJson(const std::string& extract, const Arguments& args, Streams& io) {
    CheckOptions o = ExtractOptions(args);
    o.extract = extract;
    o.json = o.quiet = true;
    o.all = false;
    CheckedExtract checked{std::make_unique<ProblemReport>(extract, 0, ReportFormat::Json)};
    VerificationSession session;
    checked.status = CheckInto(*checked.report, session, o, io);
    checked.valid = Valid(*checked.report, o);
    return checked;
}

int RunCheck(const Arguments& args, Streams& io) {
    if (const auto batch = ExtractsOfBatch(args)) return RunBatch(*batch, args, io, Batch::Check);
    const CheckOptions o = ExtractOptions(args);
    ProblemReport report(o.extract == "-" ? std::string(kStandardInput) : o.extract,
                         o.maxProblems.value_or(o.json ? 0 : kShownProblems),
                         o.json ? ReportFormat::Json : ReportFormat::Text);
    if (!o.json) report.StreamTo(io.err, io.errPaint);
    VerificationSession session;
    int status = kOk;
    try {
        status = CheckInto(report, session, o, io);
    } catch (const Failure&) {
        throw;
    } catch (const FileError&) {
        throw;
    } catch (const Error& e) {
        // The system's message alone, as ever; someone at a terminal also
        // hears where the rest is told.
        if (!io.console.errIsTerminal || o.extract == "-") throw;
        ReportMessage(io, e.what(), args.operands);
        const bool blank = o.extract.find_first_of(" \t") != std::string::npos;
        const std::string shown = BreaksShown(o.extract);
        io.err << "bqdm check --all " << (blank ? "\"" + shown + "\"" : shown)
               << " lists every problem, each with a hint\n";
        return kRejected;
    }
    WriteOutcome(report, session, o, Valid(report, o), io);
    return status;
}

}  // namespace bq::cli
