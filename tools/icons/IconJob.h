// One shop picture to make: which catalogue entry, the model to show (empty for hat 0, "no hat", which is
// drawn instead) and the file to write. FromCatalogue turns the catalogue into the list, in catalogue order.
#pragma once

#include "game/meta/ShopData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace icons {

enum class IconKind { Character, Hat, NoHat };

struct IconJob {
    IconKind kind = IconKind::Character;
    std::string name;          // the catalogue entry's name, for messages
    std::string modelResource; // "Characters/Bean", "Hats/Crown"; empty for NoHat
    std::filesystem::path file;

    // Every model item, then every hat item; each written to <outRoot>/<previewSprite>.png. With `only`
    // given, just the entries of those names. Entries whose name or picture path would leave their folder are
    // skipped with an error in `errors`.
    static std::vector<IconJob> FromCatalogue(const game::ShopData& catalogue,
                                              const std::filesystem::path& outRoot,
                                              const std::vector<std::string>& only,
                                              std::vector<std::string>& errors);
};

} // namespace icons
