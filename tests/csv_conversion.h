// A CSV converted in memory, for tests: the extract's bytes and the rows
// left out, gathered from what the conversion hands on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "extract/csv_extract.h"

namespace bq::test {

struct Conversion {
    CsvExtract extract;
    std::string bytes;
    std::vector<size_t> skipped;
};

inline Conversion Convert(std::string_view csv, int form, std::string_view source = "d.csv",
                          const CsvOptions& options = {}) {
    Conversion c;
    c.extract = ExtractFromCsv(ReadFromText(csv), form, source, options,
                               {.bytes = [&c](std::string_view bytes) { c.bytes += bytes; },
                                .skipped = [&c](size_t row) { c.skipped.push_back(row); }});
    return c;
}

}  // namespace bq::test
