// The source and build folders of the checkout the tests were built from, as the test
// main was told them. Every test source sees this header first (vek_add_tests puts it
// there), so the folders are not spelled into each test's own compile line and the
// compiler cache can share the tests' objects between checkouts of the same sources.
#pragma once

namespace vek::testpaths {
const char* SourceDir();
const char* BinaryDir();
}  // namespace vek::testpaths

#define VEK_SOURCE_DIR (::vek::testpaths::SourceDir())
#define VEK_BINARY_DIR (::vek::testpaths::BinaryDir())
