/*
 * Finds out how a CSV file is laid out before its rows are read: its encoding, where its rows
 * start and which delimiter splits them. ReadCsvLayout looks at the first bytes for UTF-16, which
 * Utf16AsUtf8 turns into UTF-8 as it is read; otherwise the encoding is given or detected, and a
 * UTF-8 byte-order mark is skipped. A first line "sep=X" is then skipped, and the delimiter is the
 * one given, the one that line names, or the one among comma, semicolon and tab whose header row
 * names the form's fields. Each stage is a ReadBytesAt that shifts or converts the offsets of the
 * one below, so the rows begin at offset 0.
 */
#include "extract/csv_dialect.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extract/csv_extract.h"
#include "extract/csv_reader.h"
#include "platform/error.h"
#include "schema/form_fields.h"
#include "schema/text.h"

namespace bq {
namespace {

enum class Utf16 { No, LittleEndian, BigEndian };

// UTF-16 by its byte-order mark, or by the NUL in every other byte that
// Western text has in it: every odd byte NUL (little-endian) or every even one.
Utf16 Utf16Of(std::string_view head, size_t& markSize) {
    markSize = 0;
    if (head.starts_with("\xFF\xFE")) return markSize = 2, Utf16::LittleEndian;
    if (head.starts_with("\xFE\xFF")) return markSize = 2, Utf16::BigEndian;
    if (head.size() < 4) return Utf16::No;
    bool oddNul = true, evenNul = true, oddText = false, evenText = false;
    for (size_t i = 0; i + 1 < head.size(); i += 2) {
        evenNul &= head[i] == '\0';
        evenText |= head[i] != '\0';
        oddNul &= head[i + 1] == '\0';
        oddText |= head[i + 1] != '\0';
    }
    if (oddNul && evenText) return Utf16::LittleEndian;
    if (evenNul && oddText) return Utf16::BigEndian;
    return Utf16::No;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    // One to four bytes by the size of the code point; U+00E9 gives 0xC3 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 bytes from `start` on, given as UTF-8 at offsets of their own.
// Reads come in order, as the CSV's readers make them; one that goes back
// decodes again from the start. A lone surrogate becomes U+FFFD, which no
// extract can hold and so is refused at its cell.
class Utf16AsUtf8 {
  public:
    // Output offsets count from 0 at `start`, the first byte after the mark.
    Utf16AsUtf8(ReadBytesAt read, bool bigEndian, std::uint64_t start)
        : read_(std::move(read)), big_(bigEndian), start_(start), in_(start) {}

    size_t Read(std::uint64_t offset, char* out, size_t size) {
        // text_ holds only the decoded bytes from at_ on, so a read before at_ has to start the
        // decoding again from the mark.
        if (offset < at_) Restart();
        size_t done = 0;
        while (done < size) {
            const std::uint64_t have = at_ + text_.size();
            // Decodes more until the request is covered or the input ends; at the end it returns
            // fewer bytes than asked.
            if (offset + done >= have) {
                if (end_) break;
                Decode();
                continue;
            }
            const size_t from = static_cast<size_t>(offset + done - at_);
            const size_t n = std::min(size - done, text_.size() - from);
            text_.copy(out + done, n, from);
            done += n;
        }
        // What is behind the reader is dropped.
        const std::uint64_t used = std::min<std::uint64_t>(offset + done, at_ + text_.size());
        // Reading 30 bytes at 40 out of text_ covering 0 to 100 drops the first 70 bytes and sets
        // at_ to 70; a later read at 50 restarts.
        text_.erase(0, static_cast<size_t>(used - at_));
        at_ = used;
        return done;
    }

  private:
    // The number of UTF-16 bytes taken from the file per Decode.
    static constexpr size_t kPiece = size_t{1} << 16;

    void Restart() {
        in_ = start_;
        at_ = 0;
        text_.clear();
        carry_.clear();
        high_ = 0;
        end_ = false;
    }

    std::uint32_t Unit(const std::string& bytes, size_t i) const {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian bytes 0x41 0x00 give the unit 0x0041.
        return big_ ? (b0 << 8 | b1) : (b1 << 8 | b0);
    }

    void Decode() {
        // carry_ holds an odd byte left over from the last piece, and high_ a high surrogate still
        // waiting for its low half.
        std::string bytes = std::move(carry_);
        const size_t kept = bytes.size();
        bytes.resize(kept + kPiece);
        const size_t got = read_(in_, bytes.data() + kept, kPiece);
        in_ += got;
        bytes.resize(kept + got);
        // A short read is taken as the end of the file.
        end_ = got < kPiece;
        size_t i = 0;
        for (; i + 1 < bytes.size(); i += 2) {
            const std::uint32_t u = Unit(bytes, i);
            if (high_ != 0) {
                const std::uint32_t high = std::exchange(high_, 0);
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    // The pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    AppendUtf8(text_, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
                    continue;
                }
                // A high surrogate without a low one after it becomes U+FFFD, and the unit that
                // followed is then decoded as usual.
                AppendUtf8(text_, 0xFFFD);
            }
            if (u >= 0xD800 && u <= 0xDBFF)
                high_ = u;
            else
                AppendUtf8(text_, u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
        }
        carry_ = bytes.substr(i);
        // At the end, a pending high surrogate or a lone byte becomes a single U+FFFD, even when
        // both are there.
        if (end_ && (high_ != 0 || !carry_.empty())) AppendUtf8(text_, 0xFFFD), high_ = 0, carry_.clear();
    }

    ReadBytesAt read_;
    bool big_;
    std::uint64_t start_, in_;
    std::uint64_t at_ = 0;  // the offset of text_'s first byte
    std::string text_, carry_;
    std::uint32_t high_ = 0;
    bool end_ = false;
};

// `read` from `skip` bytes on.
ReadBytesAt From(ReadBytesAt read, std::uint64_t skip) {
    // An unshifted reader is returned as it is rather than wrapped.
    if (skip == 0) return read;
    return [read = std::move(read), skip](std::uint64_t offset, char* out, size_t size) {
        return read(offset + skip, out, size);
    };
}

// The length of a first line "sep=X" and its break, and X; 0 when there is none.
size_t SepLine(const ReadBytesAt& read, char& delimiter) {
    char head[8];
    const std::string_view line(head, read(0, head, sizeof head));
    if (line.size() < 5 || UpperCaseAscii(line.substr(0, 4)) != "SEP=") return 0;
    const std::string_view rest = line.substr(5);
    size_t length = 5;
    if (rest.starts_with("\r\n"))
        length += 2;
    else if (!rest.empty() && (rest[0] == '\r' || rest[0] == '\n'))
        length += 1;
    else if (!rest.empty())
        return 0;
    delimiter = line[4];
    return length;
}

// Whether every header of `row` names a field of `fields` (by caption or
// #INDEX), and at least one does.
bool NamesFields(const CsvRecord& row, int formIndex, size_t fieldCount, TextEncoding encoding) {
    bool any = false;
    for (const CsvField& cell : row) {
        std::string text;
        try {
            text = std::string(Trim(ToWindows1252(cell.value, encoding, "")));
        } catch (const Error&) {
            return false;
        }
        if (text.empty()) continue;
        any = true;
        if (text[0] == '#') {
            const std::string_view digits = std::string_view(text).substr(1);
            if (digits.empty() || digits.size() > 3 || !IsAllDigits(digits) ||
                static_cast<size_t>(std::stoi(std::string(digits))) >= fieldCount)
                return false;
        } else if (FieldOfCaption(formIndex, text) < 0) {
            return false;
        }
    }
    return any;
}

// A delimiter is chosen only when its header row parses and names the form's fields; when none
// does, or when more than one does, as with a header of a single caption that every candidate
// reads as one cell, DetectDelimiter chooses instead.
char ChooseDelimiter(const ReadBytesAt& rows, int formIndex, TextEncoding encoding) {
    std::vector<FieldDescriptor> fields;
    GetFormFields(formIndex, fields);
    char chosen = 0;
    for (const char candidate : {',', ';', '\t'}) {
        std::optional<CsvRecord> header;
        try {
            header = FirstCsvRecord(rows, {candidate, CsvBreaks::Any}, "");
        } catch (const Error&) {
            continue;  // no header row under this delimiter
        }
        if (!header || !NamesFields(*header, formIndex, fields.size(), encoding)) continue;
        if (chosen != 0) return DetectDelimiter(rows);  // several qualify: the count decides
        chosen = candidate;
    }
    return chosen != 0 ? chosen : DetectDelimiter(rows);
}

}  // namespace

CsvLayout ReadCsvLayout(const ReadBytesAt& read, int formIndex, std::optional<char> delimiter,
                        std::optional<TextEncoding> encoding) {
    char head[64];
    size_t mark = 0;
    // The first 64 bytes are enough to find a mark or the NUL pattern.
    const Utf16 utf16 = Utf16Of(std::string_view(head, read(0, head, sizeof head)), mark);
    CsvLayout layout{};
    ReadBytesAt text;
    if (utf16 != Utf16::No) {
        // Shared, so every copy of the reader below decodes through one state and reads in order
        // reuse what was already decoded.
        auto decoder = std::make_shared<Utf16AsUtf8>(read, utf16 == Utf16::BigEndian, mark);
        text = [decoder](std::uint64_t offset, char* out, size_t size) {
            return decoder->Read(offset, out, size);
        };
        // The decoded text is UTF-8; encodingName still tells the file's own encoding.
        layout.encoding = TextEncoding::Utf8;
        layout.encodingName = utf16 == Utf16::BigEndian ? "UTF-16BE" : "UTF-16LE";
    } else {
        layout.encoding = encoding.value_or(DetectEncoding(read));
        layout.encodingName = layout.encoding == TextEncoding::Utf8 ? "UTF-8" : "Windows-1252";
        char bom[kUtf8Bom.size()];
        const bool marked = std::string_view(bom, read(0, bom, sizeof bom)) == kUtf8Bom;
        // The mark is skipped only when the text is read as UTF-8; under Windows-1252 its bytes
        // stay as data.
        text = From(read, layout.encoding == TextEncoding::Utf8 && marked ? kUtf8Bom.size() : 0);
    }
    char sep = 0;
    // The "sep=" line is looked for after the mark or decoding, and the rows begin after it.
    layout.rows = From(text, SepLine(text, sep));
    // A delimiter given by the caller wins over the sep line, which wins over the guess.
    layout.delimiter = delimiter ? *delimiter
                       : sep     ? sep
                                 : ChooseDelimiter(layout.rows, formIndex, layout.encoding);
    return layout;
}

std::string DelimiterName(char delimiter) {
    switch (delimiter) {
        case ',':
            return "comma";
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        default:
            // Any other delimiter is shown quoted, so '|' gives "'|'".
            return std::string("'") + delimiter + "'";
    }
}

}  // namespace bq
