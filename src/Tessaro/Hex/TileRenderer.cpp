#include "Tessaro/Hex/TileRenderer.h"

#include "Tessaro/Hex/GameBoard.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/ProcessReset.h"
#include "engine/Tween.h"
#include "services/MainAudio.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace Tessaro::Hex {
namespace {
constexpr int kTopLevel = 10;
constexpr float kPi = 3.14159265f;

Ref<GameObject> gWinTile; // the tile whose moment runs, if any

// A burst's object goes dark once its last particle is gone, and the next burst takes it.
class BurstEnd : public Component {
public:
    Ref<ParticleSystem> particles;
    void LateUpdate() override {
        if (!particles || particles->particleCount() == 0) gameObject()->SetActive(false);
    }
};

// A spent burst under `parent`, moved last as a new one would stand; none when every one plays.
GameObject* spentBurst(GameObject* parent) {
    for (auto& child : parent->children())
        if (!child->activeSelf() && child->name == "Burst" && child->GetComponent<BurstEnd>()) {
            GameObject* o = child.get();
            o->SetAsLastSibling();
            return o;
        }
    return nullptr;
}

// The body's picture in white, for the top tile's flash; painted only when first drawn.
SpritePtr silhouette(const SpritePtr& of) {
    if (!of) return nullptr;
    return std::make_shared<Sprite>(of->width(), of->height(), [of] {
        Bitmap b = of->pixels();
        for (uint32_t& p : b.pixels) p = (p & 0xFF000000u) | 0x00FFFFFFu;
        return b;
    });
}
} // namespace

void TileRenderer::Awake() {
    if (!gameTile) gameTile = gameObject()->GetComponent<HexGameTile>();
    if (!levelBehaviour) levelBehaviour = gameObject()->GetComponentInChildren<TileLevelBehaviour>(true);
    if (GameObject* b = body()) bodyRest_ = b->transform.localPosition;
    if (!gameTile) return;
    destroyed_ = gameTile->OnTileDestroyed.Subscribe([this](GameTile*) {
        if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
    });
    icon_ = gameTile->OnSetIconVisible.Subscribe([this](bool show) {
        if (show && !SpriteIcon && makeIcon) SpriteIcon = makeIcon(gameObject());
        if (SpriteIcon) SpriteIcon->gameObject()->SetActive(show);
    });
    refused_ = gameTile->OnTouchRefused.Subscribe([this] { refused(); });
    held_ = gameTile->OnTouchHeld.Subscribe([this](bool held) { ShowChained(held); });
    if (levelBehaviour) level_ = levelBehaviour->OnLevelChanged().Subscribe([this] { levelChanged(); });
    levelChanged();
}

void TileRenderer::OnEnable() {
    // Made while a stage plays: a refill, which drops in from above the board, the columns a
    // little apart.
    if (GameBoard::StepNumber <= 0 || !body()) return;
    const float delay = 0.015f * std::fmod(std::fabs(transform().position().x) * 3, 5.0f);
    // An apply runs only while its owner lives: it holds `this`, which keeps it small enough
    // to cost no allocation.
    Ref<TileRenderer> self(this);
    Tween::Run(self, "drop", {pixels(kDropPixels), 0, kDropSeconds, Ease::In, delay}, [this](float y) {
        drop_ = {0, y, 0};
        setBody(drop_ + hop_ + shake_, popScale_);
    }, [self] {
        if (self) self->Land();
    });
}

void TileRenderer::OnDestroy() {
    destroyed_.reset();
    icon_.reset();
    level_.reset();
    refused_.reset();
    held_.reset();
}

float TileRenderer::pixels(float px) const {
    const float ppu = Camera::main ? Camera::main->PixelsPerUnit() : 100;
    const float scale = std::fabs(transform().lossyScale().y);
    return scale > 0 ? px / (ppu * scale) : 0;
}

void TileRenderer::setBody(Vec3 offset, Vec3 scale) {
    if (GameObject* b = body()) {
        b->transform.localPosition = bodyRest_ + offset;
        b->transform.localScale = scale * ((chained_ ? kChainedScale : 1) * (1 + kHintGrowth * hint_));
    }
}

void TileRenderer::levelChanged() {
    if (!spriteRenderer || !levelBehaviour) return;
    spriteRenderer->sprite = levelBehaviour->Sprite();
    const int level = levelBehaviour->CurrentLevel();
    // A level given while the tile is made is no merge.
    const bool merged = started() && shownLevel_ >= 0 && level > shownLevel_;
    shownLevel_ = level;
    if (!merged) return;
    pop();
    if (level >= kTopLevel) winMoment();
}

void TileRenderer::Land() {
    Tween::Run(Ref<TileRenderer>(this), "hop", {0, pixels(kHopPixels), kHopSeconds, Ease::Bounce}, [this](float y) {
        hop_ = {0, y, 0};
        setBody(drop_ + hop_ + shake_, popScale_);
    });
}

void TileRenderer::ShowChained(bool chained) {
    GameObject* b = body();
    if (!b || !spriteRenderer || chained == chained_) return;
    chained_ = chained;
    if (chained) makeOverlays();
    light(chained ? 1 : hint_);
    if (digits_) {
        const int level = levelBehaviour ? levelBehaviour->CurrentLevel() : 0;
        const bool has = level >= 0 && !digitSprites.empty();
        digits_->gameObject()->SetActive(chained && has);
        if (chained && has) {
            digits_->sprite = digitSprites[size_t(std::min(level, int(digitSprites.size()) - 1))];
            digits_->size = spriteRenderer->size;
        }
    }
    setBody(drop_ + hop_ + shake_, popScale_);
}

void TileRenderer::ShowHint(float amount) {
    if (amount == hint_) return;
    hint_ = amount;
    if (amount > 0) makeOverlays();
    if (!chained_) light(amount);
    setBody(drop_ + hop_ + shake_, popScale_);
}

void TileRenderer::makeOverlays() {
    GameObject* b = body();
    if (glow_ || !b || !spriteRenderer) return;
    auto* glow = GameObject::Create("Glow", b)->AddComponent<SpriteRenderer>();
    glow->sortingOrder = spriteRenderer->sortingOrder; // drawn right after the body, its child
    glow_ = glow;
    auto* digits = GameObject::Create("Digits", b)->AddComponent<SpriteRenderer>();
    digits->sortingOrder = kDigitsOrder;
    digits->gameObject()->SetActive(false); // shown with the chain only
    digits_ = digits;
}

void TileRenderer::light(float amount) {
    if (!glow_ || !spriteRenderer) return;
    glow_->gameObject()->SetActive(amount > 0);
    if (amount <= 0) return;
    if (glowOf_ != spriteRenderer->sprite) {
        glow_->sprite = silhouette(spriteRenderer->sprite);
        glowOf_ = spriteRenderer->sprite;
    }
    glow_->size = spriteRenderer->size;
    glow_->color = {1, 1, 1, kChainedGlow * amount};
}

void TileRenderer::refused() {
    // A quick "no" of the head: the chain drawn over this tile while it settled is not played.
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundFalse);
    Tween::Run(Ref<TileRenderer>(this), "refused", {0, 1, kRefusedSeconds, Ease::Linear}, [this](float t) {
        shake_ = {pixels(kRefusedPixels) * (1 - t) * std::sin(t * 2 * kPi * 3), 0, 0};
        setBody(drop_ + hop_ + shake_, popScale_);
    });
}

void TileRenderer::pop() {
    // Grows past its size and back, flattening a little on the way up and stretching after.
    Tween::Run(Ref<TileRenderer>(this), "pop", {0, 1, kPopSeconds, Ease::Linear}, [this](float t) {
        const float grow = kPopGrowth * Eased(Ease::Bounce, t), squash = 0.05f * std::sin(2 * kPi * t);
        popScale_ = {1 + grow + squash, 1 + grow - squash, 1};
        setBody(drop_ + hop_ + shake_, popScale_);
    });
    burst(12, 2.5f, levelBehaviour ? levelBehaviour->Color() : Color(1, 1, 1, 1), 0.35f);
}

void TileRenderer::burst(int count, float speed, Color color, float lifetime) const {
    if (!Tween::MotionOn() || !gameObject()->parent()) return;
    GameObject* o = spentBurst(gameObject()->parent());
    ParticleSystem* particles = o ? o->GetComponent<ParticleSystem>() : nullptr;
    if (!particles) {
        o = GameObject::Create("Burst", gameObject()->parent());
        o->SetActive(false);
        particles = o->AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        particles->emissionRate = 0;
        particles->simulationSpace = ParticleSystemSimulationSpace::World;
        o->AddComponent<BurstEnd>()->particles = particles;
    }
    particles->startColor = color;
    particles->maxParticles = count;
    particles->sortingOrder = 5;
    const Vec3 at = transform().position();
    o->transform.SetPosition(at);
    o->SetActive(true);
    // An even ring, laid out by hand: a decoration draws nothing from the game's random
    // source, so the boards a seed deals are the same with motion on or off.
    std::vector<ParticleSystem::Particle> ring(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float angle = 2 * kPi * (i + 0.5f * (i % 2)) / count, fast = speed * (0.75f + 0.25f * float(i % 3));
        ParticleSystem::Particle& p = ring[size_t(i)];
        p.position = at;
        p.velocity = {fast * std::cos(angle), fast * std::sin(angle), 0};
        p.remainingLifetime = p.startLifetime = lifetime * (0.8f + 0.1f * float(i % 3));
        p.startSize = 0.12f;
        p.startColor = color;
    }
    particles->SetParticles(ring, count);
}

void TileRenderer::winMoment() {
    gWinTile = gameObject();
    Ref<TileRenderer> self(this);
    Tween::Run(self, "win", {0, 1, kMomentSeconds, Ease::Linear}, {}); // the end screen waits on it
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundWin);
    burst(24, 4.5f, Color(1, 0.92f, 0.55f, 1), 0.55f);

    // A white flash over the body, fading.
    if (GameObject* b = body()) {
        GameObject* flash = GameObject::Create("Flash", b);
        auto* picture = flash->AddComponent<SpriteRenderer>();
        picture->sprite = silhouette(spriteRenderer->sprite);
        picture->size = spriteRenderer->size;
        picture->sortingOrder = spriteRenderer->sortingOrder + 2;
        Ref<SpriteRenderer> shown(picture);
        Tween::Run(shown, "flash", {0.9f, 0, 0.35f, Ease::In}, [shown](float a) {
            if (shown) shown->color = {1, 1, 1, a};
        }, [shown] {
            if (shown) GameObject::Destroy(shown->gameObject());
        });
    }

    // The board shakes, dying away.
    if (GameObject* board = gameObject()->parent(); board && !Tween::Running(board, "shake")) {
        const Vec3 rest = board->transform.localPosition;
        const float amplitude = kShakePixels / (Camera::main ? Camera::main->PixelsPerUnit() : 100);
        Ref<GameObject> shaken(board);
        Tween::Run(shaken, "shake", {0, 1, kShakeSeconds, Ease::Linear}, [shaken, rest, amplitude](float t) {
            if (!shaken) return;
            const float fade = 1 - t;
            shaken->transform.localPosition = rest + Vec3(amplitude * fade * std::sin(t * 2 * kPi * 6),
                                                          0.5f * amplitude * fade * std::sin(t * 2 * kPi * 4), 0);
        });
    }
}

bool TileRenderer::WinMomentPlaying() { return gWinTile && Tween::Running(gWinTile->GetComponent<TileRenderer>(), "win"); }

} // namespace Tessaro::Hex

namespace {
const engine::ProcessReset resetWinTile(engine::ProcessReset::kPuzzle, [] { Tessaro::Hex::gWinTile.reset(); });
} // namespace
