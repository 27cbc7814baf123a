#include "hud/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/RoundButton.h"

const engine::Color MenuFocus::GLOW{0.85f, 0.45f, 0.05f, 1.0f};

namespace {
const char* const EMISSION = "_EmissionColor";

// Play and its shows keep Space, Return and A for the flippers, the plunger and the nudge.
bool InPlay(std::uint8_t state) {
    return state == Game::STATE_PLAY || state == Game::STATE_COUNTDOWN || state == Game::STATE_RESUME_GAME ||
           state == Game::STATE_INSERT_COIN || state == Game::STATE_GAME_OVER ||
           (state >= Game::STATE_SHOW_RPM && state <= Game::STATE_CUTSCENE_END);
}

bool Down(engine::Key key) {
    return engine::Input::GetKeyDown(key);
}

// The direction of the arrows or the pad that the test gives, the first of up, down, left, right.
MenuFocus::Move DirectionOf(bool (*test)(engine::Key)) {
    using engine::Key;
    if (test(Key::Up) || test(Key::DpadUp)) {
        return MenuFocus::Move::Up;
    }
    if (test(Key::Down) || test(Key::DpadDown)) {
        return MenuFocus::Move::Down;
    }
    if (test(Key::Left) || test(Key::DpadLeft)) {
        return MenuFocus::Move::Left;
    }
    if (test(Key::Right) || test(Key::DpadRight)) {
        return MenuFocus::Move::Right;
    }
    return MenuFocus::Move::None;
}

// A real finger or the mouse touched down (keys make touches of their own on the screen's halves).
bool PointerTapped() {
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    return std::any_of(touches.begin(), touches.end(), [](const engine::Touch& touch) {
        return !touch.fromKey && touch.phase == engine::TouchPhase::Began;
    });
}

void SetGlow(engine::Object& object, const engine::Color& glow) {
    if (auto* renderer = object.GetComponentOptional<engine::MeshRenderer>()) {
        engine::MaterialPropertyBlock block = renderer->GetPropertyBlock();
        block.SetColor(EMISSION, glow);
        renderer->SetPropertyBlock(block);
    }
}
}  // namespace

MenuFocus::~MenuFocus() = default;

bool MenuFocus::Update(Hud& hud, bool keys) {
    if (PointerTapped()) {
        shown = false;
    }
    const std::vector<Target> targets = Targets(hud);
    const float tolerance = ROW_TOLERANCE * static_cast<float>(std::max(engine::Screen::Height(), 1));
    if (Find(targets, focused) == nullptr) {
        focused = nullptr;  // its menu went: the next one starts from its top
    }
    bool pressed = false;
    if (!keys || targets.empty()) {
        repeatMove = Move::None;
    } else {
        Move move = DirectionOf(Down);
        const Move held = DirectionOf(engine::Input::GetKey);
        if (move != Move::None) {
            repeatMove = move;
            repeatTimer = REPEAT_DELAY;
        } else if (held != Move::None && held == repeatMove) {
            repeatTimer -= engine::Time::DeltaTime();  // a held direction steps on by itself
            if (repeatTimer <= 0.0f) {
                move = held;
                repeatTimer += REPEAT_INTERVAL;
            }
        } else {
            repeatMove = Move::None;
        }
        // An open text field takes the keyboard's Space and Return itself (typing, done).
        const bool keyboardPress =
            !engine::TextInput::IsActive() && (Down(engine::Key::Return) || Down(engine::Key::Space));
        const bool press = keyboardPress || Down(engine::Key::PadNudge);
        if ((move != Move::None || press) && !shown) {
            shown = true;  // the first key only shows where the focus is
        } else if (move != Move::None && focused != nullptr) {
            if (const Target* next = Next(targets, *Find(targets, focused), move, tolerance)) {
                focused = next->object;
            }
        } else if (press && focused != nullptr) {
            Press(hud, *Find(targets, focused));
            pressed = true;
        }
        // The dialog's back: the keyboard's Escape already cancels through the text field.
        if (hud.inputBox->IsShown() && !pressed && Down(engine::Key::PadBack)) {
            hud.inputBox->Cancelled();
            pressed = true;
        }
    }
    if (shown && focused == nullptr) {
        if (const Target* top = Top(targets, tolerance)) {
            focused = top->object;
        }
    }
    Draw(Focused());
    return pressed;
}

std::vector<MenuFocus::Target> MenuFocus::Targets(Hud& hud) const {
    std::vector<Target> targets;
    if (Game::instance == nullptr || InPlay(Game::instance->state)) {
        return targets;
    }
    auto add = [&](engine::Object* object, HudComponent* widget) {
        if (object == nullptr || !object->ActiveInHierarchy() || Find(targets, object) != nullptr) {
            return;
        }
        const engine::Vector3 at = hud.hudCamera->WorldToScreenPoint(object->GetTransform().Position());
        targets.push_back({object, widget, at.x, at.y});
    };
    if (hud.inputBox->IsShown()) {  // modal: only its own buttons
        add(hud.inputBox->OkButton(), nullptr);
        add(hud.inputBox->CancelButton(), nullptr);
        return targets;
    }
    for (HudComponent* c : hud.visibleComponents) {
        if (auto* button = dynamic_cast<MenuButton*>(c)) {
            if (button->type == MenuButton::BUTTON && button->GetEnabled() && button->MeshesShown()) {
                add(&button->GetObject(), button);
            }
            for (RoundButton* round : {button->minusButton, button->plusButton}) {
                if (round != nullptr && round->MeshesShown()) {
                    add(&round->GetObject(), round);
                }
            }
        } else if (auto* back = dynamic_cast<BackButton*>(c); back != nullptr && back->MeshesShown()) {
            add(&back->GetObject(), back);
        }
    }
    return targets;
}

const MenuFocus::Target* MenuFocus::Find(const std::vector<Target>& targets, const engine::Object* object) {
    for (const Target& target : targets) {
        if (target.object == object) {
            return &target;
        }
    }
    return nullptr;
}

// The first listed button of the top row (the nickname dialog lists OK before Cancel); the back
// button (top right, a row of its own) only when it is alone.
const MenuFocus::Target* MenuFocus::Top(const std::vector<Target>& targets, float tolerance) {
    const Target* best = nullptr;
    for (int pass = 0; pass < 2 && best == nullptr; ++pass) {
        for (const Target& target : targets) {
            if (pass == 0 && dynamic_cast<BackButton*>(target.widget) != nullptr) {
                continue;
            }
            if (best == nullptr || target.y > best->y + tolerance) {
                best = &target;
            }
        }
    }
    return best;
}

// Up and down: the nearest row that way, the button closest across in it; left and right: the nearest
// button that way in the same row. Both wrap round to the far end.
const MenuFocus::Target* MenuFocus::Next(const std::vector<Target>& targets, const Target& from, Move move,
                                         float tolerance) {
    constexpr float WRAP = 1.0e6f;  // pixels: puts what lies behind after everything ahead, far end first
    const bool vertical = move == Move::Up || move == Move::Down;
    const float sign = move == Move::Up || move == Move::Right ? 1.0f : -1.0f;
    auto ahead = [&](const Target& t) {
        const float d = sign * (vertical ? t.y - from.y : t.x - from.x);
        return d > 0.0f ? d : d + WRAP;
    };
    auto candidate = [&](const Target& t) {
        const bool sameRow = std::abs(t.y - from.y) <= tolerance;
        return &t != &from && (vertical ? !sameRow : sameRow);
    };
    float nearest = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (candidate(t)) {
            nearest = std::min(nearest, ahead(t));
        }
    }
    const Target* best = nullptr;
    float bestAcross = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        // Up and down take the whole nearest row; left and right only the nearest button.
        if (!candidate(t) || ahead(t) > nearest + (vertical ? tolerance : 0.0f)) {
            continue;
        }
        const float across = vertical ? std::abs(t.x - from.x) : 0.0f;
        if (best == nullptr || across < bestAcross) {
            best = &t;
            bestAcross = across;
        }
    }
    return best;
}

// What a tap does: the widget's press and release on its own centre, with the HUD's click; the
// dialog's buttons confirm or cancel it.
void MenuFocus::Press(Hud& hud, const Target& target) {
    if (target.widget == nullptr) {
        if (target.object == hud.inputBox->OkButton()) {
            hud.inputBox->Confirmed();
        } else {
            hud.inputBox->Cancelled();
        }
        return;
    }
    engine::RaycastHit hit;
    hit.object = target.object;
    hit.collider = target.object->GetComponentOptional<engine::Collider>();
    hit.point = target.object->GetTransform().Position();
    target.widget->PointerPressed(hit);
    hud.ReleaseWidget(*target.widget, hit);
}

void MenuFocus::Draw(engine::Object* object) {
    if (object == lit) {
        return;
    }
    if (lit != nullptr) {
        SetGlow(*lit, engine::Color(0.0f));  // the material's own look again
    }
    if (object != nullptr) {
        SetGlow(*object, GLOW);
    }
    lit = object;
}
