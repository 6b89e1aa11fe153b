// A design file from outside: refused with a message that names the file, or opened into a design that saves and
// opens again. The add-in is loaded, so its entities and migrators take part. An input whose first byte is odd is the
// file itself; otherwise the rest is a design's document, then its byte entries, each after a line
// "#entry NAME", zipped here so that the fuzzer spends its time past the zip's checksums.
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/DesignFile.h"

#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path path = [] {
        auto made = fs::temp_directory_path() / ("fuzz-design-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

bool zipEntries(std::string_view text, const fs::path& file) {
    std::vector<std::pair<std::string, std::string_view>> entries;
    static constexpr std::string_view marker = "\n#entry ";
    std::string name = Zo::DesignFile::kDocumentEntry;
    for (;;) {
        const std::size_t next = text.find(marker);
        entries.emplace_back(name, text.substr(0, next));
        if (next == std::string_view::npos)
            break;
        text.remove_prefix(next + marker.size());
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return false;
        name = std::string(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        std::abort();
    bool added = true;
    for (const auto& [entry, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (zip_file_add(zip, entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            added = false;
        }
    }
    if (zip_close(zip) != 0)
        zip_discard(zip);
    return added;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const fs::path file = folder() / "input.vfd";
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 1)
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(rest.data(), std::streamsize(rest.size()));
    else if (!zipEntries(rest, file))
        return 0;

    Zo::Status status;
    std::unique_ptr<Zo::Asset> design = Zo::DesignFile::open(file, status);
    if (!design) {
        if (!status.isError() || Zo::toUtf8(status.toString()).find(file.filename().string()) == std::string::npos)
            std::abort();
        return 0;
    }
    const fs::path again = folder() / "again.vfd";
    if (!Zo::DesignFile::save(*design, again).isOk())
        return 0; // a design that holds what cannot be written is refused at saving, with a message
    Zo::Status reopened;
    if (!Zo::DesignFile::open(again, reopened))
        std::abort();
    return 0;
}
