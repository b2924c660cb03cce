/*
 * Turns a spreadsheet's CSV, whose first row names fields of a form, into an extract that is
 * streamed through the sinks. ExtractFromCsv first settles the encoding, delimiter and row bytes
 * with ReadCsvLayout, then takes records one at a time from ForEachCsvRecord. The first record
 * builds a Header, which maps each column to a field index, fixes which fields the extract
 * supplies, and is followed by the form line, key line and begin marker. Each later non-empty row
 * becomes one line per supplied field, in field-index order; the end marker follows the last row.
 * Any fault throws an Error placed as source:row:column, leaving what was already handed on
 * incomplete.
 */
#include "extract/csv_extract.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "extract/csv_dialect.h"
#include "extract/csv_reader.h"
#include "extract/extract_format.h"
#include "platform/error.h"
#include "schema/form_catalogue.h"
#include "schema/form_fields.h"
#include "schema/text.h"

namespace bq {
namespace {

// How many captions a header that names no field is offered.
constexpr size_t kClosestCaptions = 3;
// Headers are compared for closeness on this many characters at most, so
// no distance reaches it.
constexpr size_t kComparedLength = 100;

// A header or caption as headers are compared: lower case, without leading
// and trailing blanks, each run of blanks inside one blank.
std::string HeaderKey(std::string_view text) {
    // Because Trim has already removed the edges, a blank only ever adds one space before the next
    // non-blank character, so "  Date \t of Birth " becomes "date of birth" and no trailing space
    // can appear.
    std::string key;
    bool blank = false;
    for (char c : Trim(text)) {
        if (IsTrimmable(c)) {
            blank = true;
            continue;
        }
        if (blank) key += ' ';
        blank = false;
        key += ToLowerAscii(c);
    }
    return key;
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) about a literal
// put before a string.
// A NUL byte is shown as \0: a message is a C string where it is shown,
// and would end there.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    for (const char c : text) {
        if (c == '\0')
            quoted += "\\0";
        else
            quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Rows and columns count from 1, as the CSV reader counts them: At("a.csv", 3, 2) gives
// "a.csv:3:2".
std::string At(std::string_view source, size_t row, size_t column) {
    return std::string(source) + ":" + std::to_string(row) + ":" + std::to_string(column);
}

// The columns of the header row and the fields they name.
class Header {
  public:
    // captions_[f] and keys_[f] belong to field f. columnOf holds each field's column counted from
    // 1, with 0 meaning not yet named, which is why c + 1 is stored.
    Header(int formIndex, std::string_view source, TextEncoding encoding, const CsvRecord& row)
        : formIndex_(formIndex), source_(source) {
        std::vector<FieldDescriptor> fields;
        GetFormFields(formIndex, fields);
        for (const FieldDescriptor& d : fields) {
            captions_.emplace_back(CaptionOf(d));
            keys_.push_back(HeaderKey(CaptionOf(d)));
        }
        // Every column starts as naming no field; a blank header leaves it at -1, and a later row
        // must then hold no value in that column.
        columnField_.assign(row.size(), -1);
        std::vector<size_t> columnOf(captions_.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) {
            // The conversion is given the header's own position, so a character it cannot carry is
            // reported at row 1, column c + 1.
            const std::string text(Trim(ToWindows1252(row[c].value, encoding, At(source, 1, c + 1))));
            headers_.push_back(text);
            if (text.empty()) continue;
            const int field = FieldNamed(c + 1, text);
            // A field may be named only once: if columns 2 and 5 both read "Name", the error is
            // raised at column 5 and says the field is already column 2.
            if (columnOf[static_cast<size_t>(field)] != 0)
                throw Error(At(source, 1, c + 1) + " " + Quoted(text) + ": the field " +
                            Quoted(captions_[static_cast<size_t>(field)]) + " is already column " +
                            std::to_string(columnOf[static_cast<size_t>(field)]));
            columnOf[static_cast<size_t>(field)] = c + 1;
            columnField_[c] = field;
        }
        // This walks fields, not columns, so the order is field order: with field 0 in column 3
        // and field 1 in column 1, the result is {3, 1}.
        for (size_t f = 0; f < columnOf.size(); ++f)
            if (columnOf[f] != 0) fieldColumns_.push_back(columnOf[f]);
        if (fieldColumns_.empty())
            throw Error(std::string(source) + ":1: the first row names no field of " +
                        std::string(FormNames[static_cast<size_t>(formIndex)]) +
                        "; it must hold the fields' captions");
    }

    // The CSV column of each named field, in field-index order.
    const std::vector<size_t>& FieldColumns() const { return fieldColumns_; }
    const std::string& Text(size_t column) const { return headers_[column - 1]; }
    // True when column `column` (from 1) names a field.
    bool Names(size_t column) const { return column <= columnField_.size() && columnField_[column - 1] >= 0; }
    // One flag per field, true for each field a column names; ExtractFromCsv turns these into the
    // key line.
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks(captions_.size(), false);
        for (int field : columnField_)
            if (field >= 0) ticks[static_cast<size_t>(field)] = true;
        return ticks;
    }

  private:
    // "#12" on a form with 40 captions gives field 12. Capping the digits at three keeps
    // std::stoul within range, so "#1234" is always rejected. A lone "#" is matched as a caption
    // instead.
    int FieldNamed(size_t column, const std::string& text) const {
        const std::string_view form = FormNames[static_cast<size_t>(formIndex_)];
        if (text.size() > 1 && text[0] == '#' && IsAllDigits(text.substr(1))) {
            const std::string digits = text.substr(1);
            if (digits.size() <= 3 && std::stoul(digits) < captions_.size()) return std::stoi(digits);
            throw Error(At(source_, 1, column) + " " + Quoted(text) + ": " + std::string(form) +
                        " has the field indexes #0 to #" + std::to_string(captions_.size() - 1));
        }
        // When no caption key matches, the error names the closest captions.
        const std::string key = HeaderKey(text);
        for (size_t f = 0; f < keys_.size(); ++f)
            if (keys_[f] == key) return static_cast<int>(f);
        throw Error(At(source_, 1, column) + " " + Quoted(text) + ": no field of " + std::string(form) +
                    " has this caption; the closest are " + ClosestCaptions(key));
    }

    std::string ClosestCaptions(const std::string& key) const {
        // A caption holding the header, as a shortened header is, comes
        // first; then the fewest edits.
        std::vector<size_t> distance(keys_.size()), order(keys_.size());
        // Adding kComparedLength to every caption that lacks the whole key ranks all captions
        // containing it ahead of all others. The stable sort keeps field order among equal
        // distances.
        for (size_t f = 0; f < keys_.size(); ++f)
            distance[f] = EditDistance(std::string_view(key).substr(0, kComparedLength), keys_[f]) +
                          (keys_[f].find(key) == std::string::npos ? kComparedLength : 0);
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return distance[a] < distance[b]; });
        // At most kClosestCaptions are kept, and fewer when the form has fewer fields.
        order.resize(std::min(order.size(), kClosestCaptions));
        std::string list;
        // Three captions are joined as "A", "B" and "C"; two as "A" and "B".
        for (size_t i = 0; i < order.size(); ++i)
            list += (i == 0 ? "" : i + 1 == order.size() ? " and " : ", ") + Quoted(captions_[order[i]]);
        return list;
    }

    int formIndex_;
    std::string_view source_;
    std::vector<std::string> captions_, keys_, headers_;
    std::vector<int> columnField_;  // the field each column names, or -1
    std::vector<size_t> fieldColumns_;
};

// A row such as ",, ," counts as empty, and so does a lone line break, which the reader gives as
// one empty field.
bool IsEmptyRow(const CsvRecord& row) {
    return std::all_of(row.begin(), row.end(), [](const CsvField& f) { return Trim(f.value).empty(); });
}

// `value` as an extract line; throws where the extract cannot carry it.
std::string_view CarriedValue(std::string_view value, const std::string& where) {
    // Each value becomes one extract line. A line break would split it, a NUL would end the text,
    // and a value equal to a marker would open or close the data area. The returned view points
    // into `value`, so the caller must use it while `value` is alive.
    const std::string_view line = Trim(value);
    if (std::any_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }))
        throw Error(where + ": a value cannot hold a line break");
    if (line.find('\0') != std::string_view::npos) throw Error(where + ": a value cannot hold a NUL byte");
    if (EqualsIgnoringCase(line, kBeginDataMarker) || EqualsIgnoringCase(line, kEndDataMarker))
        throw Error(where + ": a value cannot be " + Quoted(line) +
                    ", which an extract takes for its marker");
    return line;
}

}  // namespace

// Uses the same caption matching as Header, but gives -1 instead of throwing, and the "#" index
// form is not accepted.
int FieldOfCaption(int formIndex, std::string_view text) {
    std::vector<FieldDescriptor> fields;
    GetFormFields(formIndex, fields);
    const std::string key = HeaderKey(text);
    for (size_t f = 0; f < fields.size(); ++f)
        if (HeaderKey(CaptionOf(fields[f])) == key) return static_cast<int>(f);
    return -1;
}

CsvExtract ExtractFromCsv(const ReadBytesAt& read, int formIndex, std::string_view source,
                          const CsvOptions& options, const CsvSinks& sinks) {
    const CsvLayout layout = ReadCsvLayout(read, formIndex, options.delimiter, options.encoding);
    const TextEncoding encoding = layout.encoding;
    const ReadBytesAt& csv = layout.rows;
    // Any accepts CR LF, LF or CR, and makes the last break optional, as spreadsheets write files.
    const CsvDialect dialect{layout.delimiter, CsvBreaks::Any};
    // Only an encoding found from the bytes is questioned. An encoding the caller gives is taken
    // as it stands, so UTF-8-looking values then pass.
    const bool mixable = encoding == TextEncoding::Windows1252 && !options.encoding;
    CsvExtract extract;
    extract.delimiter = layout.delimiter;
    extract.encoding = layout.encodingName;
    std::optional<Header> header;
    // Reused for every row so that its capacity carries over from row to row.
    std::string record;
    size_t r = 0;  // the row being read, from 1
    ForEachCsvRecord(csv, dialect, source, [&](const CsvRecord& row) {
        // Row 1 is the header. Its three CR LF lines are handed on before any data, so they reach
        // the sink even if a later row throws.
        if (++r == 1) {
            header.emplace(formIndex, source, encoding, row);
            extract.columns = header->FieldColumns();
            for (size_t column : extract.columns) extract.headers.push_back(header->Text(column));
            sinks.bytes(FormLine(FormNames[static_cast<size_t>(formIndex)]) + "\r\n" +
                        KeyLine(FlagsOf(header->Ticks())) + "\r\n" + std::string(kBeginDataMarker) + "\r\n");
            return;
        }
        // An empty row is reported by its row number and is not counted as a record.
        if (IsEmptyRow(row)) {
            sinks.skipped(r);
            return;
        }
        // The check covers every cell, including cells past the end of the header row.
        for (size_t c = 0; c < row.size(); ++c)
            if (!header->Names(c + 1) && !Trim(row[c].value).empty())
                throw Error(At(source, r, c + 1) + ": this column has no header, yet it holds a value");
        record.clear();
        for (size_t f = 0; f < extract.columns.size(); ++f) {
            const size_t column = extract.columns[f];
            const std::string where = At(source, r, column) + " " + Quoted(extract.headers[f]);
            // A row shorter than the header gives empty values for the missing columns: with a
            // header of 5 columns, a row of 3 fields gives empty values for columns 4 and 5.
            const std::string value =
                column <= row.size() ? ToWindows1252(row[column - 1].value, encoding, where) : std::string();
            // Told to be Windows-1252 by its other bytes, the file cannot hold UTF-8 too: it would land
            // garbled.
            if (mixable && LooksLikeUtf8(value))
                throw Error(where +
                            ": this value is UTF-8, though other bytes of the file are not; save the "
                            "whole file in one encoding, UTF-8 or Windows-1252");
            record += CarriedValue(value, where);
            record += "\r\n";
        }
        sinks.bytes(record);
        ++extract.records;
    });
    // The callback never ran, so there was no record, not even a header.
    if (!header)
        throw Error(std::string(source) + ": the file is empty; its first row must name the columns");
    // The end marker is written only once every row has passed; after a throw it never appears.
    sinks.bytes(std::string(kEndDataMarker) + "\r\n");
    return extract;
}

// Only the first ticked.size() fields are considered. With ticked {true, false, true}, the result
// is "A,C\r\n", captions quoted as CSV needs; with nothing ticked, it is "\r\n".
std::string CsvHeaderRow(int formIndex, const std::vector<bool>& ticked) {
    std::vector<FieldDescriptor> fields;
    GetFormFields(formIndex, fields);
    std::string row;
    for (size_t i = 0; i < fields.size() && i < ticked.size(); ++i)
        if (ticked[i]) {
            if (!row.empty()) row += ',';
            row += CsvFieldText(CaptionOf(fields[i]), ',');
        }
    return row + "\r\n";
}

}  // namespace bq
