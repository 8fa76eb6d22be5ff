/*
 * Turns a linked GL program into a self-checking file and back. Save asks the driver for the
 * program's binary, packs it through Encode and writes it under the source hash; Load reads that
 * file, has Decode check it and hands the binary to the driver. Encode and Decode have to agree
 * byte for byte on the layout, and they touch neither GL nor the disk. Load and Save make GL
 * calls, so they need the context current. On Emscripten, Load and Save do nothing and report
 * failure.
 */
#include "engine/render/ProgramBinaryStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Sha256.h"
#include "engine/render/GlContext.h"

#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <span>

namespace engine {
namespace {

// The magic, the version and the digest size define the file layout shared by Encode and Decode.
// If the layout changes, raise FORMAT_VERSION, so that Decode turns older files away by version
// instead of misreading their fields.
constexpr char MAGIC[4] = {'B', 'R', 'P', 'B'};
constexpr uint32_t FORMAT_VERSION = 1;
constexpr size_t DIGEST_BYTES = 32;
constexpr size_t MAX_BINARY = 64u << 20; // no real program is near this; a larger length is damage

// Writes the lowest byte first whatever the host's byte order, as Reader::U32 expects: 300 becomes
// 44, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A cursor over the entry's bytes. A read checks that enough bytes remain before it moves on, so
// `at` stays within the size and `bytes.size() - at` cannot wrap around. It holds a reference, so
// the vector has to outlive it.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool U32(uint32_t& value) {
        if (bytes.size() - at < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
        }
        at += 4;
        return true;
    }
    // Copies nothing: `data` points into the vector and is good only as long as that vector is
    // alive and unchanged.
    bool Bytes(size_t count, const uint8_t*& data) {
        if (bytes.size() - at < count) {
            return false;
        }
        data = bytes.data() + at;
        at += count;
        return true;
    }
    bool Text(std::string& text) {
        uint32_t length = 0;
        const uint8_t* data = nullptr;
        // The 4096 limit refuses an absurd length before any text is copied. Encode applies no
        // such limit, so a longer text would be written but then refused here.
        if (!U32(length) || length > 4096 || !Bytes(length, data)) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(data), length);
        return true;
    }
};

// glGetString may return null, from which a std::string must not be built; that case becomes an
// empty text.
std::string GlText(GLenum what) {
    const auto* text = reinterpret_cast<const char*>(glGetString(what));
    return text != nullptr ? text : "";
}

} // namespace

std::string ProgramBinaryStore::DriverKey() {
    if (!GlContext::Alive()) {
        return {};
    }
    // The version strings are part of the key, so a driver update that changes them makes older
    // entries unusable, and Load then drops them.
    return GlText(GL_VENDOR) + "|" + GlText(GL_RENDERER) + "|" + GlText(GL_VERSION) + "|" +
           GlText(GL_SHADING_LANGUAGE_VERSION);
}

std::string ProgramBinaryStore::SourceHash(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
    // The labels mark where one source ends and the other begins. Without them, the pairs "ab" +
    // "c" and "a" + "bc" would join to the same text and get the same hash. Changing a label
    // changes the hashes, so existing files would no longer be found.
    std::string all;
    all.reserve(vertexSource.size() + fragmentSource.size() + 16);
    all += "vertex\n";
    all += vertexSource;
    all += "\nfragment\n";
    all += fragmentSource;
    return Sha256::HexDigest(std::string_view(all));
}

// Layout: magic, version, driver text, source hash text, binary format, binary length, binary,
// then a SHA-256 of everything before it. With a 10-character driver, a 64-character hash and a
// 1000-byte binary that is 4 + 4 + 14 + 68 + 4 + 4 + 1000 + 32 = 1130 bytes.
std::vector<uint8_t> ProgramBinaryStore::Encode(const Entry& entry) {
    std::vector<uint8_t> out(MAGIC, MAGIC + 4);
    PutU32(out, FORMAT_VERSION);
    PutText(out, entry.driver);
    PutText(out, entry.sourceHash);
    PutU32(out, entry.format);
    PutU32(out, static_cast<uint32_t>(entry.binary.size()));
    out.insert(out.end(), entry.binary.begin(), entry.binary.end());
    Sha256::Digest digest = Sha256::Of(std::span<const uint8_t>(out.data(), out.size()));
    out.insert(out.end(), digest.begin(), digest.end());
    return out;
}

std::optional<ProgramBinaryStore::Entry> ProgramBinaryStore::Decode(const std::vector<uint8_t>& bytes,
                                                                    const std::string& driver,
                                                                    const std::string& sourceHash,
                                                                    std::string& why) {
    // The size test comes first: it keeps memcmp inside the buffer and keeps the subtraction for
    // `body` from wrapping around.
    if (bytes.size() < 4 + DIGEST_BYTES || std::memcmp(bytes.data(), MAGIC, 4) != 0) {
        why = "not a shader cache entry";
        return std::nullopt;
    }
    const size_t body = bytes.size() - DIGEST_BYTES;
    // The checksum is compared before any field is parsed, so accidental damage is reported as
    // such and not as a wrong version or driver.
    Sha256::Digest digest = Sha256::Of(std::span<const uint8_t>(bytes.data(), body));
    if (std::memcmp(digest.data(), bytes.data() + body, DIGEST_BYTES) != 0) {
        why = "the entry is damaged (checksum mismatch)";
        return std::nullopt;
    }
    // The body without its digest, so that the reader's end is the end of the binary. Reading
    // starts at 4, just past the magic.
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(body));
    Reader read{head, 4};
    uint32_t version = 0;
    Entry entry;
    uint32_t length = 0;
    const uint8_t* data = nullptr;
    if (!read.U32(version)) {
        why = "the entry is cut short";
        return std::nullopt;
    }
    if (version != FORMAT_VERSION) {
        why = "the entry has format " + std::to_string(version) + ", not " + std::to_string(FORMAT_VERSION);
        return std::nullopt;
    }
    // The order of the reads is the order Encode writes in. The last test requires the binary to
    // end exactly where the body does, so leftover bytes fail as well as missing ones.
    if (!read.Text(entry.driver) || !read.Text(entry.sourceHash) || !read.U32(entry.format) ||
        !read.U32(length) || length > MAX_BINARY || !read.Bytes(length, data) || read.at != head.size()) {
        why = "the entry is cut short or has extra bytes";
        return std::nullopt;
    }
    if (entry.driver != driver) {
        why = "it was made by another driver ('" + entry.driver + "')";
        return std::nullopt;
    }
    if (entry.sourceHash != sourceHash) {
        why = "it was made from other sources";
        return std::nullopt;
    }
    if (length == 0) {
        why = "the entry holds no program";
        return std::nullopt;
    }
    // `data` still points into `head`, so the bytes are copied out before `head` goes away.
    entry.binary.assign(data, data + length);
    return entry;
}

bool ProgramBinaryStore::Supported() {
#ifdef __EMSCRIPTEN__
    return false; // WebGL has no program binaries
#else
    if (!GlContext::Alive()) {
        return false;
    }
    // epoxy gives the version as major times ten plus minor, so 41 is OpenGL 4.1, where program
    // binaries became core. Older desktop contexts need the extension; ES contexts skip this test
    // and rely on the format count below.
    if (!GlContext::IsEs() && epoxy_gl_version() < 41 &&
        !epoxy_has_gl_extension("GL_ARB_get_program_binary")) {
        return false;
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may have the calls and still offer no formats, in which case there is nothing to
    // store.
    return formats > 0;
#endif
}

std::filesystem::path ProgramBinaryStore::FileFor(const std::string& sourceHash) const {
    // Only the source hash names the file, so entries from two drivers for the same sources share
    // one path, and the later Save replaces the earlier.
    return folder / (sourceHash + ".bin");
}

unsigned ProgramBinaryStore::Load(const std::string& name, const std::string& sourceHash) {
#ifdef __EMSCRIPTEN__
    (void)name;
    (void)sourceHash;
    return 0;
#else
    const std::filesystem::path file = FileFor(sourceHash);
    std::error_code exists;
    // A missing file is the ordinary first-run case, so it returns 0 without a log line.
    if (!std::filesystem::exists(file, exists)) {
        return 0;
    }
    // Shared exit for an entry that exists but cannot be used: logs the reason, deletes the file
    // and returns 0. A failed deletion is ignored, since a later Save writes to the same path
    // anyway.
    auto drop = [&](const std::string& why) {
        Log::Info("Failed to load cached shader '" + name + "': " + why + "; building it from source.");
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return 0u;
    };
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(file);
    if (!bytes) {
        return drop("the file cannot be read");
    }
    std::string why;
    std::optional<Entry> entry = Decode(*bytes, DriverKey(), sourceHash, why);
    if (!entry) {
        return drop(why);
    }
    // Clears errors left by earlier GL calls; otherwise the check below would blame this binary
    // for them and drop a good entry.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, entry->format, entry->binary.data(), static_cast<GLsizei>(entry->binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Both signs count: an unknown format raises a GL error, while a binary the driver no longer
    // accepts shows up as a failed link. The program object is deleted here because the caller
    // gets only 0.
    if (glGetError() != GL_NO_ERROR || linked == 0) {
        glDeleteProgram(program);
        return drop("the driver refused the binary");
    }
    return program;
#endif
}

bool ProgramBinaryStore::Save(const std::string& name, const std::string& sourceHash, unsigned program) {
#ifdef __EMSCRIPTEN__
    (void)name;
    (void)sourceHash;
    (void)program;
    return false;
#else
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of zero means the driver has no binary to give for this program, so nothing is
    // written.
    if (length <= 0) {
        return false;
    }
    Entry entry;
    entry.driver = DriverKey();
    entry.sourceHash = sourceHash;
    entry.binary.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, entry.binary.data());
    if (written <= 0) {
        return false;
    }
    // Trims the buffer to what the driver actually wrote, so the stored length matches the real
    // binary.
    entry.binary.resize(static_cast<size_t>(written));
    entry.format = format;
    std::error_code made;
    // The error code is not examined: if the folder could not be made, the write below fails and
    // is reported there.
    std::filesystem::create_directories(folder, made);
    std::vector<uint8_t> bytes = Encode(entry);
    if (!Files::WriteBytesAtomic(FileFor(sourceHash), bytes)) {
        Log::Warning("Failed to save cached shader '" + name + "': the shader cache folder is not writable.");
        return false;
    }
    return true;
#endif
}

} // namespace engine
