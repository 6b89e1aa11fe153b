/*
 * Inflates a zlib stream held in memory, 64 KiB of output at a time, and returns all of its bytes
 * or none. An empty result therefore stands for failure as well as for a stream of no content.
 */
#include "VolField/Legacy/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace ZaVF::Legacy {

std::vector<std::uint8_t> inflateZlib(std::span<const std::uint8_t> stream, std::size_t limit) {
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return {};
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (inflater.avail_in == 0 && consumed < stream.size()) {
            // zlib counts its input in a `uInt`, so a longer stream is handed over in pieces.
            const std::size_t take = std::min<std::size_t>(stream.size() - consumed, UINT_MAX);
            inflater.next_in = const_cast<Bytef*>(stream.data() + consumed);
            inflater.avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        inflater.next_out = chunk;
        inflater.avail_out = sizeof chunk;
        status = inflate(&inflater, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - inflater.avail_out;
        // Tested before the chunk is appended, so the result never grows past the limit; exactly
        // the limit is still accepted.
        if (bytes.size() + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + produced);
        // Out of input before the stream's end: it was cut short.
        if (status == Z_BUF_ERROR ||
            (status == Z_OK && produced == 0 && inflater.avail_in == 0 && consumed == stream.size()))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&inflater);
    // Bytes from a stream that did not reach its end are dropped.
    return status == Z_STREAM_END ? bytes : std::vector<std::uint8_t>();
}

} // namespace ZaVF::Legacy
