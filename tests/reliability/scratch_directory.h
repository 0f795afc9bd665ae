#pragma once
// The reliability tests use the shared scratch folder under its plain name.

#include "tests/support/scratch_directory.h"

using test_support::ScratchDirectory;
