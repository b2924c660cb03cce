// bqdm extract: a spreadsheet's CSV made into a data extract, which is then
// verified with every problem reported at its CSV row and column; and the
// CSV header row that bqdm template --csv gives to start a spreadsheet from.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "cli/commands.h"
#include "cli/csv_findings.h"
#include "cli/json.h"
#include "cli/problem_report.h"
#include "extract/csv_dialect.h"
#include "extract/csv_extract.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "schema/form_catalogue.h"
#include "schema/text.h"
#include "shell/messages.h"
#include "verify/verification_session.h"

namespace bq::cli {
namespace {

struct ExtractArgs {
    std::string form, csv, output;
    std::string source;  // how the CSV is named in messages
    bool force = false, json = false;
    CsvOptions options;
};

char DelimiterNamed(std::string_view text) {
    if (text == "tab" || text == "\\t") return '\t';
    if (text.size() != 1 || text == "\"" || text == "\r" || text == "\n")
        throw UsageError("--delimiter takes one character, such as ';', or 'tab'");
    return text[0];
}

TextEncoding EncodingNamed(std::string_view text) {
    const std::string name = UpperCaseAscii(text);
    if (name == "UTF-8" || name == "UTF8") return TextEncoding::Utf8;
    if (name == "WINDOWS-1252" || name == "CP1252") return TextEncoding::Windows1252;
    throw UsageError("--encoding takes utf-8 or windows-1252");
}

// DATA.csv gives DATA.txt in the same folder.
std::string ExtractNameFor(const std::string& csv) {
    std::string name = FileNamePart(csv);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return FolderPart(csv) + name + ".txt";
}

ExtractArgs ParseArgs(const Arguments& args) {
    ExtractArgs a;
    if (!args.operands.empty()) a.form = args.operands[0];
    a.csv = args.Value(option::kFrom).value_or("");
    a.output = args.Value(option::kOutput).value_or("");
    if (const auto d = args.Value(option::kDelimiter)) a.options.delimiter = DelimiterNamed(*d);
    if (const auto e = args.Value(option::kEncoding)) a.options.encoding = EncodingNamed(*e);
    a.force = args.Has(option::kForce);
    a.json = args.Has(option::kJson);
    if (a.form.empty()) throw UsageError("which form? (see bqdm forms)");
    if (a.csv.empty()) throw UsageError("which spreadsheet? give --from DATA.csv");
    if (a.csv == "-" && a.output.empty())
        throw UsageError("an extract from standard input needs a name: give -o EXTRACT (- for stdout)");
    if (a.json && a.output == "-") throw UsageError("--json and -o - would both write to stdout");
    if (a.output.empty()) a.output = ExtractNameFor(a.csv);
    a.source = a.csv == "-" ? std::string(kStandardInput) : a.csv;
    return a;
}

constexpr std::string_view kExists = "It exists; --force replaces it";

// How the extract written to standard output is named in messages.
constexpr std::string_view kStandardOutput = "(standard output)";

// Refuses to replace a file unless told to, before any work is done; never the file being read.
void ExpectWritable(const std::string& output, bool force, const std::string& input) {
    if (!input.empty() && AbsolutePath(output) == AbsolutePath(input))
        throw CannotCreateFile(output, "It is the CSV being read; name the extract with -o");
    if (!force && RegularFileExists(output)) throw CannotCreateFile(output, kExists);
}

// Writes `bytes` to `output`, replacing a file only when forced: without
// force the file is published only under a name nobody has, in one step,
// so that of concurrent runs exactly one writes it.
void Publish(const std::string& output, std::string_view bytes, bool force) {
    try {
        WriteOptions options;
        options.existing = force ? Existing::Replace : Existing::Keep;
        WriteFileAtomically(output, bytes, options);
    } catch (const FileExists&) {
        throw CannotCreateFile(output, kExists);
    }
}

// The extract as it is made, written in large pieces. It is verified from
// the file once written; where that is no file to read back (a device, a
// pipe) it is also copied aside and verified from the copy.
class ExtractOutput {
  public:
    // To the file `path`.
    ExtractOutput(const std::string& path, const WriteOptions& options)
        : path_(path), file_(std::make_unique<OutputFile>(path, options)) {
        if (EntryExists(path) && !RegularFileExists(path)) copy_ = std::make_unique<SpoolFile>();
        pending_.reserve(kPiece);
    }
    // To standard output.
    explicit ExtractOutput(std::ostream& out) : out_(&out), copy_(std::make_unique<SpoolFile>()) {
        pending_.reserve(kPiece);
    }

    void Write(std::string_view bytes) {
        pending_ += bytes;
        if (pending_.size() >= kPiece) Flush();
    }

    // Writes what is still pending; the extract is then whole, to be verified.
    void Flush() {
        if (out_)
            out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        else
            file_->Write(pending_);
        if (copy_) copy_->Append(pending_);
        pending_.clear();
    }

    // Puts the file in place; standard output has had every byte already.
    void Commit() {
        Flush();
        if (out_) {
            out_->flush();
            return;
        }
        try {
            file_->Commit();
        } catch (const FileExists&) {
            throw CannotCreateFile(path_, kExists);
        }
    }

    // Gives `session` the extract as written, before it takes its name.
    void LoadInto(VerificationSession& session) {
        session.SetExtractFile(out_ ? std::string(kStandardOutput) : AbsolutePath(path_));
        std::unique_ptr<InputFile> written =
            copy_ ? copy_->Read(session.ExtractFile()) : file_->ReadBack(session.ExtractFile());
        session.LoadExtractFile(std::move(written));
    }

    // Whether the bytes went to standard output as they were made.
    bool ToStandardOutput() const { return out_ != nullptr; }

  private:
    static constexpr size_t kPiece = size_t{1} << 20;

    std::string path_;
    std::unique_ptr<OutputFile> file_;
    std::ostream* out_ = nullptr;
    std::unique_ptr<SpoolFile> copy_;
    std::string pending_;
};

// The code of an empty row skipped, and of a CSV rejected whole.
constexpr std::string_view kEmptyRow = "empty-row", kCsvRejected = "csv-rejected";

std::string ProblemText(const Finding& f) {
    if (!f.value) return "empty row, skipped";
    const ValueProblem& p = *f.value;
    if (f.rejected) return MapsText(p);
    return p.remark + (p.rawValue.empty() ? "" : " \"" + p.rawValue + "\"");
}

// DATA.csv:ROW:COLUMN "Header": problem, as a compiler names a place: the
// place in bold, a rejection in red, "warning" in yellow.
void WriteFinding(std::ostream& out, const Painter& paint, std::string_view csv, const Finding& f) {
    std::string place = std::string(csv) + ":" + std::to_string(f.row);
    if (f.column != 0) place.append(":").append(std::to_string(f.column));
    paint.Put(out, Ink::Bold, place);
    if (f.column != 0) out << " \"" << f.header << '"';
    out << ": ";
    if (f.rejected) {
        paint.Put(out, Ink::Red, ProblemText(f));
    } else {
        paint.Put(out, Ink::Yellow, "warning");
        out << ": " << ProblemText(f);
    }
    if (f.value) {
        out << " [" << f.value->code << "]";
        if (!f.value->hint.empty()) out << "\n    " << f.value->hint;
    }
    out << "\n";
}

// A finding as an element of the JSON's errors or warnings: a problem as
// check --json writes it, then its place in the CSV.
std::string FindingObject(const Finding& f, std::string_view extract) {
    std::ostringstream text;
    JsonWriter json(text);
    json.BeginObject();
    if (f.value) {
        json.Member("line", f.value->line);
        WriteProblemMembers(json, *f.value, extract);
    } else {
        for (std::string_view name : {"line", "record", "field", "fieldIndex", "caption", "value"})
            json.Null(name);
        json.Member("code", kEmptyRow);
        json.Member("message", ProblemText(f));
        json.Member("hint", "");
    }
    json.Member("csvRow", f.row);
    if (f.column != 0) {
        json.Member("csvColumn", f.column);
        json.Member("header", f.header);
    } else {
        json.Null("csvColumn");
        json.Null("header");
    }
    json.EndObject();
    return text.str();
}

// Whether the extract was written.
enum class Written { No, Yes };

// What bqdm extract found, told as text as it is found, or gathered for one JSON document.
class Report {
  public:
    Report(const ExtractArgs& a, Streams& io) : a_(a), io_(io), extract_(AbsolutePath(a.output)) {}

    void Add(const Finding& f) {
        if (f.rejected) ++rejected_;
        ++counts_[f.value ? f.value->code : kEmptyRow];
        if (!a_.json)
            WriteFinding(io_.err, io_.errPaint, a_.source, f);
        else
            (f.rejected ? errors_ : warnings_).Add(FindingObject(f, extract_));
    }
    bool Valid() const { return fatal_.empty() && rejected_ == 0; }
    void SetFatal(std::string message) { fatal_ = std::move(message); }

    // The end of the report: the JSON document, or the fatal message and the counts.
    // The delimiter and encoding the CSV was read with.
    void SetDialect(char delimiter, std::string_view encoding) {
        delimiter_ = delimiter;
        encoding_ = encoding;
    }

    void Finish(int form, Written written, size_t records) {
        if (a_.json)
            WriteJson(form, written, records);
        else
            WriteText(form, written, records);
    }

  private:
    // The document check --json writes, each problem placed in the CSV, and what became of the CSV.
    void WriteJson(int form, Written written, size_t records) {
        JsonWriter json(io_.out);
        json.BeginObject();
        json.Member("schema", size_t{1});
        json.Member("extract", a_.output);
        json.Member("form", FormNames[static_cast<size_t>(form)]);
        json.Member("records", records);
        json.Member("valid", Valid());
        for (const bool errors : {true, false}) {
            json.BeginArray(errors ? "errors" : "warnings");
            if (errors && !fatal_.empty()) {
                // The CSV rejected whole: its message names the place.
                json.BeginObject();
                for (std::string_view name : {"line", "record", "field", "fieldIndex", "caption", "value"})
                    json.Null(name);
                json.Member("code", kCsvRejected);
                json.Member("message", DisplayedMessage(fatal_));
                json.Member("hint", "");
                for (std::string_view name : {"csvRow", "csvColumn", "header"}) json.Null(name);
                json.EndObject();
            }
            RenderedList& rendered = errors ? errors_ : warnings_;
            if (!rendered.Empty()) {
                json.BeginRendered();
                rendered.WriteTo(io_.out);
            }
            json.EndArray();
        }
        json.BeginObject("counts");
        if (!fatal_.empty()) json.Member(kCsvRejected, size_t{1});
        for (const auto& [code, count] : counts_) json.Member(code, count);
        json.EndObject();
        json.Member("csv", a_.source);
        json.Member("written", written == Written::Yes);
        if (delimiter_ != 0) {
            json.Member("delimiter", std::string_view(&delimiter_, 1));
            json.Member("encoding", encoding_);
        } else {
            json.Null("delimiter");
            json.Null("encoding");
        }
        json.EndObject();
        io_.out << "\n";
    }

    void WriteText(int form, Written written, size_t records) {
        if (!fatal_.empty()) ReportMessage(io_, fatal_);
        if (rejected_ != 0)
            io_.err << rejected_ << (rejected_ == 1 ? " bad value" : " bad values") << " in " << a_.source
                    << "\n";
        // With the extract on stdout, what is told of it goes to stderr.
        std::ostream& out = a_.output == "-" ? io_.err : io_.out;
        out << FormNames[static_cast<size_t>(form)] << ": " << records
            << (records == 1 ? " record" : " records")
            << (written == Written::Yes ? " written to " : ", not written to ")
            << (a_.output == "-" ? "stdout" : a_.output)
            << (written == Written::No ? " for its bad values"
                : Valid()              ? ", valid"
                                       : "")
            << " (" << DelimiterName(delimiter_) << "-separated, " << encoding_ << ")\n";
    }

    const ExtractArgs& a_;
    Streams& io_;
    std::string extract_;
    size_t rejected_ = 0;
    std::string fatal_;
    RenderedList errors_{","}, warnings_{","};
    std::map<std::string_view, size_t> counts_;  // the findings per code
    char delimiter_ = 0;                         // 0: the CSV was rejected before it was read
    std::string_view encoding_;
};

// Verifies the extract written, every problem it has placed in the CSV.
void CheckWritten(ExtractOutput& output, const CsvExtract& extract, SkippedRows& skipped, Report& report) {
    VerificationSession session;
    output.LoadInto(session);
    FindingStream findings(extract, skipped, [&](const Finding& f) { report.Add(f); });
    VerifyOptions options;
    options.onProblem = [&](const ValueProblem& p) { findings.Add(p); };
    try {
        session.Verify(options);
    } catch (const Error& e) {
        findings.Finish();
        report.SetFatal(e.what());
        return;
    }
    findings.Finish();
}

}  // namespace

int RunExtract(const Arguments& args, Streams& io) {
    const ExtractArgs a = ParseArgs(args);
    const int form = VisibleFormNamed(a.form);
    std::unique_ptr<Folder> folder;
    std::unique_ptr<InputFile> csv;
    std::unique_ptr<ExtractOutput> output;
    AsIoFailure([&] {
        WriteOptions options;
        options.existing = a.force ? Existing::Replace : Existing::Keep;
        if (a.csv == "-") {
            csv = InputFile::Spooled(
                [&io](char* out, size_t size) {
                    io.in.read(out, static_cast<std::streamsize>(size));
                    return static_cast<size_t>(io.in.gcount());
                },
                std::string(kStandardInput));
            if (io.in.bad()) throw Error("bqdm: standard input could not be read");
        } else {
            if (a.output != "-") ExpectWritable(a.output, a.force, a.csv);
            folder = std::make_unique<Folder>(a.csv);
            csv = std::make_unique<InputFile>(a.csv, folder.get());
            // The extract holds what the CSV holds, so it is never more open.
            options.newFileMode = FileMode(*folder, a.csv);
        }
        if (a.output == "-") {
            output = std::make_unique<ExtractOutput>(io.out);
            return;
        }
        if (a.csv == "-") ExpectWritable(a.output, a.force, "");
        output = std::make_unique<ExtractOutput>(a.output, options);
    });
    Report report(a, io);
    SkippedRows skipped;
    CsvExtract extract;
    // A file that cannot be read or written fails the run as such; only the CSV's content is a rejection.
    const ReadBytesAt read = [&csv](std::uint64_t at, char* out, size_t size) {
        return AsIoFailure([&] { return csv->ReadAt(at, out, size); });
    };
    const CsvSinks sinks{
        .bytes = [&output](std::string_view bytes) { AsIoFailure([&] { output->Write(bytes); }); },
        .skipped = [&skipped](size_t row) { AsIoFailure([&] { skipped.Add(row); }); }};
    try {
        extract = ExtractFromCsv(read, form, a.source, a.options, sinks);
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        if (!a.json) throw;
        report.SetFatal(e.what());
        report.Finish(form, Written::No, 0);
        return kRejected;
    }
    csv.reset();
    report.SetDialect(extract.delimiter, extract.encoding);
    AsIoFailure([&] { output->Flush(); });
    CheckWritten(*output, extract, skipped, report);
    // An extract with bad values is not written: the rerun after the fix needs no --force.
    const bool written = report.Valid() || output->ToStandardOutput();
    if (written) AsIoFailure([&] { output->Commit(); });
    report.Finish(form, written ? Written::Yes : Written::No, extract.records);
    return report.Valid() ? kOk : kRejected;
}

void SaveFile(const std::string& output, std::string_view bytes, bool force) {
    AsIoFailure([&] {
        ExpectWritable(output, force, "");
        Publish(output, bytes, force);
    });
}

int SaveCsvTemplate(int formIndex, const std::vector<bool>& ticks, const std::string& output, bool force,
                    Streams& io) {
    const std::string row = CsvHeaderRow(formIndex, ticks);
    if (output.empty() || output == "-") {
        io.out << row.substr(0, row.size() - 2) << "\n";
        return kOk;
    }
    SaveFile(output, row, force);
    return kOk;
}

}  // namespace bq::cli
