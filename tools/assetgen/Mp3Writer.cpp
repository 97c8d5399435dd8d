// MP3 encoding with LAME: constant bit rate, mono, no ID3 tag (nothing that changes per run),
// and the info frame that records encoder delay and padding so loops decode gaplessly.
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

std::string encodeMp3(const std::vector<float>& samples, int rate, int kbps) {
  lame_t lame = lame_init();
  if (!lame) return {};
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 1);
  id3tag_init(lame);
  lame_set_write_id3tag_automatic(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    std::fprintf(stderr, "assetgen: LAME rejected %d Hz / %d kbps\n", rate, kbps);
    return {};
  }
  std::vector<short> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
  std::string out;
  std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
  const size_t chunk = 8192;
  for (size_t i = 0; i < pcm.size(); i += chunk) {
    int n = int(std::min(chunk, pcm.size() - i));
    int w = lame_encode_buffer(lame, pcm.data() + i, nullptr, n, buf.data(), int(buf.size()));
    if (w < 0) {
      lame_close(lame);
      return {};
    }
    out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
  }
  int w = lame_encode_flush(lame, buf.data(), int(buf.size()));
  if (w > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
  // The first frame was reserved for the info tag; fill it in now that the totals are known.
  size_t tag = lame_get_lametag_frame(lame, buf.data(), buf.size());
  if (tag > 0 && tag <= out.size()) out.replace(0, tag, reinterpret_cast<char*>(buf.data()), tag);
  lame_close(lame);
  return out;
}

}  // namespace assetgen
