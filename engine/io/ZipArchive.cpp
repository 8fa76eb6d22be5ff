/*
 * Opens zip archives through a table of libzip function pointers and reads their entries under a
 * size limit. Each open closes the previous archive, gets the table from Zip(), opens a handle
 * from a path or from a private copy of the bytes, and passes it to Adopt(), which lists the
 * entries. Read() and TestIntegrity() both go through Stream(), which inflates one entry in chunks
 * and compares it with its stated size. Reading and closing use the pointer that Zip() set, so
 * they depend on an earlier open.
 */
#include "engine/io/ZipArchive.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <mutex>
#include <utility>
#include <zip.h>

#ifndef BRELLO_ZIP_LIBRARY
#define BRELLO_ZIP_LIBRARY "libzip.so.4"
#endif

namespace engine {
namespace {

// Upper bound of one read into Stream()'s stack buffer. An entry of 10000 bytes needs at least
// three reads, and testing an archive takes no more memory for large entries than for small ones.
constexpr size_t BUFFER = 4096;

// The libzip functions the archive calls. On the desktop libzip (and the compression and crypto libraries
// it needs) is opened at the first archive rather than at start: most runs never open one. The web links it.
struct ZipApi {
    // decltype takes the signature from zip.h without using the function, so the desktop needs the
    // header but no link to the library. The web build fills this struct by position: a new member
    // needs its address at the same place in the list in Zip(), and a Bind() call for the desktop.
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
    decltype(&zip_error_init) error_init = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_strerror) file_strerror = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_open) open = nullptr;
    decltype(&zip_open_from_source) open_from_source = nullptr;
    decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
};

// Set once libzip's functions are bound; they stay valid for the process (libzip is never closed), so an
// archive already open keeps working whatever happens to later opens.
const ZipApi* bound = nullptr;

// For a new archive: opens libzip on first use; nullptr (logged once) when it is missing.
const ZipApi* Zip() {
#if defined(__EMSCRIPTEN__)
    static const ZipApi api{&zip_discard,
                            &zip_error_fini,
                            &zip_error_init,
                            &zip_error_init_with_code,
                            &zip_error_strerror,
                            &zip_fclose,
                            &zip_file_strerror,
                            &zip_fopen_index,
                            &zip_fread,
                            &zip_get_num_entries,
                            &zip_open,
                            &zip_open_from_source,
                            &zip_source_buffer_create,
                            &zip_source_free,
                            &zip_stat_index,
                            &zip_stat_init,
                            &zip_strerror};
    return bound = &api;
#else
    static std::mutex mutex;
    static ZipApi api;
    // Held across opening and binding, so two threads that open their first archives together do
    // not fill the table at the same time.
    std::lock_guard lock(mutex);
    SharedLibrary& library = ZipArchive::Library();
    if (!library.Open()) {
        return nullptr;
    }
    if (bound == nullptr) {
        // The chain stops at the first function that cannot be bound, and `bound` is set only
        // after the last one, so no caller receives a table with gaps.
        bool ok =
            library.Bind(api.discard, "zip_discard") && library.Bind(api.error_fini, "zip_error_fini") &&
            library.Bind(api.error_init, "zip_error_init") &&
            library.Bind(api.error_init_with_code, "zip_error_init_with_code") &&
            library.Bind(api.error_strerror, "zip_error_strerror") &&
            library.Bind(api.fclose, "zip_fclose") && library.Bind(api.file_strerror, "zip_file_strerror") &&
            library.Bind(api.fopen_index, "zip_fopen_index") && library.Bind(api.fread, "zip_fread") &&
            library.Bind(api.get_num_entries, "zip_get_num_entries") && library.Bind(api.open, "zip_open") &&
            library.Bind(api.open_from_source, "zip_open_from_source") &&
            library.Bind(api.source_buffer_create, "zip_source_buffer_create") &&
            library.Bind(api.source_free, "zip_source_free") &&
            library.Bind(api.stat_index, "zip_stat_index") && library.Bind(api.stat_init, "zip_stat_init") &&
            library.Bind(api.strerror, "zip_strerror");
        if (!ok) {
            library.Fail(library.Error());
            return nullptr;
        }
        bound = &api;
    }
    return bound;
#endif
}

// For a bare code, as zip_open reports it: a temporary error object is built around the code to
// get its text. The text belongs to that object, so it is copied before error_fini releases it.
std::string ErrorText(const ZipApi& api, int code) {
    zip_error_t error;
    api.error_init_with_code(&error, code);
    std::string text = api.error_strerror(&error);
    api.error_fini(&error);
    return text;
}

std::string ErrorText(const ZipApi& api, zip_error_t* error) {
    return api.error_strerror(error);
}

} // namespace

SharedLibrary& ZipArchive::Library() {
    static SharedLibrary library(BRELLO_ZIP_LIBRARY, "content packages (zip archives)");
    return library;
}

ZipArchive::~ZipArchive() {
    Close();
}

// Taking the handle out of `other` leaves it closed, so its destructor does not discard the
// archive that now belongs here.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive(std::exchange(other.archive, nullptr)), memory(std::move(other.memory)),
      label(std::move(other.label)), entries(std::move(other.entries)), error(std::move(other.error)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    // Without this test, Close() would discard the very archive that is being assigned.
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

// May be called when nothing is open. The handle goes before `memory`, since the source of an
// in-memory archive points into that buffer. The label stays, so a Fail() after Close() can still
// name the archive.
void ZipArchive::Close() {
    if (archive != nullptr) {
        bound->discard(archive); // read-only: nothing to write back
        archive = nullptr;
    }
    memory.clear();
    entries.clear();
}

// Returns false so that callers can end with it. The reason comes by value, which lets Read() and
// TestIntegrity() pass `error` itself: it is copied before the member is overwritten.
bool ZipArchive::Fail(std::string_view operation, std::string reason) {
    error = std::move(reason);
    Log::Error("Failed to " + std::string(operation) + " '" + label + "': " + error + ".");
    return false;
}

bool ZipArchive::OpenFile(const std::filesystem::path& file) {
    Close();
    label = file.string();
    std::error_code ec;
    // Only an existing regular file of 0 bytes stops here. A missing file goes on to libzip, whose
    // error code gives the reason.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
        return Fail("open zip archive", "the file is empty"); // libzip would take it for a new, empty archive
    }
    const ZipApi* api = Zip();
    if (api == nullptr) {
        return Fail("open zip archive", "libzip is not available: " + Library().Error());
    }
    int code = 0;
    zip* opened = api->open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (opened == nullptr) {
        return Fail("open zip archive", ErrorText(*api, code));
    }
    return Adopt(opened);
}

bool ZipArchive::OpenBytes(std::span<const uint8_t> bytes, std::string name) {
    Close();
    label = std::move(name);
    if (bytes.empty()) {
        return Fail("open zip archive", "no bytes to read"); // libzip would take it for a new, empty archive
    }
    const ZipApi* api = Zip();
    if (api == nullptr) {
        return Fail("open zip archive", "libzip is not available: " + Library().Error());
    }
    // The archive reads from this copy, so the caller's bytes need not outlive the call. The 0
    // given to source_buffer_create tells libzip not to free the buffer, because the vector owns
    // it.
    memory.assign(bytes.begin(), bytes.end());
    zip_error_t zipError;
    api->error_init(&zipError);
    zip_source_t* source = api->source_buffer_create(memory.data(), memory.size(), 0, &zipError);
    if (source == nullptr) {
        std::string text = ErrorText(*api, &zipError);
        api->error_fini(&zipError);
        memory.clear();
        return Fail("open zip archive", text);
    }
    // On success the archive takes over the source and frees it when discarded. On failure the
    // source still belongs to this method, which frees it before clearing the buffer it points to.
    zip* opened = api->open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (opened == nullptr) {
        std::string text = ErrorText(*api, &zipError);
        api->error_fini(&zipError);
        api->source_free(source);
        memory.clear();
        return Fail("open zip archive", text);
    }
    api->error_fini(&zipError);
    return Adopt(opened);
}

// Takes over the handle and lists the entries in libzip's order. A position in `entries` is also
// the libzip index, which Stream() relies on, so an entry that cannot be described fails the whole
// open instead of being skipped.
bool ZipArchive::Adopt(zip* opened) {
    const ZipApi& api = *bound;
    archive = opened;
    zip_int64_t count = api.get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        api.stat_init(&stat);
        if (api.stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME)) {
            // Built before Close(), because the message belongs to the archive that Close()
            // discards.
            std::string text = "entry " + std::to_string(i) + ": " + api.strerror(archive);
            Close();
            return Fail("open zip archive", text);
        }
        Entry entry;
        entry.name = stat.name;
        // Zip marks a folder by a trailing slash: "maps/" is a directory, "maps/a.json" is not.
        entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
        // An entry without a stated size counts as 0 bytes, so Stream() fails it as soon as it
        // yields data.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entries.push_back(std::move(entry));
    }
    error.clear();
    return true;
}

// Compares exactly, case included, in archive order; of duplicate names the first is returned.
std::optional<size_t> ZipArchive::Find(std::string_view name) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// Sets `error` but does not log; the callers do that through Fail(). The sink may already have
// received part of the entry when a failure shows up, so what it collected counts only if this
// returns true.
template <class Sink> bool ZipArchive::Stream(size_t index, uint64_t maxBytes, Sink&& sink) {
    if (archive == nullptr) {
        error = "no archive is open";
        return false;
    }
    if (index >= entries.size()) {
        error = "there is no entry " + std::to_string(index);
        return false;
    }
    const ZipApi& api = *bound;
    const Entry& entry = entries[index];
    if (entry.size > maxBytes) {
        error =
            "entry '" + entry.name + "' is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    zip_file_t* file = api.fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = "entry '" + entry.name + "': " + api.strerror(archive);
        return false;
    }
    uint8_t buffer[BUFFER];
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        // libzip compares the CRC when the data ends and reports a mismatch as a failed read, so
        // the loop has to go on until it gets 0.
        zip_int64_t got = api.fread(file, buffer, sizeof buffer);
        if (got < 0) {
            error = "entry '" + entry.name + "': " + api.file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        // Counted before the sink runs, so the sink gets no chunk that passes the stated size.
        // With 5000 bytes stated, a chunk of 4096 goes through; another of 1000 makes 5096 and
        // ends the loop.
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
    // The close call comes first in the condition, so it also runs after a failure; testing `ok`
    // second keeps the earlier reason from being replaced.
    if (api.fclose(file) != 0 && ok) {
        error = "entry '" + entry.name + "': " + api.strerror(archive);
        ok = false;
    }
    // Catches an entry that ends early: 5000 bytes stated and 4096 delivered is a failure.
    if (ok && total != entry.size) {
        error = "entry '" + entry.name + "' holds " + std::to_string(total) + " bytes, not the stated " +
                std::to_string(entry.size);
        ok = false;
    }
    return ok;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(size_t index, uint64_t maxBytes) {
    std::vector<uint8_t> data;
    // A stated size past the limit reserves nothing. A bad index or size is left to Stream(),
    // which sets the reason.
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

// The empty sink lets Stream() make all its checks while keeping no data. Directory entries are
// streamed too, and an open archive without entries passes.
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
