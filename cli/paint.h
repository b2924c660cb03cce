// Colour on a terminal: bqdm's own words painted with ANSI escapes, which
// go around text from outside, never inside it, and never into files or
// pipes unless asked for (--color=always).
#pragma once

#include <ostream>
#include <string_view>

namespace bq::cli {

enum class Ink { Bold, Red, Yellow };

class Painter {
  public:
    // Paints nothing.
    Painter() = default;
    // Paints through `raw`, the stream's side that writes escapes as they are.
    explicit Painter(std::ostream& raw) : raw_(&raw) {}
    // Writes `text` to `out`, in `ink` when painting.
    void Put(std::ostream& out, Ink ink, std::string_view text) const {
        if (!raw_) {
            out << text;
            return;
        }
        *raw_ << (ink == Ink::Bold ? "\x1b[1m" : ink == Ink::Red ? "\x1b[31m" : "\x1b[33m");
        out << text;
        *raw_ << "\x1b[0m";
    }

  private:
    std::ostream* raw_ = nullptr;
};

}  // namespace bq::cli
