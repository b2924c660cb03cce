/*
 * Reads CSV records through a window of bounded size. Input keeps up to kPiece + 2 bytes at hand
 * and refills by moving the unread tail to the front. Reader parses fields and record ends over
 * that window, and ForEachCsvRecord and FirstCsvRecord each wrap a fresh Reader. DetectDelimiter
 * makes its own pass over the first line with an Input, and CsvFieldText goes the other way,
 * writing a value as a field.
 */
#include "extract/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/error.h"

namespace bq {
namespace {

// Bytes read at a time: the CSV is never held whole, whatever its size.
constexpr size_t kPiece = size_t{1} << 20;

// The CSV's bytes read piece by piece; a reader looks at most two bytes
// ahead of where it stands, and what it has passed is dropped.
class Input {
  public:
    // A full piece plus the two bytes of lookahead fit in the buffer.
    explicit Input(const ReadBytesAt& read) : read_(read), bytes_(new char[kPiece + 2]) {}

    // How many bytes are at hand from here, at least `wanted` unless the CSV
    // ends sooner; 0 only at its end.
    size_t Ensure(size_t wanted) {
        // When a refill is needed, the unread bytes are moved to the front and then reads fill the
        // rest, so `wanted` must not exceed kPiece + 2. Each refill moves the bytes, so any
        // pointer from Here or HandEnd is stale after Ensure or AtEnd.
        if (size_ - at_ >= wanted || atEnd_) return size_ - at_;
        const size_t left = size_ - at_;
        std::memmove(bytes_.get(), bytes_.get() + at_, left);
        at_ = 0;
        size_ = left;
        while (size_ < wanted && !atEnd_) {
            const size_t got = read_(offset_, bytes_.get() + size_, kPiece + 2 - size_);
            // Any read shorter than the space asked for is taken as the end, and `read_` is not
            // called again.
            atEnd_ = got < kPiece + 2 - size_;
            offset_ += got;
            size_ += got;
        }
        return size_;
    }
    bool AtEnd() { return Ensure(1) == 0; }
    // Peek does no checking: callers first make sure the byte is at hand, and Peek(1) is only used
    // after Ensure(2) >= 2.
    char Peek(size_t ahead = 0) const { return bytes_[at_ + ahead]; }
    void Skip(size_t n) { at_ += n; }
    // The bytes at hand from here.
    const char* Here() const { return bytes_.get() + at_; }
    const char* HandEnd() const { return bytes_.get() + size_; }
    void SkipTo(const char* p) { at_ = static_cast<size_t>(p - bytes_.get()); }

  private:
    const ReadBytesAt& read_;
    std::unique_ptr<char[]> bytes_;
    size_t at_ = 0, size_ = 0;
    std::uint64_t offset_ = 0;
    bool atEnd_ = false;
};

class Reader {
  public:
    Reader(const ReadBytesAt& read, const CsvDialect& dialect, std::string_view source)
        : in_(read), dialect_(dialect), source_(source) {}

    // An empty source gives no record, but a lone line break gives a record of one empty field.
    std::optional<CsvRecord> First() {
        if (in_.AtEnd()) return std::nullopt;
        CsvRecord record;
        ReadRecord(1, record);
        return record;
    }

    // The same record is cleared and reused, so `take` may rely on it only during its call.
    void ForEach(const std::function<void(const CsvRecord&)>& take) {
        CsvRecord record;
        for (size_t row = 1; !in_.AtEnd(); ++row) {
            record.clear();
            ReadRecord(row, record);
            take(record);
        }
    }

  private:
    // After each field, the next byte decides what follows: the delimiter starts another field, a
    // line break ends the record, and the end of input ends the last one. An unquoted field stops
    // only at those bytes, so anything else must follow a closing quote. "a," at the end gives
    // fields "a" and "".
    void ReadRecord(size_t row, CsvRecord& record) {
        for (;;) {
            const size_t column = record.size() + 1;
            record.push_back(ReadField(row, column));
            if (in_.AtEnd()) {
                if (dialect_.breaks == CsvBreaks::CrLf)
                    throw Fault(row, column, "the last row does not end in CR LF");
                return;
            }
            const char c = in_.Peek();
            if (c == dialect_.delimiter) {
                in_.Skip(1);
                continue;
            }
            // Ensure(2) lets a CR that ends the window still see its LF.
            if (c == '\r' && in_.Ensure(2) >= 2 && in_.Peek(1) == '\n') {
                in_.Skip(2);
                return;
            }
            // With Any, "a\r\rb" gives three records, the middle one a single empty field.
            if (c == '\r' || c == '\n') {
                if (dialect_.breaks == CsvBreaks::CrLf)
                    throw Fault(row, column, "a line break other than CR LF");
                in_.Skip(1);
                return;
            }
            throw Fault(row, column, "text after the closing quote");
        }
    }

    CsvField ReadField(size_t row, size_t column) {
        CsvField field;
        // A quote opens a quoted field only as the field's first byte; a quote anywhere later
        // throws.
        if (!in_.AtEnd() && in_.Peek() == '"') {
            field.quoted = true;
            in_.Skip(1);
            ReadQuoted(row, column, field.value);
            return field;
        }
        // Unquoted: up to the delimiter or a line break, piece by piece.
        while (!in_.AtEnd()) {
            const char* from = in_.Here();
            const char* p = from;
            for (const char* end = in_.HandEnd();
                 p < end && *p != dialect_.delimiter && *p != '\r' && *p != '\n'; ++p)
                if (*p == '"')
                    throw Fault(
                        row, column,
                        "a quote inside a value that is not quoted (quote the value and double the quote)");
            field.value.append(from, p);
            in_.SkipTo(p);
            // A stopping byte was found; it is left unread for ReadRecord.
            if (p < in_.HandEnd()) break;
        }
        return field;
    }

    // The rest of a quoted value, its closing quote taken.
    void ReadQuoted(size_t row, size_t column, std::string& value) {
        for (;;) {
            if (in_.AtEnd()) throw Fault(row, column, "the quoted value is never closed");
            const char* from = in_.Here();
            const auto* quote =
                static_cast<const char*>(std::memchr(from, '"', static_cast<size_t>(in_.HandEnd() - from)));
            if (!quote) {
                value.append(from, in_.HandEnd());
                in_.SkipTo(in_.HandEnd());
                continue;
            }
            value.append(from, quote);
            in_.SkipTo(quote);
            // at_ is an index, set by SkipTo before Ensure moves the bytes, so the quote is still
            // at Peek(0) afterwards.
            if (in_.Ensure(2) >= 2 && in_.Peek(1) == '"') {
                value += '"';
                in_.Skip(2);
            } else {
                in_.Skip(1);
                return;
            }
        }
    }

    // Fault only builds the Error; each caller throws it.
    Error Fault(size_t row, size_t column, std::string_view what) const {
        return Error(std::string(source_) + ":" + std::to_string(row) + ":" + std::to_string(column) + ": " +
                     std::string(what));
    }

    Input in_;
    CsvDialect dialect_;
    std::string_view source_;
};

}  // namespace

void ForEachCsvRecord(const ReadBytesAt& read, const CsvDialect& dialect, std::string_view source,
                      const std::function<void(const CsvRecord&)>& take) {
    Reader(read, dialect, source).ForEach(take);
}

std::optional<CsvRecord> FirstCsvRecord(const ReadBytesAt& read, const CsvDialect& dialect,
                                        std::string_view source) {
    return Reader(read, dialect, source).First();
}

// Each quote flips `quoted`, so a doubled quote leaves it unchanged, and a line break inside
// quotes does not end the first line. Ties go to ',' before ';' before tab: 2 commas and 2
// semicolons give ','.
char DetectDelimiter(const ReadBytesAt& read) {
    size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    Input in(read);
    for (; !in.AtEnd(); in.Skip(1)) {
        const char c = in.Peek();
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (commas >= semicolons && commas >= tabs) return ',';
    return semicolons >= tabs ? ';' : '\t';
}

// Only a space counts as a blank edge, not a tab. a"b becomes "a""b" and " x" becomes " x" in
// quotes; an empty value stays empty.
std::string CsvFieldText(std::string_view value, char delimiter) {
    const bool blankEdge = !value.empty() && (value.front() == ' ' || value.back() == ' ');
    const auto special = [delimiter](char c) { return c == delimiter || c == '"' || c == '\r' || c == '\n'; };
    if (!blankEdge && std::none_of(value.begin(), value.end(), special)) return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace bq
