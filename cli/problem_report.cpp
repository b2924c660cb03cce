/*
 * Collects the problems found in one extract and writes them as text lines or as one JSON
 * document. Add counts every problem by kind, by code and by field, then either writes it at once
 * to a live stream, renders it into a RenderedList that spills into a spool file past 1 MiB, or
 * keeps it as a value while fewer than keep_ are kept. Afterwards WriteProblems and WriteFault
 * give the text, WriteSummary the counts, and WriteJson the document, all from that shared state.
 * RenderedList::WriteTo gives up its spool file as it copies it, so each list is written out by
 * only one of them.
 */
#include "cli/problem_report.h"

#include <sstream>

#include "cli/json.h"
#include "schema/text.h"
#include "shell/messages.h"

namespace bq::cli {
namespace {

// Values longer than this are cut in text lines, so one huge value cannot flood a terminal.
constexpr size_t kShownValue = 60;

std::string Shown(std::string_view value) {
    // Cut by bytes: a 100-byte value is shown as its first 60 bytes plus "...", 63 in all.
    if (value.size() <= kShownValue) return std::string(value);
    return std::string(value.substr(0, kShownValue)) + "...";
}

// What is wrong: "invalid TIN", or what a warning tells.
std::string_view ProblemText(const ValueProblem& p) { return p.error ? p.rejected : p.remark; }

// Rendered problems beyond this many bytes go to the temporary file.
constexpr size_t kPendingBytes = size_t{1} << 20;

// "EXTRACT:LINE: " or "EXTRACT: ", the place a line tells of, in bold.
void WritePlace(std::ostream& out, const Painter& paint, std::string_view extract, size_t line) {
    paint.Put(out, Ink::Bold,
              line ? std::string(extract) + ':' + std::to_string(line) : std::string(extract));
    out << ": ";
}

// "error" in red or "warning" in yellow.
void WriteKind(std::ostream& out, const Painter& paint, bool error) {
    paint.Put(out, error ? Ink::Red : Ink::Yellow, error ? "error" : "warning");
}

// A problem's lines: where, what and the hint.
void WriteLines(std::ostream& out, const Painter& paint, std::string_view extract, const ValueProblem& p) {
    WritePlace(out, paint, extract, p.line);
    WriteKind(out, paint, p.error);
    out << ": record " << p.record;
    // A fieldOrdinal of 0 marks a problem with the whole record, so no field part is written.
    if (p.fieldOrdinal) out << " field " << p.fieldOrdinal << " \"" << p.caption << '"';
    out << ": " << ProblemText(p);
    // An error always quotes its value, so a rejected empty value shows as ""; a warning shows a
    // value only when there is one.
    if (!p.rawValue.empty() || p.error) out << " \"" << Shown(p.rawValue) << '"';
    out << " [" << p.code << "]\n";
    if (!p.hint.empty()) out << "    " << p.hint << "\n";
}

// A problem's JSON object.
void WriteObject(JsonWriter& json, std::string_view extract, const ValueProblem& p) {
    json.BeginObject();
    json.Member("line", p.line);
    // WriteProblemMembers adds every member but the line.
    WriteProblemMembers(json, p, extract);
    json.EndObject();
}

}  // namespace

void RenderedList::Add(std::string_view element) {
    // The separator goes before every element but the first, so the pieces, written out in order,
    // read "a,b,c" however they were split between the spool file and memory.
    if (count_++ > 0) pending_ += separator_;
    pending_ += element;
    // Memory holds one batch of under 1 MiB plus the latest element; a full batch is appended to
    // the spool file, created on first need, and the batch is cleared.
    if (pending_.size() < kPendingBytes) return;
    if (!spool_) spool_ = std::make_unique<SpoolFile>();
    spool_->Append(pending_);
    pending_.clear();
}

void RenderedList::WriteTo(std::ostream& out) {
    // The spool file holds the older elements, so it is copied first, in 64 KiB pieces, until
    // ReadAt returns 0; the pending elements follow.
    if (spool_) {
        const std::unique_ptr<InputFile> file = spool_->Read("(report)");
        // Released only after Read has opened the file that is copied below.
        spool_.reset();
        constexpr size_t kPiece = size_t{1} << 16;
        const std::unique_ptr<char[]> piece(new char[kPiece]);
        for (std::uint64_t at = 0;;) {
            const size_t got = file->ReadAt(at, piece.get(), kPiece);
            if (got == 0) break;
            out.write(piece.get(), static_cast<std::streamsize>(got));
            at += got;
        }
    }
    out << pending_;
}

void ProblemReport::Render(const ValueProblem& p) {
    std::ostringstream text;
    if (format_ == ReportFormat::Text) {
        // Stored without paint, since the lines are written later and possibly not to a terminal.
        WriteLines(text, {}, extract_, p);
        lines_.Add(text.str());
        return;
    }
    JsonWriter json(text);
    WriteObject(json, extract_, p);
    (p.error ? errors_ : warnings_).Add(text.str());
}

void ProblemReport::Add(const ValueProblem& problem) {
    // Every problem is counted, whatever keep_ is, so the summary and the counts always cover all
    // of them.
    ++(problem.error ? errorCount_ : warningCount_);
    ++perCode_[problem.code];
    auto& field = perField_[problem.fieldIndex];
    ++(problem.error ? field.first : field.second);
    // The first caption seen for a field index is the one reported for it.
    if (!captions_.count(problem.fieldIndex)) captions_.emplace(problem.fieldIndex, problem.caption);
    // With keep_ 0, text goes straight to the live stream, painted, when there is one, and is
    // otherwise rendered and set aside; with keep_ above 0, the first keep_ problems are kept as
    // values and the rest are only counted.
    if (keep_ == 0 && live_ && format_ == ReportFormat::Text)
        WriteLines(*live_, livePaint_, extract_, problem);
    else if (keep_ == 0)
        Render(problem);
    else if (kept_.size() < keep_)
        kept_.push_back(problem);
}

void ProblemReport::WriteProblems(std::ostream& out, const Painter& paint) {
    for (const ValueProblem& p : kept_) WriteLines(out, paint, extract_, p);
    lines_.WriteTo(out);
    // With keep 10 and 25 errors and 3 warnings, 18 are left out and the per-field counts follow.
    const size_t left = keep_ == 0 ? 0 : errorCount_ + warningCount_ - kept_.size();
    if (left == 0) return;
    out << "and " << left << " more; per field:\n";
    for (const auto& [index, counts] : perField_) {
        out << "  ";
        // A negative index collects problems that are not tied to a field.
        if (index < 0)
            out << "whole records";
        else
            out << "field index " << index << " \"" << captions_.at(index) << '"';
        out << ": " << counts.first << (counts.first == 1 ? " error, " : " errors, ") << counts.second
            << (counts.second == 1 ? " warning\n" : " warnings\n");
    }
}

void ProblemReport::WriteFault(std::ostream& out, const Painter& paint) const {
    if (!fault_) return;
    WritePlace(out, paint, extract_, fault_->line);
    // The system's message on one line: its breaks add nothing here.
    const std::string_view whole = fault_->text;
    std::string message;
    // Each run of CR and LF becomes a single space, so "a\r\nb" is written "a b".
    for (size_t i = 0; i < whole.size(); ++i) {
        const bool isBreak = whole[i] == '\r' || whole[i] == '\n';
        if (!isBreak)
            message += whole[i];
        else if (i == 0 || (whole[i - 1] != '\r' && whole[i - 1] != '\n'))
            message += ' ';
    }
    WriteKind(out, paint, true);
    out << ": " << message << " [" << fault_->code << "]\n";
    if (!fault_->hint.empty()) out << "    " << fault_->hint << "\n";
}

void ProblemReport::WriteSummary(std::ostream& out) const {
    // A fault counts as one more error, under its own code, before the per-code lines, which a map
    // keeps sorted by code.
    const size_t errors = errorCount_ + (fault_ ? 1 : 0);
    out << errors << (errors == 1 ? " error, " : " errors, ") << warningCount_
        << (warningCount_ == 1 ? " warning" : " warnings") << " in " << extract_ << "\n";
    if (fault_) out << "  " << fault_->code << ": 1\n";
    for (const auto& [code, count] : perCode_) out << "  " << code << ": " << count << "\n";
}

void ProblemReport::WriteJson(std::ostream& out, bool valid, const std::function<void(JsonWriter&)>& more) {
    JsonWriter json(out);
    json.BeginObject();
    json.Member("schema", size_t{1});
    json.Member("extract", extract_);
    json.Member("form", form_);
    json.Member("records", records_);
    json.Member("valid", valid);
    json.BeginArray("errors");
    // The fault goes first in "errors", with null for the members it has no value for, so each
    // element has the same members.
    if (fault_) {
        json.BeginObject();
        if (fault_->line)
            json.Member("line", fault_->line);
        else
            json.Null("line");
        for (std::string_view name : {"record", "field", "fieldIndex", "caption", "value"}) json.Null(name);
        json.Member("code", fault_->code);
        json.Member("message", DisplayedMessage(fault_->message));
        json.Member("hint", fault_->hint);
        json.EndObject();
    }
    // The pass for errors closes "errors", then the pass for warnings opens and closes "warnings";
    // kept problems come first, then the rendered ones, already JSON and comma-separated, copied
    // to `out` as bytes after BeginRendered.
    for (const bool errors : {true, false}) {
        if (!errors) json.BeginArray("warnings");
        for (const ValueProblem& p : kept_)
            if (p.error == errors) WriteObject(json, extract_, p);
        RenderedList& rendered = errors ? errors_ : warnings_;
        if (!rendered.Empty()) {
            json.BeginRendered();
            rendered.WriteTo(out);
        }
        json.EndArray();
    }
    json.BeginObject("counts");
    // The fault's code is counted here too, as in WriteSummary.
    if (fault_) json.Member(fault_->code, size_t{1});
    for (const auto& [code, count] : perCode_) json.Member(code, count);
    json.EndObject();
    if (more) more(json);
    json.EndObject();
    // The newline ends the document's line, so several reports form JSON Lines.
    out << "\n";
}

}  // namespace bq::cli
