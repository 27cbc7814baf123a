#pragma once
// The look every lamp-like element shares: a pair of per-renderer overrides, "_EmissionColor" black
// (unlit) and white (lit). Each lamp class keeps its own pair, made by its first instance.

#include <memory>

namespace engine {
class MaterialPropertyBlock;
}  // namespace engine

class LampLook {
public:
    /// Makes the pair unless it exists already.
    static void Create(std::shared_ptr<engine::MaterialPropertyBlock>& normal,
                       std::shared_ptr<engine::MaterialPropertyBlock>& glow);
};
