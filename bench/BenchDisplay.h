// The display the drawing and loading benchmarks convert their bitmaps for.
#pragma once

/// Opens SDL's dummy display once, in the build folder that holds the
/// default data; false when it cannot be opened.
bool OpenBenchDisplay();
