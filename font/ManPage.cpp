#include "cli/ManPage.h"
#include "font/CommandLine.h"

// Makes gbcode-font's man pages at build time.
int main(int argc, char** argv) {
    return gbcode::cli::MakeManPage(argc, argv, gbcode::font::ManPage);
}
