// Enhanced metafiles drawn for result pages; installed as the report
// library's metafile drawer when this library loads.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The metafile stretched over a white bitmap of the size given, as BMP
// bytes; false when it cannot be converted (no converter, a refused or
// unfinished conversion).
bool DrawMetafile(const std::string& emf, int32_t width, int32_t height, std::string& bmp);

}  // namespace qv
