// What bqdm extract tells about a CSV, in row order without holding it all:
// the rows left out as empty, and the problems the verification of the
// written extract found, each placed at its CSV row and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extract/csv_extract.h"
#include "platform/files.h"
#include "verify/problems.h"

namespace bq::cli {

// One thing to tell about the CSV: a value verification reported, or an empty row.
struct Finding {
    size_t row = 0;
    size_t column = 0;  // 0: the whole row
    bool rejected = false;
    std::string header;
    std::optional<ValueProblem> value;  // none: an empty row, skipped
};

// The rows a conversion left out, in order: a few in memory, the rest put
// aside in a temporary file, so that a CSV of empty rows takes little memory.
class SkippedRows {
  public:
    SkippedRows();
    ~SkippedRows();
    SkippedRows(const SkippedRows&) = delete;
    SkippedRows& operator=(const SkippedRows&) = delete;
    // Adds `row`, which comes after every row added before.
    void Add(size_t row);
    // Once every row is added: the next of them in order, none after the last.
    std::optional<size_t> Next();
    // Makes Next start again from the first row.
    void Rewind();

  private:
    std::vector<std::uint64_t> rows_;  // the last added, or the piece read back
    size_t at_ = 0;
    std::unique_ptr<SpoolFile> spool_;
    std::unique_ptr<InputFile> file_;
    std::uint64_t fileAt_ = 0;
    bool reading_ = false;
};

// Findings handed on in row order, and within a row by column, as the
// verification of the extract reports its problems record by record.
class FindingStream {
  public:
    // `extract` places a problem's field, `skipped` holds the rows left
    // out; each finding goes to `take`.
    FindingStream(const CsvExtract& extract, SkippedRows& skipped, std::function<void(const Finding&)> take);
    // A problem of the extract; they come in record order, but for a
    // warning about a whole column, which comes at the end.
    void Add(const ValueProblem& problem);
    // Hands on what is left: the last record's findings and the rows skipped after it.
    void Finish();

  private:
    // The CSV row of `record`, the empty rows before it handed on first.
    size_t RowOf(size_t record);
    void FlushRecord();
    // The finding of `problem` at `row`.
    Finding Placed(const ValueProblem& problem, size_t row) const;

    const CsvExtract& extract_;
    std::function<void(const Finding&)> take_;
    SkippedRows& skipped_;
    std::optional<size_t> nextSkipped_;
    size_t skippedBefore_ = 0;  // the skipped rows handed on so far
    size_t record_ = 0, row_ = 0;
    std::vector<Finding> recordFindings_;
    std::vector<ValueProblem> late_;  // problems of records passed already
};

}  // namespace bq::cli
