// A spreadsheet's CSV as a data extract. The first row names the columns,
// each by a field's caption (ignoring letter case and runs of blanks) or by
// "#" and the field index; every later row is one record. The extract
// supplies the named fields, in field-index order like the template.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extract_reader.h"
#include "extract/text_encoding.h"

namespace bq {

struct CsvOptions {
    std::optional<char> delimiter;         // told from the header row when not given
    std::optional<TextEncoding> encoding;  // told from the bytes when not given
};

// The extract made from a CSV, but for its bytes: the way back from its
// values to the CSV's columns.
struct CsvExtract {
    std::vector<size_t> columns;       // the CSV column of each supplied field, in field-index order
    std::vector<std::string> headers;  // the header of each of those columns, trimmed, in Windows-1252
    size_t records = 0;
    char delimiter = ',';       // the one used
    std::string_view encoding;  // the file's: "UTF-8", "Windows-1252", "UTF-16LE" or "UTF-16BE"
};

// Where a conversion's results go as they are made, so that a CSV of any
// size is converted in little memory.
struct CsvSinks {
    std::function<void(std::string_view)> bytes;  // the extract: Windows-1252, CR LF line breaks
    std::function<void(size_t row)> skipped;      // each row (from 1) left out for being empty
};

// The extract of form `formIndex` from the CSV `read` gives, its bytes
// handed to `sinks` as they are made. Throws Error
// "<source>:<row>:<column> ...: <fault>" at the first header that names no
// field or a field already named, value in a column without a header,
// character Windows-1252 cannot hold, value holding a line break or equal
// to a data marker, or fault of the CSV's own syntax; what was handed on
// before is then no extract.
CsvExtract ExtractFromCsv(const ReadBytesAt& read, int formIndex, std::string_view source,
                          const CsvOptions& options, const CsvSinks& sinks);

// The index of the field of form `formIndex` whose caption `text` is, as a
// header names it (letter case and runs of blanks aside); -1 when none is.
int FieldOfCaption(int formIndex, std::string_view text);

// The first row of a spreadsheet for form `formIndex`: the captions of the
// ticked fields in field-index order, as CSV ended by CR LF.
std::string CsvHeaderRow(int formIndex, const std::vector<bool>& ticked);

}  // namespace bq
