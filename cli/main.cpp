#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = bq::cli::Run(args, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : bq::cli::kIoFailure;
}
