// bqdm_docs FOLDER: writes bqdm's manual page, its completion scripts and
// the JSON Schema of its documents into FOLDER. The build runs it; nothing
// installs it.
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "cli/completion.h"
#include "cli/docs.h"

namespace {

// Writes `name` in `folder` with `write`; false, after telling why, when it cannot.
bool WriteFile(const std::string& folder, const std::string& name,
               const std::function<void(std::ostream&)>& write) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    write(out);
    out.close();
    if (out) return true;
    std::cerr << "bqdm_docs: " << folder << "/" << name << " could not be written\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using bq::cli::Shell;
    if (argc != 2) {
        std::cerr << "usage: bqdm_docs FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const auto completion = [](Shell shell) {
        return [shell](std::ostream& out) { bq::cli::WriteCompletion(out, shell); };
    };
    const bool written = WriteFile(folder, "bqdm.1", bq::cli::WriteManualPage) &&
                         WriteFile(folder, "bqdm.schema.json", bq::cli::WriteJsonSchema) &&
                         WriteFile(folder, "bqdm.bash", completion(Shell::Bash)) &&
                         WriteFile(folder, "_bqdm", completion(Shell::Zsh)) &&
                         WriteFile(folder, "bqdm.fish", completion(Shell::Fish)) &&
                         WriteFile(folder, "bqdm.ps1", completion(Shell::PowerShell));
    return written ? 0 : 1;
}
