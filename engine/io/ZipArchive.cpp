#include "engine/io/ZipArchive.h"

#include "engine/core/Log.h"

#include <utility>
#include <zip.h>

namespace engine {
namespace {

constexpr size_t BUFFER = 4096;

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

} // namespace

ZipArchive::~ZipArchive() {
    Close();
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive(std::exchange(other.archive, nullptr)), memory(std::move(other.memory)),
      label(std::move(other.label)), entries(std::move(other.entries)), error(std::move(other.error)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        Close();
        archive = std::exchange(other.archive, nullptr);
        memory = std::move(other.memory); // the heap buffer moves with it: the archive's source stays valid
        label = std::move(other.label);
        entries = std::move(other.entries);
        error = std::move(other.error);
    }
    return *this;
}

void ZipArchive::Close() {
    if (archive != nullptr) {
        zip_discard(archive); // read-only: nothing to write back
        archive = nullptr;
    }
    memory.clear();
    entries.clear();
}

bool ZipArchive::Fail(std::string_view operation, std::string reason) {
    error = std::move(reason);
    Log::Error("Failed to " + std::string(operation) + " '" + label + "': " + error + ".");
    return false;
}

bool ZipArchive::OpenFile(const std::filesystem::path& file) {
    Close();
    label = file.string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
        return Fail("open zip archive", "the file is empty"); // libzip would take it for a new, empty archive
    }
    int code = 0;
    zip* opened = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (opened == nullptr) {
        return Fail("open zip archive", ErrorText(code));
    }
    return Adopt(opened);
}

bool ZipArchive::OpenBytes(std::span<const uint8_t> bytes, std::string name) {
    Close();
    label = std::move(name);
    if (bytes.empty()) {
        return Fail("open zip archive", "no bytes to read"); // libzip would take it for a new, empty archive
    }
    memory.assign(bytes.begin(), bytes.end());
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(memory.data(), memory.size(), 0, &zipError);
    if (source == nullptr) {
        std::string text = ErrorText(&zipError);
        zip_error_fini(&zipError);
        memory.clear();
        return Fail("open zip archive", text);
    }
    zip* opened = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (opened == nullptr) {
        std::string text = ErrorText(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(source);
        memory.clear();
        return Fail("open zip archive", text);
    }
    zip_error_fini(&zipError);
    return Adopt(opened);
}

bool ZipArchive::Adopt(zip* opened) {
    archive = opened;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME)) {
            std::string text = "entry " + std::to_string(i) + ": " + zip_strerror(archive);
            Close();
            return Fail("open zip archive", text);
        }
        Entry entry;
        entry.name = stat.name;
        entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entries.push_back(std::move(entry));
    }
    error.clear();
    return true;
}

std::optional<size_t> ZipArchive::Find(std::string_view name) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

template <class Sink> bool ZipArchive::Stream(size_t index, uint64_t maxBytes, Sink&& sink) {
    if (archive == nullptr) {
        error = "no archive is open";
        return false;
    }
    if (index >= entries.size()) {
        error = "there is no entry " + std::to_string(index);
        return false;
    }
    const Entry& entry = entries[index];
    if (entry.size > maxBytes) {
        error =
            "entry '" + entry.name + "' is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = "entry '" + entry.name + "': " + zip_strerror(archive);
        return false;
    }
    uint8_t buffer[BUFFER];
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            error = "entry '" + entry.name + "': " + zip_file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<uint64_t>(got);
        if (total > maxBytes) { // the stated size lied
            error = "entry '" + entry.name + "' is larger than the limit of " + std::to_string(maxBytes) +
                    " bytes";
            ok = false;
            break;
        }
        if (total > entry.size) { // stop inflating at once: the rest is not what the archive states
            error = "entry '" + entry.name + "' holds more than the stated " + std::to_string(entry.size) +
                    " bytes";
            ok = false;
            break;
        }
        sink(buffer, static_cast<size_t>(got));
    }
    if (zip_fclose(file) != 0 && ok) {
        error = "entry '" + entry.name + "': " + zip_strerror(archive);
        ok = false;
    }
    if (ok && total != entry.size) {
        error = "entry '" + entry.name + "' holds " + std::to_string(total) + " bytes, not the stated " +
                std::to_string(entry.size);
        ok = false;
    }
    return ok;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(size_t index, uint64_t maxBytes) {
    std::vector<uint8_t> data;
    if (index < entries.size() && entries[index].size <= maxBytes) {
        data.reserve(static_cast<size_t>(entries[index].size));
    }
    if (!Stream(index, maxBytes,
                [&](const uint8_t* bytes, size_t size) { data.insert(data.end(), bytes, bytes + size); })) {
        Fail("read zip archive", error);
        return std::nullopt;
    }
    error.clear();
    return data;
}

bool ZipArchive::TestIntegrity(uint64_t maxEntryBytes) {
    if (archive == nullptr) {
        return Fail("test zip archive", "no archive is open");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!Stream(i, maxEntryBytes, [](const uint8_t*, size_t) {})) {
            return Fail("test zip archive", error);
        }
    }
    error.clear();
    return true;
}

} // namespace engine
