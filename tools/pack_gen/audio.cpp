// Short synthesized sounds and music, written in the format each name says:
// RIFF PCM ".wav", Ogg Vorbis ".ogg", MPEG layer 3 ".mp3".
#include <lame.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "gen.h"

namespace pack {
namespace {

// Both synthesizers and all three encoders share this rate; nothing resamples, so they must agree
// on it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A blip whose pitch, sweep and colour follow from the name.
std::vector<float> synthSound(const std::string& name, double seconds) {
    // The hash is the only source of variation, so a name gives the same sound on every run.
    const uint32_t h = hashName(name);
    const int n = int(seconds * kRate);
    // One of 24 semitone steps from 220 Hz up; a remainder of 12 gives 440 Hz.
    const double f0 = 220.0 * std::pow(2.0, double(h % 24) / 12.0);
    const double sweep = (h & 0x100) ? 1.8 : 0.55;  // pitch at the end relative to the start
    // The square's share is 0, 1/6, 1/3 or 1/2. With at most 0.25 of noise, the sine keeps at
    // least a quarter and the three weights add up to 1.
    const double squareMix = double((h >> 9) % 4) / 6.0;
    const double noiseMix = (h & 0x2000) ? 0.25 : 0.0;
    uint32_t noise = h | 1;
    std::vector<float> out(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate, u = double(i) / n;
        const double f = f0 * std::pow(sweep, u);
        // The phase is summed step by step because the frequency changes with each sample; sin(2 *
        // pi * f * t) would sweep at the wrong rate.
        phase += 2 * kPi * f / kRate;
        const double sine = std::sin(phase);
        const double square = sine >= 0 ? 1.0 : -1.0;
        noise = noise * 1664525u + 1013904223u;
        // The low 8 bits of this kind of generator repeat quickly, so they are dropped; the other
        // 24 map to -1 up to just below 1.
        const double white = double(noise >> 8) / double(1u << 24) * 2 - 1;
        // A 5 ms rise avoids a click at the start. The decay runs on u, not t, so any length ends
        // at about 2% of full level.
        const double env = std::min(1.0, t / 0.005) * std::exp(-4.0 * u);
        const double v = (1 - squareMix - noiseMix) * sine + squareMix * square + noiseMix * white;
        out[size_t(i)] = float(0.6 * env * v);
    }
    return out;
}

// A little loop: eighth notes of a pentatonic tune over a bass on the beat.
std::vector<float> synthMusic(const std::string& name, double seconds) {
    const uint32_t h = hashName(name);
    const int n = int(seconds * kRate);
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const double root = 196.0 * std::pow(2.0, double(h % 7) / 12.0);
    const double note = 0.25, beat = 0.5;
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const int k = int(t / note);
        const double tn = t - k * note;
        // Each of the eight notes takes its own three bits of the hash, 24 in all. Note 9 uses the
        // same bits as note 1, so the tune repeats every 2 seconds.
        const int step = scale[(h >> ((k % 8) * 3)) % 8];
        const double f = root * std::pow(2.0, step / 12.0);
        // Time restarts with each note, so its sine begins at zero and the 4 ms rise softens the
        // onset.
        const double lead = std::sin(2 * kPi * f * tn) * std::exp(-6.0 * tn) * std::min(1.0, tn / 0.004);
        const int b = int(t / beat);
        const double tb = t - b * beat;
        // The bass lies an octave below the root and moves up a fifth on every fourth beat, which
        // also makes a 2-second cycle.
        const double fb = root / 2 * ((b % 4 == 3) ? std::pow(2.0, 7 / 12.0) : 1.0);
        const double bass = std::sin(2 * kPi * fb * tb) * std::exp(-3.0 * tb) * std::min(1.0, tb / 0.004);
        out[size_t(i)] = float(0.35 * lead + 0.3 * bass);
    }
    return out;
}

// Samples are clamped before scaling, since a value beyond 16 bits would not survive the cast.
// Full scale maps to 32767 and -32767.
std::vector<int16_t> toPcm16(const std::vector<float>& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = int16_t(std::lround(std::max(-1.0f, std::min(1.0f, s[i])) * 32767.0f));
    return pcm;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error) {
    if (!makeParents(path, error)) return false;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    // Checked after close, so a failed open, write or final flush all end up here.
    if (!f) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

// Low byte first, as RIFF wants, whatever the byte order of the host.
void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters, so shorter tags need padding, as in "fmt ".
void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

std::vector<unsigned char> encodeWav(const std::vector<float>& s) {
    const auto pcm = toPcm16(s);
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<unsigned char> b;
    putTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header minus 8 is 36. A quarter
    // second is 5512 samples, 11024 data bytes, so 11060 is stored.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    // Bytes per second: the rate times the 2 bytes of one mono sample.
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t v : pcm) put16(b, uint16_t(v));
    return b;
}

bool encodeOgg(const std::vector<float>& s, uint32_t serial, std::vector<unsigned char>* bytes, std::string* why) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        *why = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "placeholder");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial number from turning negative as an int.
    ogg_stream_init(&os, int(serial & 0x7fffffff));
    auto emit = [&](const ogg_page& og) {
        bytes->insert(bytes->end(), og.header, og.header + og.header_len);
        bytes->insert(bytes->end(), og.body, og.body + og.body_len);
    };
    ogg_packet hdr, comm, code;
    // The three header packets must come first and in this order. The flush after them closes
    // their page, because Vorbis audio has to begin on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &hdr, &comm, &code);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);

    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 5512 samples go in as five chunks of 1024, one of 392, and then an empty one. Reporting
        // 0 samples tells the encoder that the input has ended, so it releases its last blocks.
        const size_t chunk = std::min<size_t>(1024, s.size() - pos);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(chunk));
            for (size_t i = 0; i < chunk; ++i) buf[0][i] = s[pos + i];
            vorbis_analysis_wrote(&vd, int(chunk));
            pos += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Ends the loop even when no page carried the end mark; otherwise it would keep reporting
        // the end of input.
        if (chunk == 0 && !eos) {
            // Everything written; push out what is left.
            while (ogg_stream_flush(&os, &og)) emit(og);
            eos = true;
        }
    }
    // Taken down in reverse order of setup, as the block and the encoder state refer to what was
    // made before them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

bool encodeMp3(const std::vector<float>& s, std::vector<unsigned char>* bytes, std::string* why) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        *why = "lame_init failed";
        return false;
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 48);
    lame_set_quality(gf, 5);
    // Without this LAME reserves a first frame for a tag to be filled in later, which this code
    // does not do.
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        *why = "the MP3 encoder refused its settings";
        return false;
    }
    auto pcm = toPcm16(s);
    // LAME's documented worst case: 1.25 bytes per sample plus 7200, so 14090 bytes for 5512
    // samples.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), buf.data(), int(buf.size()));
    if (n >= 0) {
        // The encoder holds back samples until flushed. The rest is appended behind the first n
        // bytes, and a negative result replaces n so that one test below catches both calls.
        const int m = lame_encode_flush(gf, buf.data() + n, int(buf.size()) - n);
        n = m < 0 ? m : n + m;
    }
    lame_close(gf);
    if (n < 0) {
        *why = "MP3 encoding failed (" + std::to_string(n) + ")";
        return false;
    }
    bytes->assign(buf.begin(), buf.begin() + n);
    return true;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    // The length test comes first, as the subtraction would wrap round for a name shorter than the
    // suffix.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

bool writeSound(const Entry& e, const std::string& root, std::string* error) {
    const bool music = e.kind == Kind::Music;
    // A length of 0 in the manifest means 4 seconds of music, two rounds of the tune, or a
    // quarter-second sound.
    const double seconds = e.seconds > 0 ? e.seconds : music ? 4.0 : 0.25;
    const auto samples = music ? synthMusic(e.name, seconds) : synthSound(e.name, seconds);
    std::vector<unsigned char> bytes;
    std::string why;
    bool ok = true;
    // The suffix match is case-sensitive, and a name with neither ending is encoded as MP3.
    if (endsWith(e.name, ".wav"))
        bytes = encodeWav(samples);
    else if (endsWith(e.name, ".ogg"))
        ok = encodeOgg(samples, hashName(e.name), &bytes, &why);
    else
        ok = encodeMp3(samples, &bytes, &why);
    const std::string path = root + "/" + e.name;
    // Encoding finishes in memory before the path is touched, so a failed encode leaves no partial
    // file.
    if (!ok) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return writeBytes(path, bytes, error);
}

}  // namespace pack
