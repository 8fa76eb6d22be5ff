// Fuzz target for every loader of outside input: the save record, the level and question files, the
// catalogue, the themes and the content package's zip reading. The first byte picks the loader. Whatever the
// input, the loaders must return a result or nothing, never crash, hang or leak; a parsed save record must
// write back to text that parses to the same record.
//
//   ./test runs it for a fixed number of inputs; by hand: build/test/tests/content_fuzz -max_total_time=600
#include "engine/core/Log.h"
#include "engine/io/ZipArchive.h"
#include "game/content/Levels.h"
#include "game/content/Question.h"
#include "game/content/Questions.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameData.h"
#include "game/meta/ShopData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    switch (data[0] % 6) {
    case 0: {
        const game::GameData fresh(24, 17);
        if (auto record = game::GameData::FromJson(text, fresh)) {
            auto again = game::GameData::FromJson(record->ToJson(), fresh);
            if (!again || again->ToJson() != record->ToJson()) {
                std::abort();
            }
            if (record->UnlockedCharacters.size() < 24 || record->AdsWatchedHats.size() < 17) {
                std::abort();
            }
        }
        break;
    }
    case 1:
        if (auto levels = game::Levels::Parse(text, error)) {
            for (const auto& level : levels->levels) {
                if (level.tournaments.empty()) {
                    std::abort();
                }
            }
        }
        break;
    case 2:
        if (auto questions = game::Questions::Parse(text, error)) {
            for (const auto& q : questions->questions) {
                if (q.answers.size() < 2 || q.correctAnswer < 0 ||
                    q.correctAnswer >= static_cast<int>(q.answers.size())) {
                    std::abort();
                }
                game::Question::ImageResourcePath(q.image);
            }
        }
        game::Question::ImageResourcePath(text);
        break;
    case 3:
        game::ShopData::Parse(text);
        break;
    case 4:
        game::ThemeObject::Parse(text, error);
        break;
    case 5: {
        engine::ZipArchive archive;
        if (archive.OpenBytes({data + 1, size - 1}, "fuzz")) {
            archive.TestIntegrity(1 << 20);
            for (size_t i = 0; i < archive.Entries().size() && i < 8; ++i) {
                archive.Read(i, 1 << 20);
            }
        }
        break;
    }
    }
    return 0;
}
