/*
 * Works out how long a sound file lasts without decoding it, and builds clip records from that.
 * load() asks soundFileLength(), which picks a parser by the first four bytes and hands it the
 * open stream, rewound to the start. The length then decides whether the clip is streamed.
 * Failures travel back as text in the Result, and load() turns them into a warning and a null
 * clip.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Clips longer than this are music: streamed, so a track change never decodes a minute of sound in one frame.
constexpr double kStreamAbove = 8.0;

std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first: as an int, a value of 128 or more shifted by 24
    // would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

Result<double> wavLength(std::ifstream& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Failure{"not a WAVE file"};
    std::uint32_t byteRate = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::uint32_t size = le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            if (le16(fmt) != 1) return Failure{"a WAVE file that is not plain PCM"};
            byteRate = le32(fmt + 8);
            // Skips what the format chunk holds beyond the 16 bytes read, plus the pad byte that
            // follows an odd size: a size of 18 skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) break;
            // 16-bit stereo at 44100 Hz has a byte rate of 176400, so 1411200 bytes give 8
            // seconds, which load() still leaves unstreamed.
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return Failure{"a WAVE file without its format or sound data"};
}

// Sample rate from the identification header on the first page; samples from the
// granule position of the last page.
Result<double> oggLength(std::ifstream& in) {
    std::vector<unsigned char> head(4096);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const unsigned char* id = nullptr;
    for (size_t i = 0; i + 16 <= head.size(); ++i)
        if (head[i] == 1 && std::memcmp(&head[i + 1], "vorbis", 6) == 0) {
            id = &head[i];
            break;
        }
    if (!id) return Failure{"an Ogg file without a Vorbis stream"};
    const std::uint32_t rate = le32(id + 12);
    // A file shorter than 4096 bytes has left the stream in a failed state, in which the seek and
    // tellg() below would fail.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 65307 bytes, so 64 KiB reach back to the start of a complete last
    // page.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> end(static_cast<size_t>(tail));
    in.seekg(size - tail);
    in.read(reinterpret_cast<char*>(end.data()), tail);
    // Going backwards meets the last page first. The start leaves 14 bytes, enough for the 8-byte
    // little-endian granule position at offset 6.
    for (size_t i = end.size() >= 14 ? end.size() - 14 : 0;; --i) {
        if (std::memcmp(&end[i], "OggS", 4) == 0) {
            std::uint64_t granule = 0;
            for (int b = 7; b >= 0; --b) granule = granule << 8 | end[i + 6 + static_cast<size_t>(b)];
            if (rate == 0) break;
            return static_cast<double>(granule) / rate;
        }
        if (i == 0) break;
    }
    return Failure{"an Ogg Vorbis file without a readable last page"};
}
}  // namespace

Result<double> soundFileLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot be read"};
    char magic[4] = {};
    in.read(magic, 4);
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return wavLength(in);
    if (std::memcmp(magic, "OggS", 4) == 0) return oggLength(in);
    return Failure{"neither a WAVE nor an Ogg Vorbis file"};
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    const Result<double> read = soundFileLength(path);
    if (!read) {
        logWarning("sound " + path + ": " + read.error() + "; it stays silent");
        return nullptr;
    }
    const double length = read.value();
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = std::filesystem::path(path).filename().string();
    clip->length = length;
    clip->streamed = length > kStreamAbove;
    return clip;
}

}  // namespace engine
