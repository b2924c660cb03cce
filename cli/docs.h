// bqdm's documents made from the command table, so that they cannot drift
// from what bqdm takes and writes. bqdm completion prints the completion
// scripts (cli/completion.h); bqdm_docs, run by the build, writes these.
#pragma once

#include <ostream>

namespace bq::cli {

// Writes the manual page bqdm(1) as roff (the man macros).
void WriteManualPage(std::ostream& out);

// Writes the JSON Schema of the documents bqdm's --json options write.
void WriteJsonSchema(std::ostream& out);

}  // namespace bq::cli
