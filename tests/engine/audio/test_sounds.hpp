/*
 * Builds complete sound files as byte vectors, so the audio tests need no files on disk and know
 * the exact frame count, rate and layout of each sound. MakeWav writes its chunks by hand with the
 * small Put helpers, and MakeOgg runs the libvorbis encoder and collects the pages it yields.
 * Everything is inline because several test sources include this header.
 */
#pragma once
// Tiny sounds made in memory for the audio tests: WAV files of any layout, and Ogg Vorbis
// streams encoded with libvorbisenc; and an engine clock whose frames are a quarter second, so
// positions come out exact.

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace audiotest {

using Bytes = std::vector<std::uint8_t>;

// 0.25 is exact in binary, so sums of frame times carry no rounding error and tests can compare
// them for equality.
inline engine::EngineConfig QuarterSecondFrames() {
  engine::EngineConfig config;
  config.frameStep = 0.25;
  return config;
}

// Low byte first, as WAV requires; bits above the lowest 16 are dropped.
inline void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so 8000 (0x1F40) is written as 40 1F 00 00.
inline void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Copies exactly four characters without a terminator; the tag must have at least four.
inline void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavLayout {
  int frequency = 8000;
  int channels = 1;
  int bits = 16;
  int formatTag = 1;      // 1 PCM, 3 float
  // When set, the format tag moves into an extension of the format chunk and a marker value takes
  // its usual place.
  bool extensible = false;
};

// A WAV file of `frames` sample frames of a quiet square wave.
inline Bytes MakeWav(std::uint32_t frames, WavLayout layout = {}) {
  // Bytes in one frame over all channels: 2 channels of 24 bits give 6. The bit depth should be a
  // multiple of 8, as the division drops a remainder.
  const int blockAlign = layout.channels * layout.bits / 8;
  Bytes data;
  // The value changes every 16 bytes, not every 16 frames: in 16-bit mono each half of the wave
  // lasts 8 frames.
  for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(blockAlign); ++i)
    data.push_back(static_cast<std::uint8_t>((i / 16) % 2 ? 0x10 : 0x00));
  Bytes fmt;
  Put16(fmt, layout.extensible ? 0xFFFE : static_cast<unsigned>(layout.formatTag));
  Put16(fmt, static_cast<unsigned>(layout.channels));
  Put32(fmt, static_cast<std::uint32_t>(layout.frequency));
  Put32(fmt, static_cast<std::uint32_t>(layout.frequency * blockAlign));
  Put16(fmt, static_cast<unsigned>(blockAlign));
  Put16(fmt, static_cast<unsigned>(layout.bits));
  if (layout.extensible) {
    // Size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes. The format body grows from 16
    // to 40 bytes with it.
    Put16(fmt, 22);
    Put16(fmt, static_cast<unsigned>(layout.bits));
    Put32(fmt, 0);
    Put16(fmt, static_cast<unsigned>(layout.formatTag));
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  Bytes out;
  PutTag(out, "RIFF");
  // Counts everything after this field: WAVE, both chunk headers and both bodies. For 800 frames
  // of 16-bit mono that is 4 + 8 + 16 + 8 + 1600 = 1636, in a file of 1644 bytes.
  Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, static_cast<std::uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// An Ogg Vorbis stream of `frames` sample frames of a sine tone.
inline Bytes MakeOgg(long frames, int frequency = 8000, int channels = 1) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Fails for a rate and channel count the encoder has no mode for; throwing makes the test fail
  // here and not later on an empty stream.
  if (vorbis_encode_init_vbr(&info, channels, frequency, 0.1f) != 0) throw std::runtime_error("vorbis encoder");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  Bytes out;
  ogg_page page;
  // A page points into memory owned by the stream, which later calls reuse, so its bytes are
  // copied at once.
  auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // A decoder needs the three headers first and in this order. The flush after them forces out
  // unfinished pages, so audio data begins on a new page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  long written = 0;
  bool ended = false;
  while (!ended) {
    // 4000 frames are fed as three chunks of 1024 and one of 928; the next round finds 0 left and
    // takes the other branch.
    const long chunk = std::min<long>(1024, frames - written);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(written + i) / frequency));
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      written += chunk;
    } else {
      // Zero samples tell the encoder that the input is over. It then marks the last packet, and
      // without that mark the loop would never see a final page.
      vorbis_analysis_wrote(&dsp, 0);
    }
    // One chunk may complete no block or several, so blocks, packets and pages are each drained
    // until none is ready.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  // The block and the encoder state are cleared before info, because the encoder state refers to
  // it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace audiotest
