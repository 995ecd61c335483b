#pragma once

// Reduced reference pictures live with the others.
#include "tests/support/reference_image.h"
