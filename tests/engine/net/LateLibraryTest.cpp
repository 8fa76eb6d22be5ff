// The libraries the engine opens when first needed (libcurl, libzip, SDL2_mixer): none is mapped before its
// feature is used, the feature works once it is, and a library that is missing logs one clear line while the
// rest goes on (a web request fails with a connection error, an archive does not open, the game runs silent).
// Each test case runs in its own process (ctest), so "not mapped yet" is seen from a clean start.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedLibrary.h"
#include "engine/io/Files.h"
#include "engine/io/ZipArchive.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZipWriter.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

using engine::SharedLibrary;
using engine::WebError;
using engine::WebRequest;
using engine::WebResponse;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using testing_support::ZipWriter;

namespace {

constexpr const char* MISSING = "libbrello-no-such-library.so.1";

// Whether the process has `file` mapped, without mapping it.
bool Mapped(const char* file) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle); // drops only the reference NOLOAD took
    }
    return handle != nullptr;
}

WebResponse Fetch(TestWorld& world, const std::string& url) {
    WebRequest request = WebRequest::Get(url, {});
    EXPECT_TRUE(world.RunRealTimeUntil([&] { return request.IsDone(); })) << url;
    return request.Response();
}

// Points a library at a file that does not exist for the scope, then back at its own.
class Missing {
public:
    explicit Missing(SharedLibrary& library) : library(library), file(library.File()) {
        library.ReplaceFileForTests(MISSING);
    }
    ~Missing() { library.ReplaceFileForTests(file); }

private:
    SharedLibrary& library;
    std::string file;
};

std::string CurlFile() {
    return engine::CurlLibrary::Library().File();
}

} // namespace

TEST(SharedLibrary, OpensOnceFindsSymbolsAndReportsWhatIsMissing) {
    LogCapture log;
    SharedLibrary missing(MISSING, "the test's feature");
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.Open()); // remembered: not searched, not logged again
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Find("anything"), nullptr);
    EXPECT_NE(missing.Error().find(MISSING), std::string::npos) << missing.Error();
    EXPECT_EQ(log.Count(std::string("Failed to load '") + MISSING + "': "), 1);
    EXPECT_TRUE(log.Contains(". Running without the test's feature."));

    SharedLibrary c("libc.so.6", "the C library");
    ASSERT_TRUE(c.Open()) << c.Error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.Bind(length, "strlen"));
    EXPECT_EQ(length("late"), 4u);
    EXPECT_EQ(c.Find("brello_no_such_symbol"), nullptr);
    EXPECT_EQ(c.Error(), "no symbol 'brello_no_such_symbol'");
    c.Fail("no symbol 'brello_no_such_symbol'");
    EXPECT_FALSE(c.IsOpen());
    EXPECT_TRUE(log.Contains("Failed to load 'libc.so.6': no symbol 'brello_no_such_symbol'. Running without "
                             "the C library."));
}

TEST(LateLibrary, LibcurlIsOpenedByTheFirstWebTransferOnly) {
    TestWorld world("late-curl");
    LocalHttpServer server;
    server.Serve("/hello", LocalHttpServer::Route::Body("hello"));
    auto file = world.DataDir() / "cloud" / "remote_config.json";
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, "{}"));

    // A file address needs no libcurl: the client's thread runs, libcurl stays out.
    WebResponse local = Fetch(world, "file://" + file.string());
    EXPECT_TRUE(local.Succeeded()) << local.errorText;
    EXPECT_FALSE(Mapped(CurlFile().c_str()));

    WebResponse web = Fetch(world, server.Url("/hello"));
    EXPECT_TRUE(web.Succeeded()) << web.errorText;
    EXPECT_EQ(web.body, "hello");
    EXPECT_TRUE(Mapped(CurlFile().c_str()));
}

TEST(LateLibrary, WithoutLibcurlWebRequestsFailAndFilesStillArrive) {
    LogCapture log;
    auto missing = std::make_unique<Missing>(engine::CurlLibrary::Library());
    TestWorld world("late-curl-missing");
    LocalHttpServer server;
    server.Serve("/hello", LocalHttpServer::Route::Body("hello"));
    auto file = world.DataDir() / "cloud" / "package.zip";
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, "PK"));

    for (int round = 0; round < 2; ++round) {
        WebResponse web = Fetch(world, server.Url("/hello"));
        EXPECT_EQ(web.error, WebError::Connection);
        EXPECT_NE(web.errorText.find("libcurl is not available"), std::string::npos) << web.errorText;
        EXPECT_EQ(Fetch(world, "file://" + file.string()).body, "PK");
    }
    EXPECT_EQ(log.Count(std::string("Failed to load '") + MISSING + "'"), 1);
    EXPECT_TRUE(log.Contains("Running without downloads (http and https)."));
    EXPECT_EQ(server.RequestCount("/hello"), 0);

    // The real library, opened as late as ever, by a client of a new world.
    missing.reset();
    TestWorld next("late-curl-back");
    EXPECT_EQ(Fetch(next, server.Url("/hello")).body, "hello");
}

TEST(LateLibrary, LibzipIsOpenedByTheFirstArchiveAndItsAbsenceFailsTheOpen) {
    std::vector<uint8_t> package = ZipWriter().File("levels.json", "[1]").Bytes();
    const std::string file = engine::ZipArchive::Library().File();
    EXPECT_FALSE(Mapped(file.c_str()));
    {
        Missing missing(engine::ZipArchive::Library());
        LogCapture log;
        engine::ZipArchive zip;
        EXPECT_FALSE(zip.OpenBytes(package, "brello_en.zip"));
        EXPECT_FALSE(zip.IsOpen());
        EXPECT_NE(zip.Error().find("libzip is not available"), std::string::npos) << zip.Error();
        EXPECT_TRUE(log.Contains("Failed to open zip archive 'brello_en.zip': libzip is not available"));
        EXPECT_TRUE(log.Contains("Running without content packages (zip archives)."));
        EXPECT_FALSE(Mapped(file.c_str()));
    }
    engine::ZipArchive zip;
    ASSERT_TRUE(zip.OpenBytes(package, "brello_en.zip")) << zip.Error();
    EXPECT_TRUE(Mapped(file.c_str()));
    auto levels = zip.Read(0);
    ASSERT_TRUE(levels);
    EXPECT_EQ(std::string(levels->begin(), levels->end()), "[1]");
    EXPECT_TRUE(zip.TestIntegrity());
}

TEST(LateLibrary, TheSoundDeviceOpensTheMixerAndWithoutItTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld world("late-mixer");
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    const std::string file = engine::SdlAudioBackend::Library().File();
    EXPECT_FALSE(Mapped(file.c_str()));
    {
        Missing missing(engine::SdlAudioBackend::Library());
        LogCapture log;
        EXPECT_FALSE(audio.Open());
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_TRUE(log.Contains("Running without sound."));
        // The sources play into the silent recorder, as on a machine without a device.
        ASSERT_NE(audio.Recorder(), nullptr);
        audio.Recorder()->SetRecording(true);
        engine::GameObject& holder = engine::GameObject::Create("Sound");
        auto& source = holder.AddComponent<engine::AudioSource>();
        source.PlayOneShot(audio.LoadClip("Button"));
        EXPECT_EQ(audio.Recorder()->PlayedNames(), std::vector<std::string>{"Button"});
    }
    ASSERT_TRUE(audio.Open()) << "the mixer did not open on SDL's dummy driver";
    EXPECT_TRUE(Mapped(file.c_str()));
    engine::GameObject& holder = engine::GameObject::Create("Music");
    auto& source = holder.AddComponent<engine::AudioSource>();
    source.SetClip(audio.LoadMusic("Music"));
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    audio.Close();
}

TEST(LateLibrary, WithoutASoundDeviceTheMixerIsNeverMapped) {
    // ALSA's driver with a device that does not exist: SDL starts, the device does not open.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "brello-no-such-device", 1);
    TestWorld world("late-mixer-no-device");
    LogCapture log;
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_TRUE(log.Contains("Failed to open 'sound device': ")) << "no line said why the game is silent";
    EXPECT_FALSE(Mapped(engine::SdlAudioBackend::Library().File().c_str()));
}
