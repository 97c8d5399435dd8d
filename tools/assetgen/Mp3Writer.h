// MP3 encoding of mono sample buffers with LAME, with the gapless info tag.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Encodes samples (−1..1, mono) at `rate` Hz as constant-bit-rate MP3; empty on failure.
std::string encodeMp3(const std::vector<float>& samples, int rate, int kbps);

}  // namespace assetgen
