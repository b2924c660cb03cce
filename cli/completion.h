// bqdm completion SHELL: the scripts that complete bqdm's command lines in
// four shells, made from the command table so that they list what bqdm takes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace bq::cli {

enum class Shell { Bash, Zsh, Fish, PowerShell };

// The shells by the names bqdm completion takes, in the order of Shell.
inline constexpr std::string_view kShellNames[] = {"bash", "zsh", "fish", "powershell"};

// Writes the completion script of `shell`.
void WriteCompletion(std::ostream& out, Shell shell);

// Every command a script completes: the table's, then help.
std::vector<const Command*> CompletedCommands();

// The words a script offers for `what` (Completes::Words: `words`), as
// they are typed; none for files, which each shell completes itself.
std::vector<std::string> OfferedWords(Completes what, std::string_view words = {});

// What an operand of `command` is called in messages: "FORM", "EXTRACT".
std::string OperandName(const Command& command);

// `text` on one line, its line breaks made blanks.
std::string OneLine(std::string_view text);

// The scripts, one a shell.
void WriteBashCompletion(std::ostream& out);
void WriteZshCompletion(std::ostream& out);
void WriteFishCompletion(std::ostream& out);
void WritePowerShellCompletion(std::ostream& out);

}  // namespace bq::cli
