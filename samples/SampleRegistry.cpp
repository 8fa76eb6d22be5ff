/*
 * Keeps the samples in one list, seeded with the built-in ones, which lookups, additions and the
 * list of names all share.
 */
#include "samples/SampleRegistry.h"

#include "samples/Sample3d.h"
#include "samples/SampleGallery.h"
#include "samples/SampleUi.h"

namespace samples {

namespace {

// Built on first use, so Add works even during another file's static initialisation.
std::vector<Sample>& Table() {
    static std::vector<Sample> all = {
        {"3d", "animated characters with hats, fog, a particle burst and a sprite ring", Sample3d::Build},
        {"ui", "every UI widget: pop-in buttons, a filling bar, rich text, an input field, a shop grid, gems",
         SampleUi::Build},
        {"gallery", "the whole cast, bare and in hats, playing their clips in turn, and every hat",
         SampleGallery::Build},
    };
    return all;
}

} // namespace

const std::vector<Sample>& SampleRegistry::All() {
    return Table();
}

void SampleRegistry::Add(Sample sample) {
    for (Sample& existing : Table()) {
        if (existing.name == sample.name) {
            // A repeated name replaces its entry in place, keeping names unique and the order
            // unchanged.
            existing = std::move(sample);
            return;
        }
    }
    Table().push_back(std::move(sample));
}

// Null for an unknown name; a found pointer holds only until Add next changes the list.
const Sample* SampleRegistry::Find(std::string_view name) {
    for (const Sample& sample : All()) {
        if (sample.name == name) {
            return &sample;
        }
    }
    return nullptr;
}

std::string SampleRegistry::Names() {
    std::string names;
    for (const Sample& sample : All()) {
        // The built-in list gives "3d, ui, gallery".
        names += (names.empty() ? "" : ", ") + sample.name;
    }
    return names;
}

} // namespace samples
