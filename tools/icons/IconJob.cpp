/*
 * Turns the shop catalogue into a list of picture jobs, characters first and hats after them, each
 * in catalogue order. Every selected item has its names checked before they become a model
 * resource and an output path. An item that does not pass adds a message to the caller's error
 * list and is left out, while the others go on.
 */
#include "tools/icons/IconJob.h"

#include <algorithm>

namespace icons {
namespace {

// A relative resource path of plain names: no root, no "..", no empty part, no backslash. The catalogue is
// our own file, but its text still decides where the tool writes.
bool IsPlainPath(const std::string& text, bool allowFolders) {
    if (text.empty() || text.find('\\') != std::string::npos || text.find('\0') != std::string::npos ||
        (!allowFolders && text.find('/') != std::string::npos)) {
        return false;
    }
    size_t start = 0;
    // The bound includes the end of the text so that a trailing slash is caught: for "a/" the
    // second pass starts at 2, finds an empty part and refuses it. A leading slash fails the same
    // way on the first pass.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

template <class Item>
void Add(const std::vector<Item>& items, IconKind kind, const char* folder,
         const std::filesystem::path& outRoot, const std::vector<std::string>& only,
         std::vector<IconJob>& jobs, std::vector<std::string>& errors) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // An empty `only` selects everything. Items filtered out here are not checked, so their
        // bad paths raise no error.
        if (!only.empty() && std::find(only.begin(), only.end(), item.name) == only.end()) {
            continue;
        }
        // The index counts the whole catalogue, filtered items included, so hat 0 keeps its
        // meaning under any selection.
        bool noHat = kind == IconKind::Hat && i == 0;
        // The name of hat 0 is exempt because no model path is made from it; its previewSprite
        // still decides the output file.
        if ((!noHat && !IsPlainPath(item.name, false)) || !IsPlainPath(item.previewSprite, true)) {
            errors.push_back(std::string(folder) + " item " + std::to_string(i) + " '" + item.name +
                             "': name or previewSprite '" + item.previewSprite +
                             "' is not a plain relative path");
            continue;
        }
        IconJob job;
        job.kind = noHat ? IconKind::NoHat : kind;
        job.name = item.name;
        job.modelResource = noHat ? std::string() : std::string(folder) + "/" + item.name;
        // A previewSprite of "Shop/Cap" becomes Shop/Cap.png under the output root.
        job.file = outRoot / (item.previewSprite + ".png");
        jobs.push_back(std::move(job));
    }
}

} // namespace

std::vector<IconJob> IconJob::FromCatalogue(const game::ShopData& catalogue,
                                            const std::filesystem::path& outRoot,
                                            const std::vector<std::string>& only,
                                            std::vector<std::string>& errors) {
    std::vector<IconJob> jobs;
    Add(catalogue.modelItems, IconKind::Character, "Characters", outRoot, only, jobs, errors);
    Add(catalogue.hatItems, IconKind::Hat, "Hats", outRoot, only, jobs, errors);
    return jobs;
}

} // namespace icons
