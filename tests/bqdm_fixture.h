// What the bqdm tests share: running the command in-process (on POSIX its
// JSON documents checked against their schema), comparing outputs too large
// to print, and on POSIX a scratch folder that holds the registry store as well.
#pragma once

#include <gtest/gtest.h>

#ifdef BQ_JSON_SCHEMA_CHECK
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#endif

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "tests/same_bytes.h"
#include "tests/temp_folder.h"
#include "tests/test_platform.h"

namespace bq {

struct BqdmResult {
    int status;
    std::string out, err;
};

namespace test {

#ifdef BQ_JSON_SCHEMA_CHECK
// "" when `document`, what bqdm `command` --json wrote, matches the JSON
// Schema of bqdm's documents; the validator's message otherwise.
inline std::string SchemaMismatch(const std::string& command, const std::string& document) {
    const std::string file = (std::filesystem::temp_directory_path() / "bq-json-XXXXXX").string();
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0 || write(fd, document.data(), document.size()) != static_cast<ssize_t>(document.size()))
        return "the document could not be written to a temporary file";
    close(fd);
    const std::string call = std::string("'") + BQ_PYTHON3 + "' '" + BQ_JSON_SCHEMA_CHECK + "' '" +
                             BQ_DOCS_DIR + "/bqdm.schema.json' " + command + " '" + name.data() + "' 2>&1";
    FILE* pipe = popen(call.c_str(), "r");
    std::string said;
    for (char piece[4096]; const size_t got = fread(piece, 1, sizeof piece, pipe);) said.append(piece, got);
    const int status = pclose(pipe);
    unlink(name.data());
    return status == 0 ? "" : said.empty() ? "the validator failed" : said;
}
#endif

}  // namespace test

// Runs bqdm in-process with `input` as its standard input. A JSON document
// it writes must match the JSON Schema of bqdm's documents.
inline BqdmResult Bqdm(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::Run(args, in, out, err);
#ifdef BQ_JSON_SCHEMA_CHECK
    if (!out.str().empty() && std::find(args.begin(), args.end(), "--json") != args.end()) {
        const std::string mismatch = test::SchemaMismatch(args[0], out.str());
        if (!mismatch.empty()) ADD_FAILURE() << mismatch;
    }
#endif
    return {status, out.str(), err.str()};
}

namespace test {

// `text` with its CR LF line breaks as bqdm prints them: LF.
inline std::string LfLines(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

}  // namespace test

#ifndef _WIN32
// The registry store goes to dir/config for the length of the test.
class BqdmFolder : public test::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(dir / "config");
        registry_.emplace(dir / "config");
    }
    void TearDown() override {
        registry_.reset();
        TempFolder::TearDown();
    }

  private:
    std::optional<ScratchUserRegistry> registry_;
};
#endif

}  // namespace bq
