// Runs a shell command line (Debian's brotli, base64, pdfinfo, pdftotext, qpdf) in a scratch
// folder and gives its standard output. A missing tool or a failing command fails the test that
// asked: these tools are part of the test set-up, never a reason to skip.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin::testing {

inline std::string run_command_line(const TempDir& scratch, const std::string& command) {
    const ProgramRun run =
        run_program({"/bin/sh", "-c", command}, std::nullopt, scratch.path(), scratch.path());
    EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.err;
    return run.out;
}

}  // namespace tovrin::testing
