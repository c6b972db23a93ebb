// Runs some loading code and keeps what it reported on standard
// output and how many value errors it counted.
#ifndef KESTRIX_TESTS_LEVEL_REPORTS_H
#define KESTRIX_TESTS_LEVEL_REPORTS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dl2/rnode.h"

struct Reports {
    std::string text;
    int errors;
};

template <class F>
Reports capture_reports(F f)
{
    error_count = 0;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    Reports r{testing::internal::GetCapturedStdout(), error_count};
    error_count = 0;
    return r;
}

#endif
