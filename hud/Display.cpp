/*
 * Awake makes the dot texture and puts it on the panel; Start aims the display's camera at it and
 * builds a ring of message slots from one template. Messages take the slots in turn, while
 * ManagedUpdate fades the score against the newest message and then updates the slots. Awake must
 * come before Start, which hands the texture on, and Start before scores or messages, which need
 * the counter and the slots.
 */
#include "hud/Display.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshFilter.h"
#include "engine/text/RichText.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/ScoreCounter.h"

int Display::PARAM_STATE = engine::Animator::StringToHash("state");

namespace {
constexpr std::size_t SLOTS = 10;
const engine::Color UNLIT_DOT{0.10f, 0.045f, 0.02f, 1.0f};  // a dark amber lamp
}  // namespace

void Display::Awake() {
    // Out of view until it goes in; the dots show the display camera's picture.
    engine::MeshRenderer& renderer = GetObject().RequireComponent<engine::MeshRenderer>();
    dots = std::make_shared<engine::RenderTexture>(dotColumns, dotRows, 16);
    engine::Material& material = renderer.OwnMaterial(0);
    material.shader = engine::ShaderKind::DotMatrix;
    material.transparent = false;
    material.SetColor("_Color", UNLIT_DOT);
    material.SetMainTexture(dots->ColorTexture());
    renderer.enabled = false;
    animator = &GetObject().RequireComponent<engine::Animator>();
}

void Display::Start() {
    const engine::Object& self = GetObject();
    meshCollider = &self.RequireComponent<engine::Collider>();
    scoreCounter = &self.FindRequired("/display/scoreCounter").RequireComponent<ScoreCounter>();
    DisplayText* slot = &self.FindRequired("/display/displayText").RequireComponent<DisplayText>();
    displayCamera = &self.FindRequired("/display/displayCamera").RequireComponent<engine::Camera>();
    displayCamera->SetTargetTexture(dots);
    texts.clear();
    texts.reserve(SLOTS);
    slot->Prepare();
    texts.push_back(slot);

    // Nine copies of the template under its parent, each with a texture and an animator of its own.
    engine::Object& original = slot->GetObject();
    engine::Object& parent = *original.Parent();
    const engine::MeshRenderer& originalRenderer = original.RequireComponent<engine::MeshRenderer>();
    // The template is slot 0, so the copies start at 1 and carry their slot number at the end of
    // their names.
    for (std::size_t i = 1; i < SLOTS; ++i) {
        engine::Object& copy = parent.CreateChild(original.Name() + std::to_string(i));
        copy.SetLayer(original.Layer());
        copy.GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
        copy.GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
        copy.AddComponent<engine::MeshFilter>().SetMesh(
            original.RequireComponent<engine::MeshFilter>().Mesh());
        engine::MeshRenderer& renderer = copy.AddComponent<engine::MeshRenderer>();
        renderer.sharedMaterials = originalRenderer.sharedMaterials;
        engine::Animator& slotAnimator = copy.AddComponent<engine::Animator>();
        DisplayText& text = copy.AddComponent<DisplayText>();
        text.Prepare();
        slotAnimator.SetController(slot->animator->Controller());  // its events call this copy's slot
        texts.push_back(&text);
    }
    textIndex = 0;
    displayCamera->enabled = false;
    // Comes after the collider is found; before that, the call would set the flag and leave the
    // collider as it was.
    SetPickable(false);
}

void Display::OnDestroy() {
    for (DisplayText* slot : texts) {
        // If Start has not run, texts is empty and nothing is released.
        slot->Release();
    }
}

void Display::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    in = true;
    animator->SetInteger(PARAM_STATE, 1);  // the panel and the score show
    displayCamera->enabled = true;
}

void Display::GoOut() {
    // Leaves the HUD's list and stops the camera at once, without waiting for the animation to
    // end.
    Hud::instance->RemoveVisibleComponent(this);
    in = false;
    animator->SetInteger(PARAM_STATE, 2);
    displayCamera->enabled = false;
}

void Display::SetScore(std::int64_t score) {
    scoreCounter->SetScore(score);
}

void Display::AddText(const std::string& text, std::uint8_t type) {
    AddText(text, type, nullptr, 0);
}

void Display::AddText(const std::string& text, std::uint8_t type, engine::AudioSource* audio,
                      int repeatSound) {
    // The slot is taken without asking whether it still plays, so an eleventh message in quick
    // succession replaces the first. From index 9 the next is (9 + 1) % 10 = 0.
    DisplayText* slot = texts[static_cast<std::size_t>(textIndex)];
    textIndex = (textIndex + 1) % static_cast<int>(texts.size());
    slot->Show(text, type, audio, repeatSound);
    // The score's fading and ShownText follow this slot alone, so a newer message takes over from
    // an older one that still plays.
    lastText = slot;
}

void Display::HideAllTexts() {
    for (DisplayText* slot : texts) {
        slot->Hide();
    }
}

bool Display::TextAnimationEnded() const {
    // Looks at all slots and not just lastText, because an older message can outlast the newest.
    for (const DisplayText* slot : texts) {
        if (slot->IsPlaying()) {
            return false;
        }
    }
    return true;
}

void Display::SetPickable(bool pick) {
    pickable = pick;
    // Null until Start has found the collider; the flag is kept either way.
    if (meshCollider != nullptr) {
        meshCollider->SetEnabled(pick);
    }
}

bool Display::PointerReleased(const engine::RaycastHit& hit) {
    if (hit.object == &GetObject() && Game::instance != nullptr) {
        Game::instance->DisplayPressed(*this);
    }
    return true;
}

void Display::ManagedUpdate() {
    // The choice is made anew on each call, so the score comes back on the first update after the
    // newest message ends, even if an older slot still plays.
    if (lastText != nullptr && lastText->IsPlaying()) {
        scoreCounter->FadeOut();
    } else {
        scoreCounter->FadeIn();
    }
    for (DisplayText* slot : texts) {
        slot->ManagedUpdate();
    }
}

std::string Display::ShownText() const {
    // The null checks let this be called before Start, when it gives an empty string.
    std::string shown = scoreCounter != nullptr ? scoreCounter->ShownText() : std::string();
    if (lastText != nullptr && lastText->IsPlaying()) {
        // The break goes in only between two texts: a score of "1200" and the message "RAMP" give
        // two lines, an empty score just "RAMP". Formatting tags are stripped from the message
        // first.
        if (!shown.empty()) {
            shown.push_back('\n');
        }
        shown.append(engine::RichText::Strip(lastText->text));
    }
    return shown;
}
