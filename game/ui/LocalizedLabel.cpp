/*
 * Turns the key authored in a label into the text shown, once, on creation.
 */
#include "game/ui/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/ui/Localization.h"
#include "game/ui/TextFit.h"

namespace game {

void LocalizedLabel::OnCreate() {
    if (!label) {
        label = Owner().GetComponent<engine::Label>();
    }
    if (!label) {
        return;
    }
    // Saved first, because SetText replaces the authored text.
    key = label->Text();
    label->SetText(Localization::GetLine(key));
    TextFit::Fit(*label);
}

} // namespace game
