/*
 * These classes turn the problems of a verified extract into findings handed on in CSV row order.
 * SkippedRows gathers the numbers of the empty rows left out, keeping at most 65536 in memory and
 * spilling the rest to a spool file. FindingStream walks those rows alongside the problems: it
 * hands on an empty-row finding for each skipped row it passes, and it collects a record's
 * findings and sorts them by column. Every row must be added before the FindingStream is built,
 * since its constructor already calls Next. Finish must come last, because it places the problems
 * of records already passed.
 */
#include "cli/csv_findings.h"

#include <algorithm>
#include <utility>

namespace bq::cli {
namespace {

// Skipped rows kept in memory before they go to the temporary file.
constexpr size_t kKeptRows = size_t{1} << 16;

Finding EmptyRow(size_t row) {
    Finding f;
    f.row = row;
    return f;
}

}  // namespace

SkippedRows::SkippedRows() = default;
SkippedRows::~SkippedRows() = default;

// A full buffer goes to the spool as raw bytes and is cleared, so the file always holds rows
// earlier than those in memory.
void SkippedRows::Add(size_t row) {
    rows_.push_back(row);
    if (rows_.size() < kKeptRows) return;
    if (!spool_) spool_ = std::make_unique<SpoolFile>();
    spool_->Append({reinterpret_cast<const char*>(rows_.data()), rows_.size() * sizeof rows_[0]});
    rows_.clear();
}

std::optional<size_t> SkippedRows::Next() {
    // The first Next sends the rows still in memory after those in the spool and switches to
    // reading the file. Without a spool, rows_ is read in place.
    if (!reading_) {
        reading_ = true;
        if (spool_) {
            spool_->Append({reinterpret_cast<const char*>(rows_.data()), rows_.size() * sizeof rows_[0]});
            rows_.clear();
            file_ = spool_->Read("(skipped rows)");
            spool_.reset();
        }
    }
    // When the buffer runs out, the next chunk is read from fileAt_. The resize to got / 8 keeps
    // whole rows only, and a read of 0 bytes ends the rows.
    if (at_ == rows_.size() && file_) {
        rows_.resize(kKeptRows);
        const size_t got =
            file_->ReadAt(fileAt_, reinterpret_cast<char*>(rows_.data()), kKeptRows * sizeof rows_[0]);
        fileAt_ += got;
        rows_.resize(got / sizeof rows_[0]);
        at_ = 0;
    }
    if (at_ == rows_.size()) return std::nullopt;
    return static_cast<size_t>(rows_[at_++]);
}

// For a file, rows_ is emptied so that the next Next refills from offset 0, because at_ 0 then
// equals the size 0.
void SkippedRows::Rewind() {
    at_ = 0;
    if (!file_) return;
    fileAt_ = 0;
    rows_.clear();
}

FindingStream::FindingStream(const CsvExtract& extract, SkippedRows& skipped,
                             std::function<void(const Finding&)> take)
    : extract_(extract), take_(std::move(take)), skipped_(skipped), nextSkipped_(skipped.Next()) {}

// For example, take record 3 with skipped rows 2 and 4. The row starts at 4; skipped row 2 is
// handed on and the row becomes 5; skipped row 4 is handed on and the row becomes 6. Row 1 is the
// header, row 3 is record 1, row 5 is record 2 and row 6 is record 3.
size_t FindingStream::RowOf(size_t record) {
    // The header is row 1; every skipped row before a record moves it down one.
    for (;;) {
        const size_t row = record + 1 + skippedBefore_;
        if (!nextSkipped_ || *nextSkipped_ > row) return row;
        take_(EmptyRow(*nextSkipped_));
        ++skippedBefore_;
        nextSkipped_ = skipped_.Next();
    }
}

void FindingStream::Add(const ValueProblem& problem) {
    // An earlier record's row, and the skipped rows before it, have already been handed on, so its
    // problem waits in late_ for Finish.
    if (problem.record < record_) {
        late_.push_back(problem);
        return;
    }
    // The findings of the previous record go out before RowOf hands on the empty rows that precede
    // the new one.
    if (problem.record != record_) {
        FlushRecord();
        record_ = problem.record;
        row_ = RowOf(record_);
    }
    recordFindings_.push_back(Placed(problem, row_));
}

Finding FindingStream::Placed(const ValueProblem& problem, size_t row) const {
    Finding f = EmptyRow(row);
    f.value = problem;
    // A warning about a whole record points at its row.
    if (problem.fieldOrdinal != 0) {
        f.column = extract_.columns[problem.fieldOrdinal - 1];
        f.rejected = problem.error;
        f.header = extract_.headers[problem.fieldOrdinal - 1];
    }
    return f;
}

void FindingStream::FlushRecord() {
    // The sort is stable, so problems of one column keep their report order, and whole-row
    // findings (column 0) come first.
    std::stable_sort(recordFindings_.begin(), recordFindings_.end(),
                     [](const Finding& x, const Finding& y) { return x.column < y.column; });
    for (const Finding& f : recordFindings_) take_(f);
    recordFindings_.clear();
}

void FindingStream::Finish() {
    FlushRecord();
    for (; nextSkipped_; nextSkipped_ = skipped_.Next()) take_(EmptyRow(*nextSkipped_));
    // The rows of records passed already, counted again from the first skipped row.
    for (const ValueProblem& problem : late_) {
        // Each late problem rescans the skipped rows from the first, widening its row as it goes.
        // For record 2 with skipped rows 2 and 3, the rescan counts 2 (2 ≤ 3) and 3 (3 ≤ 4), which
        // gives row 5.
        skipped_.Rewind();
        size_t before = 0;
        for (std::optional<size_t> row = skipped_.Next(); row && *row <= problem.record + 1 + before;
             row = skipped_.Next())
            ++before;
        take_(Placed(problem, problem.record + 1 + before));
    }
}

}  // namespace bq::cli
