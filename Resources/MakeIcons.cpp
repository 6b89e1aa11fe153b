// Draws the add-in's timeline icons: each picture of 16 lines of 16 characters becomes a 16 x 16 PNG with
// transparency. `MakeIcons OUT PICTURE...` writes OUT/<picture's name>/16x16.png for each picture.
//   '.' clear   '#' outline   'o' the lattice's orange   '+' a light fill   'r' red
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Turns text pictures into PNG files assembled by hand, with zlib giving only the compression and
// the checksums. main passes each picture to writeIcon, which maps characters to RGBA through
// colourOf, gathers the rows in memory, compresses them and wraps them in chunks. The output is
// opened only after the whole picture has been read and packed, so a malformed picture leaves no
// file. The first failure ends the run, and icons written before it stay.
constexpr int kSide = 16;

std::array<std::uint8_t, 4> colourOf(char c) {
    switch (c) {
    case '#': return {0x33, 0x3d, 0x4a, 0xff};
    case 'o': return {0xf2, 0x8c, 0x28, 0xff};
    case '+': return {0xc9, 0xd6, 0xe3, 0xff};
    case 'r': return {0xd6, 0x2d, 0x2d, 0xff};
    default: return {0, 0, 0, 0};
    }
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Highest byte first, as PNG stores its integers: 16 gives 00 00 00 10.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// The length counts the data alone, while the checksum also covers the four letters of the type;
// `start` is therefore taken after the length is written.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

bool writeIcon(const std::filesystem::path& picture, const std::filesystem::path& out) {
    std::ifstream in(picture);
    std::vector<std::uint8_t> rows;
    std::string line;
    int count = 0;
    while (std::getline(in, line) && count < kSide) {
        if (line.size() != kSide)
            return false;
        // PNG wants a filter byte before each row, so a row takes 1 + 16 x 4 = 65 bytes and the
        // picture 1040.
        rows.push_back(0); // no filter
        for (const char c : line) {
            const auto rgba = colourOf(c);
            rows.insert(rows.end(), rgba.begin(), rgba.end());
        }
        ++count;
    }
    if (count != kSide)
        return false;
    std::vector<std::uint8_t> header;
    putBigEndian(header, kSide);
    putBigEndian(header, kSide);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9) != Z_OK)
        return false;
    // compress2 has put the true size in packedSize; without the trim, IDAT would carry the unused
    // rest of the compressBound buffer.
    packed.resize(packedSize);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    std::filesystem::create_directories(out.parent_path());
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeIcons OUT PICTURE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path picture = argv[i];
        if (!writeIcon(picture, std::filesystem::path(argv[1]) / picture.stem() / "16x16.png")) {
            std::fprintf(stderr, "MakeIcons: %s is not 16 lines of 16 characters\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
